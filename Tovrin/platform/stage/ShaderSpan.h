#pragma once

#include <QVector4D>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage {

// A run of neighbouring pixels along one row of the picture being drawn:
// pixel i (0 <= i < count) has the texture coordinate (u + i * du, v + i * dv)
// (0 to 1, y up). For a sprite that is only scaled and moved, dv is 0.
struct ShaderSpan {
    double u = 0;
    double v = 0;
    double du = 0;
    double dv = 0;
    int count = 0;

    float uAt(int i) const { return static_cast<float>(u + du * i); }
    float vAt(int i) const { return static_cast<float>(v + dv * i); }
    // The part of this run from pixel `first`, `n` pixels long.
    ShaderSpan part(int first, int n) const { return {u + du * first, v + dv * first, du, dv, n}; }
};

// A premultiplied RGBA colour in 0 to 1 as a premultiplied ARGB32 pixel:
// channels scaled to bytes, rounded, clamped to 0 to 255 and each colour
// channel kept at most the alpha.
inline uint32_t packPremultiplied(const QVector4D& c, float scale = 1.0f) {
#if defined(__SSE2__)
    // r, g, b, a -> b, g, r, a lanes.
    const __m128 rgba = _mm_set_ps(c.w(), c.x(), c.y(), c.z());
    __m128 v = _mm_mul_ps(rgba, _mm_set1_ps(scale * 255.0f));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
#else
    auto channel = [scale](float v) -> uint32_t {
        const float s = std::clamp(v * scale * 255.0f, 0.0f, 255.0f);
        return static_cast<uint32_t>(s + 0.5f);
    };
    const uint32_t a = channel(c.w());
    const uint32_t r = std::min(channel(c.x()), a);
    const uint32_t g = std::min(channel(c.y()), a);
    const uint32_t b = std::min(channel(c.z()), a);
    return (a << 24) | (r << 16) | (g << 8) | b;
#endif
}

// A premultiplied ARGB32 pixel as RGBA in 0 to 1.
inline QVector4D unpackPremultiplied(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

// Each byte of a pixel times a / 255, rounded.
inline uint32_t scalePixel(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

#if defined(__SSE2__)
// scalePixel on eight bytes widened to 16-bit lanes, each times its own
// factor (0 to 255), with the same rounding.
inline __m128i scaleLanes(__m128i lanes, __m128i factors) {
    const __m128i t = _mm_mullo_epi16(lanes, factors);
    return _mm_srli_epi16(
        _mm_add_epi16(t, _mm_add_epi16(_mm_srli_epi16(t, 8), _mm_set1_epi16(0x80))), 8);
}
#endif

} // namespace stage
