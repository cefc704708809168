#pragma once

#include "platform/stage/Scene.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The steps the exporters share: drawing a scene off screen, composing a
// frame over a background for the animated pictures.
class ExportSteps {
public:
    ExportSteps() = delete;

    // The background of the clip exporters' animated pictures.
    static QColor clipBackground();

    // Makes sure the process has its application object, which drawing text
    // and pictures needs; it is never run.
    static void ensureApplication();
    // The scene drawn at one pixel per point, cropped to (0, 0) and `size`,
    // with its transparency; a null image when nothing could be drawn.
    static QImage renderFrame(const stage::Scene& scene, QSize size);
    // `frame` drawn unscaled over `background` into an opaque RGBA picture of
    // `size`; a null image when the picture cannot be made.
    static QImage composeFrame(const QImage& frame, QSize size, const QColor& background);
};
