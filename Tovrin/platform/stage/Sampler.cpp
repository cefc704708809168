#include "platform/stage/Sampler.h"

#include <algorithm>
#include <cmath>

namespace stage {

Sampler::Sampler(const QImage& image)
    : m_image(image.format() == QImage::Format_ARGB32_Premultiplied
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    if (!m_image.isNull()) {
        m_bits = m_image.constBits();
        m_stride = m_image.bytesPerLine();
        m_width = m_image.width();
        m_height = m_image.height();
    }
}

uint32_t Sampler::samplePacked(float u, float v) const {
    if (isNull()) {
        return 0;
    }
    // Pixel centres sit at half-integers.
    float x = u * static_cast<float>(m_width) - 0.5f;
    float y = (1.0f - v) * static_cast<float>(m_height) - 0.5f;
    x = std::clamp(x, 0.0f, static_cast<float>(m_width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(m_height - 1));
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, m_width - 1);
    const int y1 = std::min(y0 + 1, m_height - 1);
    const uint32_t wx = static_cast<uint32_t>((x - static_cast<float>(x0)) * 256.0f + 0.5f);
    const uint32_t wy = static_cast<uint32_t>((y - static_cast<float>(y0)) * 256.0f + 0.5f);
    const auto* row0 = reinterpret_cast<const uint32_t*>(m_bits + y0 * m_stride);
    const auto* row1 = reinterpret_cast<const uint32_t*>(m_bits + y1 * m_stride);
    const uint32_t p00 = row0[x0], p10 = row0[x1], p01 = row1[x0], p11 = row1[x1];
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
        const uint64_t value = t * (256 - wy) + b * wy; // < 2^24 * 255
        return static_cast<uint32_t>((value + 32768) >> 16);
    };
    const uint32_t blue = lane(0);
    const uint32_t red = lane(16);
    const uint32_t green = lane(32);
    const uint32_t alpha = lane(48);
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

QVector4D Sampler::sample(float u, float v) const {
    const uint32_t p = samplePacked(u, v);
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

QVector4D Sampler::texel(int x, int yFromTop) const {
    if (isNull()) {
        return QVector4D();
    }
    x = std::clamp(x, 0, m_width - 1);
    yFromTop = std::clamp(yFromTop, 0, m_height - 1);
    const uint32_t p = reinterpret_cast<const uint32_t*>(m_bits + yFromTop * m_stride)[x];
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

} // namespace stage
