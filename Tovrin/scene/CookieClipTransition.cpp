#include "scene/CookieClipTransition.h"

#include <algorithm>
#include <cmath>

double CookieClipTransition::bodyEnd() const {
    return static_cast<double>(last - first) / framesPerSecond + entryOffset();
}

double CookieClipTransition::totalDuration() const {
    return bodyEnd() + exit;
}

std::int64_t CookieClipTransition::frame(double elapsed) const {
    // The small allowance keeps a time that is a whole number of frames from
    // rounding down to the previous frame.
    const double f = (elapsed - entryOffset()) * framesPerSecond + 0.00001;
    const double whole = std::max(std::floor(f), 0.0);
    const double limit = static_cast<double>(last - first);
    return first + static_cast<std::int64_t>(std::min(whole, limit));
}

float CookieClipTransition::blend(double elapsed) const {
    double b = 1.0;
    if (elapsed < entry) {
        b = std::clamp(elapsed / entry, 0.0, 1.0);
    } else if (elapsed >= bodyEnd()) {
        b = std::clamp(1.0 - (elapsed - bodyEnd()) / exit, 0.0, 1.0);
    }
    return static_cast<float>((3.0 - 2.0 * b) * b * b);
}
