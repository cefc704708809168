/*
 * Tests a time against the scratch and stretch windows by folding it into each period.
 */
#include "studio/GoldenStretchTiming.h"

#include <cmath>

bool GoldenStretchTiming::isScratching(double t) {
    // The negated test also turns away NaN, which fails every comparison.
    if (!(t >= 0)) {
        return false;
    }
    // For example, t = 181.7 folds to 1.7, which lies inside [1.5, 2.5).
    const double s = std::fmod(t, scratchPeriod);
    return s >= scratchStart && s < scratchEnd;
}

bool GoldenStretchTiming::isStretching(double t) {
    if (!(t >= 0)) {
        return false;
    }
    const double r = std::fmod(t, stretchPeriod);
    return r >= stretchStart && r < stretchEnd;
}
