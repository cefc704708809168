#pragma once

#include "home/HomePalette.h"

#include <QColor>

class QPainter;
class QPainterPath;
class QWidget;

// The translucent materials: the scheme's tint (near white or near black) over
// the window's background, blurred (see MaterialBackdrop). Without a backdrop
// the tint alone is painted.
class HomeMaterial {
public:
    HomeMaterial() = delete;

    enum class Kind { regular, thick };

    static QColor tint(Kind kind, HomePalette::Scheme scheme);
    // Paints the material into `shape` (in `widget`'s coordinates), in the
    // widget's scheme.
    static void paint(QPainter& painter, const QWidget* widget, const QPainterPath& shape,
                      Kind kind);
};
