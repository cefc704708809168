#include "studio/StudioTiming.h"

#include <algorithm>
#include <cmath>

double StudioTiming::clockStep(double now, std::optional<double> previous) {
    if (!previous) {
        return 0;
    }
    const double step = now - *previous;
    if (!(step > 0)) { // also a NaN step
        return 0;
    }
    return std::min(step, maximumStep);
}

long long StudioTiming::frameIndex(double t) {
    const double time = t > 0 ? t : 0.0; // a NaN time counts as 0 too
    // Bounded so that no clip time, however long a clock ran, overflows.
    return static_cast<long long>(std::floor(std::min(time * framesPerSecond + 0.000001, 9.0e15)));
}

double StudioTiming::smoothStep(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}
