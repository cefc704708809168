#pragma once

#include <optional>

// The studio's shared clock arithmetic: how far a displayed frame moves a
// clip's clock, which picture of a 24 fps clip a clip time shows, and the
// easing of the procedural players.
class StudioTiming {
public:
    StudioTiming() = delete;

    static constexpr double framesPerSecond = 24.0;
    // The longest step one displayed frame may move a clip: a stalled display
    // (a hidden window, a busy machine) costs at most this much of the clip.
    static constexpr double maximumStep = 0.1;

    // The clip time that passes between two frame timestamps: nothing for the
    // first frame or a timestamp that went backwards, at most maximumStep.
    static double clockStep(double now, std::optional<double> previous);
    // The picture of a 24 fps clip shown at clip time t, counted from 0; a
    // time on a frame boundary shows the later frame despite rounding, a
    // negative time shows frame 0.
    static long long frameIndex(double t);
    // Clamps x to 0...1, then eases it: x²(3 − 2x).
    static double smoothStep(double x);
};
