#pragma once

// When the seated puppy scratches an ear and when it stretches: a 1 s
// scratch from 1.5 s in every 180 s, a 1.5 s stretch from 3.5 s in every
// 300 s. The two windows never meet.
class GoldenStretchTiming {
public:
    GoldenStretchTiming() = delete;

    static constexpr double scratchPeriod = 180;
    static constexpr double scratchStart = 1.5;
    static constexpr double scratchEnd = 2.5;
    static constexpr double stretchPeriod = 300;
    static constexpr double stretchStart = 3.5;
    static constexpr double stretchEnd = 5.0;

    static bool isScratching(double t);
    static bool isStretching(double t);
};
