#pragma once

#include "scene/FrameSource.h"

#include <QImage>

#include <optional>

// The greeting: the puppy sits, smiles, jumps once and sits again. 24
// pictures from the sheet "GoldenPuppyGreeting", each trimmed to the puppy's
// outline with a 2-pixel margin, so that every picture stands on its paws.
class GoldenGreetingArt {
public:
    GoldenGreetingArt() = delete;

    static constexpr int frameCount = 24;
    // When the motion starts and how long it takes, in seconds of clip.
    static constexpr double motionStart = 0.5;
    static constexpr double motionEnd = 1.5;
    // The jump's highest lift in points.
    static constexpr double jumpHeight = 58;
    static const QString& sheetName();

    // Read, cut and trimmed once on first use (whoever asks first, on any
    // thread) and kept; the sheet itself is not kept. Fewer than 24 when a
    // cell holds no usable outline, empty when the sheet cannot be read.
    static const FrameList& frames();
    // The trimmed frames of a sheet (the holder's recipe, for tests).
    static FrameList trimmedFrames(const std::optional<QImage>& sheet);

    // The frame shown at clip time t: frame 0 before 0.5 s and from 1.5 s
    // on, frames 0 to 23 at 24 fps between.
    static int frameIndex(double t);
    // How far the jump raises the puppy at clip time t: a half sine over
    // frames 7 to 14 of the motion, 58 points at its peak.
    static double lift(double t);
};
