#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <vector>

namespace stage {

// A cleared layer into which pictures are added, each scaled by a weight:
// layer = sum(weight_i * picture_i), per premultiplied channel, saturating at
// 1. Used for cross-fades (the two-texture mix of shaders, and fades between
// scenes). QPainter's CompositionMode_Plus saturates before it applies the
// painter's opacity (0.5 * red plus 0.5 * blue gives alpha 0.75, not 1), so
// the weighted sum is done here, with 16 fractional bits per channel and one
// rounding at the end. The sum is formed pixel by pixel as it is drawn, so
// no full-size layer is ever allocated.
class AdditiveLayer {
public:
    explicit AdditiveLayer(QSize size);

    QSize size() const { return m_size; }
    // Adds `picture` (premultiplied ARGB32) with its top-left corner at
    // `offset`, scaled by `weight` (clamped to 0..1). The picture is shared,
    // not copied.
    void add(const QImage& picture, QPoint offset, float weight);

    QImage toImage() const;
    // Draws the layer source-over onto `target` with its top-left at `at`.
    void drawOver(QImage& target, QPoint at) const;

private:
    struct Part {
        QImage picture;
        QPoint offset;
        uint64_t weight; // 16.16
    };
    template <bool Blend>
    void composite(uchar* bits, qsizetype stride, QPoint at, QRect clip) const;

    QSize m_size;
    std::vector<Part> m_parts;
};

} // namespace stage
