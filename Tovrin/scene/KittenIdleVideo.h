#pragma once

#include "scene/FrameSources.h"

// The kitten's idle loop: the 120-frame "kitten-idle" movie, of which frames
// 0 to 118 loop over 5 seconds; the last frame repeats the first and is never shown.
class KittenIdleVideo {
public:
    static constexpr int frameCount = 120;
    static constexpr double loopDuration = 5.0;

    static const FrameList& frames();
    // Loop frame (0 to 118) at loop time t; a negative time shows frame 0.
    static int frameIndex(double t);
};
