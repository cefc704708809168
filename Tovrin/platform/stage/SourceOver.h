#pragma once

#include "platform/stage/ShaderSpan.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

namespace stage {

// One premultiplied pixel over another, as QPainter's source-over does it:
// opaque pixels replace, clear ones leave the target as it was.
inline void blendOver(uint32_t& dst, uint32_t src) {
    const uint32_t sa = src >> 24;
    if (sa == 255) {
        dst = src;
    } else if (src != 0) {
        dst = src + scalePixel(dst, 255 - sa);
    }
}

#if defined(__SSE2__)
// blendOver on four pixels at once. Opaque pixels times 255 - 255 and clear
// ones times 255 - 0 come out of scalePixel's rounding as 0 and as the
// target, so one formula serves every pixel; the packed sum is the same
// 32-bit sum blendOver makes.
inline void blendOverFour(uint32_t* dst, const uint32_t* src) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i sa = _mm_and_si128(s, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBits)) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) {
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(sa, 24));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i scaled = _mm_packus_epi16(
        scaleLanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inverse, inverse)),
        scaleLanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inverse, inverse)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi32(s, scaled));
}
#endif

// blendOver along a run of `count` pixels.
inline void blendRowOver(uint32_t* dst, const uint32_t* src, int count) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
        blendOverFour(dst + x, src + x);
    }
#endif
    for (; x < count; ++x) {
        blendOver(dst[x], src[x]);
    }
}

// Draws a premultiplied picture over a premultiplied target at full opacity,
// with the same arithmetic as QPainter's source-over (so the bytes agree),
// clipped to the target, without setting up a painter: the per-frame blit of
// a cached picture.
inline void drawSourceOver(QImage& target, QPoint at, const QImage& picture) {
    const QRect area = QRect(at, picture.size()).intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* src =
            reinterpret_cast<const uint32_t*>(picture.constScanLine(y - at.y())) - at.x();
        auto* dst = reinterpret_cast<uint32_t*>(target.scanLine(y));
        blendRowOver(dst + area.left(), src + area.left(), area.width());
    }
}

} // namespace stage
