#include "platform/media/RgbaPremultiplier.h"
#include "platform/stage/ShaderSpan.h"

#include <QRgb>

namespace media {

namespace {

inline uint32_t premultiplyOne(const uint8_t* in) {
    const uint32_t a = in[3];
    const QRgb straight = (a << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
    return qPremultiply(straight);
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit lanes (R, G, B, A, R, G, B, A): each colour
// times its alpha, rounded as qPremultiply rounds (scalePixel's rounding),
// and alpha times 255, which that rounding gives back unchanged. Then red
// and blue trade places for the 0xAARRGGBB word.
inline __m128i premultiplyTwo(__m128i pixels) {
    __m128i alpha = _mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLane, alpha),
                                        _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    __m128i t = stage::scaleLanes(pixels, factor);
    t = _mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 0, 1, 2));
    return _mm_shufflehi_epi16(t, _MM_SHUFFLE(3, 0, 1, 2));
}
#endif

} // namespace

void RgbaPremultiplier::premultiplyRow(const uint8_t* in, uint32_t* out, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4, in += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        __m128i result;
        // Most of a pet's canvas is clear: four clear pixels are four zeros.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, zero)) & 0x8888) == 0x8888) {
            result = zero;
        } else {
            result = _mm_packus_epi16(premultiplyTwo(_mm_unpacklo_epi8(pixels, zero)),
                                      premultiplyTwo(_mm_unpackhi_epi8(pixels, zero)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), result);
    }
#endif
    for (; x < count; ++x, in += 4) {
        out[x] = premultiplyOne(in);
    }
}

void RgbaPremultiplier::premultiply(const uint8_t* source, qsizetype sourceStride, QImage& target) {
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        premultiplyRow(source + y * sourceStride, reinterpret_cast<uint32_t*>(target.scanLine(y)),
                       width);
    }
}

} // namespace media
