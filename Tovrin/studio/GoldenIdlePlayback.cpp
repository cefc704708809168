/*
 * Turns a time in seconds into a sheet and frame of the seated puppy's idle schedule, and then
 * into a texture and offset. pick checks the scratch window first, then the stretch window, and
 * otherwise uses the rest loop, so a scratch wins wherever both windows overlap. Each per-sheet
 * function folds t into its period with fmod and counts 24 fps frames from its window's start.
 * frame() indexes only sheets that complete() reports as full.
 */
#include "studio/GoldenIdlePlayback.h"

#include "studio/GoldenStretchTiming.h"

#include <algorithm>
#include <cmath>

namespace {

int framesSince(double seconds) {
    // Counts 24 fps frames since a moment. The epsilon keeps an exact multiple, such as 0.5 s
    // giving 12, from flooring to 11.
    return int(std::floor(seconds * 24 + 0.000001));
}

} // namespace

int GoldenIdlePlayback::scratchFrame(double t) {
    // A negative t counts as 0, so the phase is never negative.
    const double s = t >= 0 ? std::fmod(t, GoldenStretchTiming::scratchPeriod) : 0.0;
    return std::clamp(framesSince(s - GoldenStretchTiming::scratchStart), 0, 23);
}

int GoldenIdlePlayback::stretchFrame(double t) {
    const double r = t >= 0 ? std::fmod(t, GoldenStretchTiming::stretchPeriod) : 0.0;
    const int n = framesSince(r - GoldenStretchTiming::stretchStart);
    // Before the stretch starts, frame 0 is shown. n 0 to 11 plays as is; n 12 to 23 holds frame
    // 11 for 0.5 s; n 24 to 34 plays frames 12 to 22; from n 35 on, frame 23 is shown.
    if (n < 0) {
        return 0;
    }
    if (n < 12) {
        return n;
    }
    if (n < 24) {
        return 11;
    }
    if (n < 35) {
        return n - 12;
    }
    return 23;
}

int GoldenIdlePlayback::restFrame(double t) {
    double b = 0;
    if (t >= 0) {
        const double s = std::fmod(t, GoldenStretchTiming::scratchPeriod);
        // b is the rest clock. It measures from the period's start before the scratch, or from the
        // scratch's end after it, and stays 0 during the scratch itself.
        if (s < GoldenStretchTiming::scratchStart) {
            b = s;
        } else if (s >= GoldenStretchTiming::scratchEnd) {
            b = s - GoldenStretchTiming::scratchEnd;
        }
    }
    const double a = std::fmod(b, 4.0);
    // In the last 0.375 s of every 4 s, this steps through blinkFrames at 24 fps. Since 9 / 24 =
    // 0.375, nine steps exactly fill the window, and the min guards against rounding past the last
    // step.
    if (a >= 3.625) {
        const int step = std::min(int((a - 3.625) * 24 + 0.000001), int(blinkFrames.size()) - 1);
        return blinkFrames[std::size_t(step)];
    }
    return framesSince(b) % 16;
}

GoldenIdlePlayback::Pick GoldenIdlePlayback::pick(double t) {
    if (GoldenStretchTiming::isScratching(t)) {
        return {Sheet::scratch, scratchFrame(t)};
    }
    if (GoldenStretchTiming::isStretching(t)) {
        const int m = stretchFrame(t);
        // Stretch frames 20 to 23 fall back to rest frame 0, which is also what stretchFrames puts
        // in those cells.
        if (m < GoldenIdleSheets::stretchCells) {
            return {Sheet::stretch, m};
        }
        return {Sheet::rest, 0};
    }
    return {Sheet::rest, restFrame(t)};
}

std::optional<GoldenIdlePlayback::Frame> GoldenIdlePlayback::frame(double t,
                                                                   const GoldenIdleSheets& sheets) {
    // The indices 0 to 23 that pick returns are valid only when all six lists are full.
    if (!sheets.complete()) {
        return std::nullopt;
    }
    const Pick chosen = pick(t);
    const auto i = std::size_t(chosen.frame);
    switch (chosen.sheet) {
    case Sheet::scratch:
        return Frame{sheets.scratch[i], sheets.scratchOffsets[i]};
    case Sheet::stretch:
        return Frame{sheets.stretch[i], sheets.stretchOffsets[i]};
    case Sheet::rest:
        break;
    }
    return Frame{sheets.rest[i], sheets.restOffsets[i]};
}

std::optional<GoldenIdlePlayback::Frame> GoldenIdlePlayback::frame(double t) {
    return frame(t, *GoldenIdleSheets::shared());
}
