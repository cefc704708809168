/*
 * Per-pixel scalar and vector helpers for C++ shaders.
 */
#pragma once

// Small helpers with the shading language's meaning, for C++ shaders.

#include <QVector2D>
#include <QVector4D>

#include <algorithm>
#include <cmath>

namespace stage::shadermath {

inline float clamp(float x, float lo, float hi) {
    return std::min(std::max(x, lo), hi);
}
inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline QVector4D mix(const QVector4D& a, const QVector4D& b, float t) {
    return a + (b - a) * t;
}
// Example: smoothstep(0, 1, 0.5) gives t 0.5 and 0.25 * 2 = 0.5; an x beyond either edge clamps t
// to 0 or 1.
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// An x equal to the edge gives 1.
inline float step(float edge, float x) {
    return x < edge ? 0.0f : 1.0f;
}

} // namespace stage::shadermath
