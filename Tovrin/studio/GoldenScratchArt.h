#pragma once

#include "scene/FrameSource.h"

#include <QPointF>
#include <QString>

#include <vector>

// The sheet "GoldenPuppyScratch": the ear scratch with a hind paw. Frames and offsets are filled
// once, on first use, and kept; the offsets fill the frames first.
class GoldenScratchArt {
public:
    GoldenScratchArt() = delete;

    static const QString& sheetName();
    static const FrameList& frames();
    static const std::vector<QPointF>& offsets();
};
