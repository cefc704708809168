/*
 * Loads the walk's drawn frames and the two flow atlases once each, through FrameSources. It also
 * turns scene time into walk travel and a frame position. travel eases a whole number of gait
 * cycles in from 0.6 s. framePosition counts eight frames per cycle of travel. frameIndex and
 * frameBlend split that position into a wrapped index and into a fraction with its floor.
 */
#include "studio/GoldenWalkArt.h"

#include "studio/GoldenWalkingRig.h"
#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"
#include "studio/StudioTiming.h"
#include "studio/cutting/FlowAtlas.h"

#include <cmath>

FrameList loadFlowAtlas(const QString& name) {
    const std::optional<QImage> atlas = StudioPictures::load(name);
    if (!atlas) {
        // With no picture the result is an empty list.
        return {};
    }
    return StudioPictures::cutTextures(*atlas, name, FlowAtlas::cells(atlas->size()));
}

const FrameList& GoldenWalkArt::frames() {
    static FrameSource source(
        [] { return StudioSheet::loadFrames(QStringLiteral("GoldenPuppyWalk"), 4, 2); });
    return source.frames();
}

const FrameList& GoldenWalkArt::forwardFlow() {
    static FrameSource source(
        [] { return loadFlowAtlas(QStringLiteral("GoldenWalkFlowForward")); });
    return source.frames();
}

const FrameList& GoldenWalkArt::backwardFlow() {
    static FrameSource source(
        [] { return loadFlowAtlas(QStringLiteral("GoldenWalkFlowBackward")); });
    return source.frames();
}

int GoldenWalkArt::cycles(double width) {
    // For example, a width of 760 gives 760 × 0.41 / 54 ≈ 5.77, which rounds to 6 cycles (324
    // points of travel).
    return int(std::round(width * 0.41 / GoldenWalkingRig::cycleLength));
}

double GoldenWalkArt::travel(double t, double width) {
    return cycles(width) * GoldenWalkingRig::cycleLength * StudioTiming::smoothStep((t - 0.6) / 5);
}

double GoldenWalkArt::framePosition(double t, double width) {
    return travel(t, width) / GoldenWalkingRig::cycleLength * frameCount;
}

int GoldenWalkArt::frameIndex(double t, double width) {
    const long long whole = static_cast<long long>(std::floor(framePosition(t, width)));
    // Adding frameCount before the second modulo keeps the index within 0 to 7 even for a negative
    // position, because % keeps the sign of its left operand.
    return int(((whole % frameCount) + frameCount) % frameCount);
}

std::pair<double, double> GoldenWalkArt::frameBlend(double t, double width) {
    const double position = framePosition(t, width);
    // For example, position 13.25 gives a blend of 0.25 and a floor of 13, which frameIndex wraps
    // to frame 5.
    const double whole = std::floor(position);
    return {position - whole, whole};
}
