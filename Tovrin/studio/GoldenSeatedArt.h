#pragma once

#include "scene/FrameSource.h"

// The seated tail-wag loop: 24 complete pictures of the smiling puppy, one
// second at 24 fps, cut from the sheet "GoldenPuppySeated-v2".
class GoldenSeatedArt {
public:
    GoldenSeatedArt() = delete;

    static constexpr int frameCount = 24;
    static const QString& sheetName();

    // The sheet's frames in reading order, read once on first use and kept;
    // empty when the sheet is missing or damaged, shorter when a cell cannot
    // be cut.
    static const FrameList& frames();
    // The loop frame at clip time t.
    static int frameIndex(double t);
};
