#pragma once

#include <QImage>
#include <QVector4D>

#include <cstdint>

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
    int width() const { return m_width; }
    int height() const { return m_height; }

    QVector4D sample(float u, float v) const;
    // The same sample packed as a premultiplied ARGB32 pixel.
    uint32_t samplePacked(float u, float v) const;
    // Nearest pixel, unfiltered; for data pictures such as flow fields.
    QVector4D texel(int x, int yFromTop) const;

private:
    QImage m_image; // keeps the pixels alive
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace stage
