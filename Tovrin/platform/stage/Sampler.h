#pragma once

#include "platform/stage/ShaderSpan.h"

#include <QImage>
#include <QVector4D>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace stage {

// Bilinear sampling of a premultiplied ARGB32 picture in texture coordinates
// (0 to 1, y up, origin at the bottom left), clamped at the edges. Sample
// positions are pixel centres: u = (x + 0.5) / width. Results are
// premultiplied RGBA in 0 to 1, each channel rounded to 8 bits, so the
// renderer's pre-scaled pictures and per-pixel shaders see the same values.
class Sampler {
public:
    Sampler() = default;
    explicit Sampler(const QImage& image);

    bool isNull() const { return m_width == 0 || m_height == 0; }
    // The premultiplied picture it samples.
    const QImage& image() const { return m_image; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    QVector4D sample(float u, float v) const;
    // The same sample packed as a premultiplied ARGB32 pixel.
    uint32_t samplePacked(float u, float v) const;
    // samplePacked at every pixel of a run, into out[0 .. span.count).
    // Along a row (dv == 0) the vertical taps are found once, and the
    // horizontal taps are kept for the next run with the same u, du and
    // count (the next row of a sprite that is only scaled and moved), so a
    // sampler is not to be shared between threads.
    void sampleSpan(const ShaderSpan& span, uint32_t* out) const;
    // The two pixels and the weight (0 to 256) of one axis of a sample;
    // samplePacked(u, v) is blend(tapX(u), tapY(v)). Lets pictures scaled
    // along the axes reuse the taps of a column or row.
    struct Tap {
        int i0;
        int i1;
        uint32_t weight;
    };
    Tap tapX(float u) const;
    Tap tapY(float v) const;
    uint32_t blend(const Tap& x, const Tap& y) const;

    // Nearest pixel, unfiltered; for data pictures such as flow fields.
    QVector4D texel(int x, int yFromTop) const;

private:
    struct ColumnTaps {
        double u = 0;
        double du = 0;
        std::vector<int> x0; // x1 is x0 + 1 where the weight is not 0
        std::vector<uint32_t> weight;
    };
    const ColumnTaps& columnTaps(const ShaderSpan& span) const;

    QImage m_image; // keeps the pixels alive
    mutable ColumnTaps m_columns;
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

// Inline: these run once per pixel.
inline Sampler::Tap Sampler::tapX(float u) const {
    // Pixel centres sit at half-integers.
    float x = u * static_cast<float>(m_width) - 0.5f;
    x = std::clamp(x, 0.0f, static_cast<float>(m_width - 1));
    const int x0 = static_cast<int>(x);
    return {x0, std::min(x0 + 1, m_width - 1),
            static_cast<uint32_t>((x - static_cast<float>(x0)) * 256.0f + 0.5f)};
}

inline Sampler::Tap Sampler::tapY(float v) const {
    float y = (1.0f - v) * static_cast<float>(m_height) - 0.5f;
    y = std::clamp(y, 0.0f, static_cast<float>(m_height - 1));
    const int y0 = static_cast<int>(y);
    return {y0, std::min(y0 + 1, m_height - 1),
            static_cast<uint32_t>((y - static_cast<float>(y0)) * 256.0f + 0.5f)};
}

namespace detail {

// Bilinear blend of four pixels with weights 0 to 256: exact 8.8 fixed point
// per axis, rounded once at the end.
inline uint32_t blendFour(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx,
                          uint32_t wy) {
    if (p00 == p10 && p00 == p01 && p00 == p11) {
        return p00;
    }
    // Red/blue and alpha/green pairs interpolated together, 8.8 fixed point.
    auto lerp2 = [](uint32_t a, uint32_t b, uint32_t w) -> uint64_t {
        const uint64_t arb = a & 0x00ff00ffu, ag = (a >> 8) & 0x00ff00ffu;
        const uint64_t brb = b & 0x00ff00ffu, bg = (b >> 8) & 0x00ff00ffu;
        const uint64_t rb = arb * (256 - w) + brb * w; // each lane < 2^16
        const uint64_t g = ag * (256 - w) + bg * w;
        return rb | (g << 32);
    };
    const uint64_t top = lerp2(p00, p10, wx);
    const uint64_t bottom = lerp2(p01, p11, wx);
    // Vertical step on the 16-bit lanes, then round to 8 bits.
    auto lane = [&](int shift) -> uint32_t {
        const uint64_t t = (top >> shift) & 0xffffu;
        const uint64_t b = (bottom >> shift) & 0xffffu;
        const uint64_t value = t * (256 - wy) + b * wy;
        return static_cast<uint32_t>((value + 32768) >> 16);
    };
    return (lane(48) << 24) | (lane(16) << 16) | (lane(32) << 8) | lane(0);
}

} // namespace detail

inline uint32_t Sampler::blend(const Tap& tx, const Tap& ty) const {
    const auto* row0 = reinterpret_cast<const uint32_t*>(m_bits + ty.i0 * m_stride);
    const auto* row1 = reinterpret_cast<const uint32_t*>(m_bits + ty.i1 * m_stride);
    return detail::blendFour(row0[tx.i0], row0[tx.i1], row1[tx.i0], row1[tx.i1], tx.weight,
                             ty.weight);
}

inline uint32_t Sampler::samplePacked(float u, float v) const {
    if (isNull()) {
        return 0;
    }
    return blend(tapX(u), tapY(v));
}

inline QVector4D Sampler::sample(float u, float v) const {
    const uint32_t p = samplePacked(u, v);
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

} // namespace stage
