/*
 * Holds the kitten idle movie's frames and maps loop time to a loop frame.
 */
#include "scene/KittenIdleVideo.h"

#include <algorithm>
#include <cmath>

const FrameList& KittenIdleVideo::frames() {
    static FrameSource source(
        [] { return loadMovieFrames(QStringLiteral("kitten-idle"), frameCount); });
    return source.frames();
}

int KittenIdleVideo::frameIndex(double t) {
    const int shown = frameCount - 1;
    const double position = shown * std::max(t, 0.0) / loopDuration;
    // Modulo 119 skips the final frame: t = 5.0 gives position 119, which wraps to frame 0.
    return static_cast<int>(static_cast<long long>(std::floor(position)) % shown);
}
