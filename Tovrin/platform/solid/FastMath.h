#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace solid {

// 2^x for x in about [-126, 126], within 2e-5 relative: the integer part
// goes straight into the exponent bits, the fraction through a polynomial.
// Much cheaper than std::exp2 where the renderer needs one per texel, and
// the same bits on every machine and thread.
inline float fastExp2(float x) {
    x = x < -126.0f ? -126.0f : (x > 126.0f ? 126.0f : x);
    // floor(x) through a truncation, which vectorises on any x86-64 (x is
    // well within an int here).
    const float truncated = static_cast<float>(static_cast<int32_t>(x));
    const float floorX = truncated > x ? truncated - 1.0f : truncated;
    const float f = x - floorX;
    // The series of e^(f ln 2) up to its sixth power.
    const float p =
        1.0f + f * (0.693147182f +
                    f * (0.240226507f +
                         f * (0.0555041087f +
                              f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
    const int32_t exponent = (static_cast<int32_t>(floorX) + 127) << 23;
    float scale;
    std::memcpy(&scale, &exponent, sizeof(scale));
    return p * scale;
}

inline float fastExp(float x) {
    return fastExp2(x * 1.44269504f);
}

// log2(x) for a positive normal x, within 1e-5: the exponent bits, plus
// the mantissa m in [1, 2) through 2 atanh((m - 1) / (m + 1)) / ln 2.
inline float fastLog2(float x) {
    int32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    const int exponent = ((bits >> 23) & 0xff) - 127;
    bits = (bits & 0x007fffff) | 0x3f800000;
    float m;
    std::memcpy(&m, &bits, sizeof(m));
    const float s = (m - 1.0f) / (m + 1.0f);
    const float s2 = s * s;
    const float series = s * (1.0f + s2 * (1.0f / 3 + s2 * (1.0f / 5 + s2 * (1.0f / 7 + s2 / 9))));
    return static_cast<float>(exponent) + 2.88539008f * series;
}

// 1 / sqrt(x) for x > 0, within about 2e-7 relative: the processor's
// estimate refined by one Newton step, much quicker than a root and a
// division in a row.
inline float inverseSqrt(float x) {
#if defined(__SSE__)
    const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return y * (1.5f - 0.5f * x * y * y);
#else
    return 1.0f / std::sqrt(x);
#endif
}

// 1 / x for finite x != 0, within about 2e-7 relative, the same way.
inline float reciprocal(float x) {
#if defined(__SSE__)
    const float y = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
    return y * (2.0f - x * y);
#else
    return 1.0f / x;
#endif
}

// x^y for x in (0, 1] and y >= 0, as a highlight needs.
inline float fastPow(float x, float y) {
    if (x <= 1e-30f) {
        return 0.0f;
    }
    return fastExp2(y * fastLog2(x));
}

} // namespace solid
