/*
 * Works out a clip row's expected frame, weight and idle frame in plain arithmetic at 24 frames a
 * second, with the body between a held entry and the exit ramp.
 */
#include "tools/ClipExpectation.h"

#include <algorithm>
#include <cmath>

double ClipExpectation::bodyEnd() const {
    // First 10, last 34 and a held entry of 0.25 s end the body at 24 / 24 + 0.25 = 1.25 s.
    return double(row.last - row.first) / 24.0 + entryPart();
}

long long ClipExpectation::frame(double elapsed) const {
    // The allowance lets a time a hair under a frame boundary count as reaching it; before the
    // body the position is negative and the frame stays on `first`, after it the frame stays on
    // `last`.
    const double position = (elapsed - entryPart()) * 24.0 + 0.00001;
    const long long advanced = std::max<long long>(static_cast<long long>(std::floor(position)), 0);
    return std::min<long long>(row.first + advanced, row.last);
}

double ClipExpectation::weight(double elapsed) const {
    double b = 1;
    // Ramps up through the entry, holds 1 over the body and ramps down over the exit; entry 0.2 s
    // at 0.1 s gives b = 0.5 and weight 0.5.
    if (elapsed < row.entry) {
        b = std::clamp(elapsed / row.entry, 0.0, 1.0);
    } else if (elapsed >= bodyEnd()) {
        b = std::clamp(1 - (elapsed - bodyEnd()) / row.exit, 0.0, 1.0);
    }
    return smooth(b);
}

long long ClipExpectation::idleUnder(double elapsed, long long entryIdle) const {
    return elapsed >= bodyEnd() ? row.idle : entryIdle;
}

long long ClipExpectation::idleLoopFrame(double t) {
    // fmod wraps the loop every 5 s, and 5 s × 24 is 120 frames; negative times are clamped to 0.
    return static_cast<long long>(std::floor(std::fmod(std::max(t, 0.0), 5.0) * 24.0)) % 120;
}

double ClipExpectation::smooth(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    // 0.25 gives 0.0625 × 2.5 = 0.15625; the ends 0 and 1 are kept.
    return c * c * (3 - 2 * c);
}
