#pragma once

#include "scene/FrameSource.h"

#include <QPointF>
#include <QString>

#include <vector>

// The sheet "GoldenPuppyRest": the rest loop: a 16-frame wag (0-15) and a blink (16-20). Frames and
// offsets are filled once, on first use, and kept; the offsets fill the frames first.
class GoldenRestArt {
public:
    GoldenRestArt() = delete;

    static const QString& sheetName();
    static const FrameList& frames();
    static const std::vector<QPointF>& offsets();
};
