#pragma once

#include "scene/CookieClipTransition.h"

// What a clip of the golden puppy must show at an elapsed time, worked out
// from the clip table's row by the table's own rules, apart from the rig's
// code: the frame (the moving or held entry, 24 frames a second with the
// small allowance, held on `last`), the weight (smoothstep ramps in over
// `entry` and out over `exit`) and the idle frame under it.
struct ClipExpectation {
    CookieClipTransition row;

    double entryPart() const { return row.movingEntry ? 0.0 : row.entry; }
    double bodyEnd() const;
    double total() const { return bodyEnd() + row.exit; }
    long long frame(double elapsed) const;
    double weight(double elapsed) const;
    // The idle frame under the clip: the one frozen at its start until the
    // body ends, then the row's `idle`.
    long long idleUnder(double elapsed, long long entryIdle) const;

    // The idle loop's frame at loop time t: 24 a second, 120 to the loop,
    // frame 0 before the start.
    static long long idleLoopFrame(double t);
    // x²(3 − 2x) of x clamped to 0...1.
    static double smooth(double x);
};
