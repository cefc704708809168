#pragma once

#include <algorithm>
#include <cmath>

// Small timing helpers shared by the clip scripts (frames at 24 per second).
namespace motion {

constexpr double kPi = 3.14159265358979323846;

inline double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
inline double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// 0 before a, rising smoothly to 1 at b.
inline double ramp(double f, double a, double b) {
    return smooth((f - a) / (b - a));
}
// 0 outside [a, d], 1 on [b, c], smooth in between.
inline double window(double f, double a, double b, double c, double d) {
    return std::min(ramp(f, a, b), 1 - ramp(f, c, d));
}
inline double wave(double f, double period, double phase = 0) {
    return std::sin(2 * kPi * (f / period + phase));
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline int wrap(int i, int n) {
    return ((i % n) + n) % n;
}
// Eyes closing and opening around frame c over w frames each way.
inline double blink(double f, double c, double w = 3) {
    return clamp01(std::abs(f - c) / w);
}

} // namespace motion
