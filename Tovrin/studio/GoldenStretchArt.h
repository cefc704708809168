#pragma once

#include "scene/FrameSource.h"

#include <QPointF>
#include <QString>

#include <vector>

// The sheet "GoldenPuppyStretch": the play-bow stretch (cells 0-19) and, when the rest sheet has
// its frame 0, that frame four times to recover. Frames and offsets are filled once, on first use,
// and kept; the offsets fill the frames first.
class GoldenStretchArt {
public:
    GoldenStretchArt() = delete;

    static const QString& sheetName();
    static const FrameList& frames();
    static const std::vector<QPointF>& offsets();
};
