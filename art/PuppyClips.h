#pragma once

#include "ClipScript.h"

#include <vector>

// Cookie's clips on the puppy canvas (784 x 524, ground on row 104 from the bottom,
// the pet's root at x 392): every movie is a crop of that canvas.
class PuppyClips {
public:
    static constexpr double kCanvasWidth = 784;
    static constexpr double kCanvasHeight = 524;
    static constexpr double kRootX = 392;
    static constexpr double kGround = 104;

    static Pose seated();
    static Pose lying();
    // The idle loop's pose at frame f (period 120).
    static Pose idle(double f);
    // Every puppy movie and picture sequence, and the seated still.
    static std::vector<ClipScript> scripts();
    static ClipScript seatedStill();
    // A script cropped from the canvas at (x, y) from its bottom-left corner.
    static ClipScript onCanvas(const QString& file, int frames, int x, int y, int h);
};
