#pragma once

#include "scene/FrameSources.h"

// The puppy's look-around clip: the 168-frame "self-play" movie.
class GoldenSniffArt {
public:
    static constexpr int frameCount = 168;
    // Length the scene gives the look motion when the clip table gives none.
    static constexpr double duration = 7.0;

    static const FrameList& frames();
};
