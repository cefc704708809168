#pragma once

#include "scene/FrameSources.h"

// The golden puppy's seated idle loop: the 120-frame "idle" movie, 5 s at 24 fps.
class GoldenIdleVideo {
public:
    static constexpr int frameCount = 120;
    static constexpr double loopDuration = 5.0;
    static constexpr double framesPerSecond = 24.0;

    // The loop's frames, read once on first use and shared afterwards.
    static const FrameList& frames();
    // Loop frame at loop time t; a negative time shows frame 0.
    static int frameIndex(double t);
};
