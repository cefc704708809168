#include "scene/GoldenFoodArt.h"

#include <algorithm>
#include <cmath>

const FrameList& GoldenFoodArt::frames() {
    static FrameSource source([] {
        return loadPictureSequence(QStringLiteral("GoldenFeedingContinuous"),
                                   QStringLiteral("feed_%03d"), frameCount);
    });
    return source.frames();
}

int GoldenFoodArt::frameIndex(double t) {
    const double f = std::floor(t * framesPerSecond);
    return static_cast<int>(std::clamp(f, 0.0, double(frameCount - 1)));
}
