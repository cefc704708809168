#pragma once

#include <cstdint>

// One action clip of the golden puppy: which frames of its movie play, which
// idle-loop frame it settles into, and how long the cross-fades in and out last.
struct CookieClipTransition {
    static constexpr double defaultEntry = 0.3;
    static constexpr double defaultExit = 0.35;
    static constexpr double framesPerSecond = 24.0;

    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t idle = 0;
    double entry = defaultEntry;
    double exit = defaultExit;
    bool movingEntry = false;

    // Time the clip's first frame is held before it starts to move (0 for a moving entry).
    double entryOffset() const { return movingEntry ? 0.0 : entry; }
    // Elapsed time at which the clip reaches `last` and starts to fade back to idle.
    double bodyEnd() const;
    // Elapsed time at which the clip's weight has fallen back to 0.
    double totalDuration() const;
    // Frame of the clip's movie shown `elapsed` seconds after the clip started.
    std::int64_t frame(double elapsed) const;
    // Weight of the clip against the idle loop, 0 to 1 (smoothstep of the ramps).
    float blend(double elapsed) const;
};
