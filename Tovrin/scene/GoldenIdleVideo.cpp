#include "scene/GoldenIdleVideo.h"

#include <algorithm>
#include <cmath>

const FrameList& GoldenIdleVideo::frames() {
    static FrameSource source([] { return loadMovieFrames(QStringLiteral("idle"), frameCount); });
    return source.frames();
}

int GoldenIdleVideo::frameIndex(double t) {
    const double phase = std::fmod(std::max(t, 0.0), loopDuration) * framesPerSecond;
    return static_cast<int>(std::floor(phase)) % frameCount;
}
