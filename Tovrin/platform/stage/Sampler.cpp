/*
 * Converts the picture to premultiplied ARGB32 once and keeps raw row pointers into it, so
 * sampling reads 32-bit pixels directly. sampleSpan fills a run either pixel by pixel or, along a
 * row, with one vertical tap pair and the horizontal taps from columnTaps. Those taps stay in a
 * mutable member between calls. texel reads one clamped pixel without filtering.
 */
#include "platform/stage/Sampler.h"

#include <algorithm>
#include <cmath>

namespace stage {

Sampler::Sampler(const QImage& image)
    : m_image(image.format() == QImage::Format_ARGB32_Premultiplied
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    // A null picture leaves the width and height at 0, which isNull reports, so every read returns
    // zero.
    if (!m_image.isNull()) {
        m_bits = m_image.constBits();
        m_stride = m_image.bytesPerLine();
        m_width = m_image.width();
        m_height = m_image.height();
    }
}

void Sampler::sampleSpan(const ShaderSpan& span, uint32_t* out) const {
    const int n = span.count;
    if (isNull()) {
        std::fill(out, out + n, 0u);
        return;
    }
    // Rows that change per pixel cannot share vertical taps. With a single column, x0 + 1 in the
    // fast path would read past the row.
    if (span.dv != 0 || m_width < 2) {
        for (int i = 0; i < n; ++i) {
            out[i] = blend(tapX(span.uAt(i)), tapY(span.vAt(i)));
        }
        return;
    }
    // One row pair for the whole run, the horizontal taps shared by the rows.
    const Tap ty = tapY(span.vAt(0));
    const auto* row0 = reinterpret_cast<const uint32_t*>(m_bits + ty.i0 * m_stride);
    const auto* row1 = reinterpret_cast<const uint32_t*>(m_bits + ty.i1 * m_stride);
    const ColumnTaps& columns = columnTaps(span);
    const int* x0s = columns.x0.data();
    const uint32_t* weights = columns.weight.data();
    // With no weight on the second row only row0 is read; blendFour with wy 0 is a plain
    // horizontal lerp, skipped where both pixels match.
    if (ty.weight == 0) {
        for (int i = 0; i < n; ++i) {
            const int x0 = x0s[i];
            const uint32_t p0 = row0[x0], p1 = row0[x0 + 1];
            out[i] = p0 == p1 ? p0 : detail::blendFour(p0, p1, p0, p1, weights[i], 0);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int x0 = x0s[i];
        out[i] = detail::blendFour(row0[x0], row0[x0 + 1], row1[x0], row1[x0 + 1], weights[i],
                                   ty.weight);
    }
}

const Sampler::ColumnTaps& Sampler::columnTaps(const ShaderSpan& span) const {
    const size_t n = static_cast<size_t>(span.count);
    // A hit needs exactly equal u, du and count, as on the next row of a sprite that is only
    // scaled and moved.
    if (m_columns.u == span.u && m_columns.du == span.du && m_columns.x0.size() == n) {
        return m_columns;
    }
    m_columns.u = span.u;
    m_columns.du = span.du;
    m_columns.x0.resize(n);
    m_columns.weight.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Tap tx = tapX(span.uAt(static_cast<int>(i)));
        // At the right edge both taps are the last column; reading one to
        // its left with the whole weight on it gives the same pixel.
        if (tx.i1 == tx.i0) {
            // E.g. width 4, u = 1: x = 3.5 clamps to 3, so i0 = i1 = 3 and we read columns 2 and 3
            // with weight 256, giving column 3.
            m_columns.x0[i] = std::max(0, tx.i0 - 1);
            m_columns.weight[i] = tx.i0 > 0 ? 256 : 0;
        } else {
            m_columns.x0[i] = tx.i0;
            m_columns.weight[i] = tx.weight;
        }
    }
    return m_columns;
}

QVector4D Sampler::texel(int x, int yFromTop) const {
    if (isNull()) {
        return QVector4D();
    }
    // Coordinates outside the picture read its edge pixel.
    x = std::clamp(x, 0, m_width - 1);
    yFromTop = std::clamp(yFromTop, 0, m_height - 1);
    const uint32_t p = reinterpret_cast<const uint32_t*>(m_bits + yFromTop * m_stride)[x];
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

} // namespace stage
