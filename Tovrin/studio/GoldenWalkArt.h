#pragma once

#include "scene/FrameSource.h"

#include <QString>

#include <utility>

// The walk's drawn pictures: eight frames of a side walk cycle facing left
// (the sheet "GoldenPuppyWalk", 4 × 2 cells) and the optical flow between
// neighbouring frames in both directions (the atlases
// "GoldenWalkFlowForward" and "GoldenWalkFlowBackward"), each read on first
// use and kept. The walk scene does not draw them: the flow baker and the
// checks use them. The stepping functions walk eight frames per 54-point
// gait cycle of the walk scene's travel.
class GoldenWalkArt {
public:
    GoldenWalkArt() = delete;

    static constexpr int frameCount = 8;

    static const FrameList& frames();
    static const FrameList& forwardFlow();
    static const FrameList& backwardFlow();

    // Whole gait cycles the walk covers in a scene `width` points wide.
    static int cycles(double width);
    // The walk scene's travel at time t in a scene `width` points wide:
    // those cycles eased in over 5 s from 0.6 s on.
    static double travel(double t, double width);
    static double framePosition(double t, double width);
    static int frameIndex(double t, double width);
    // The frame position's fractional part (the blend toward the next frame)
    // and its floor.
    static std::pair<double, double> frameBlend(double t, double width);
};

// The eight cells of a flow atlas of the resource folder, in pair order;
// empty when the picture is missing or damaged.
FrameList loadFlowAtlas(const QString& name);
