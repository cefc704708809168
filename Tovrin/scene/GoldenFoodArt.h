#pragma once

#include "scene/FrameSources.h"

#include <QPointF>

// The puppy's meal: the picture sequence feed_000 ... feed_240 in the folder
// "GoldenFeedingContinuous", played at 24 fps.
class GoldenFoodArt {
public:
    static constexpr int frameCount = 241;
    static constexpr double framesPerSecond = 24.0;
    static constexpr double duration = frameCount / framesPerSecond;
    // Where the bowl sits relative to the puppy in the feeding pictures (points
    // at the rig's reference scale); the scene places the food bowl with it.
    static constexpr QPointF feedingAnchorOffset{42.406250000000014, 23.0575};

    static const FrameList& frames();
    // Feeding picture at time t, clamped to the sequence.
    static int frameIndex(double t);
};
