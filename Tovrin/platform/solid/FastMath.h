#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace solid {

// 2^x for x in about [-126, 126], within 2e-5 relative: the integer part
// goes straight into the exponent bits, the fraction through a polynomial.
// Much cheaper than std::exp2 where the renderer needs one per texel, and
// the same bits on every machine and thread.
inline float fastExp2(float x) {
    x = x < -126.0f ? -126.0f : (x > 126.0f ? 126.0f : x);
    const float floorX = std::floor(x);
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

} // namespace solid
