/*
 * Sums weighted premultiplied pictures row by row, straight into the destination. Each row is cut
 * at the left and right edges of the pictures crossing it, so within a span the same pictures
 * cover every pixel and one kernel handles the whole span. Channels are summed in 16.16 fixed
 * point, packed two to a 64-bit word, then rounded once and clamped. toImage writes the sum into a
 * transparent image, and drawOver blends it source-over onto a target.
 */
#include "platform/stage/AdditiveLayer.h"
#include "platform/stage/SourceOver.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Weights are 16.16 fixed point.
constexpr uint64_t fullWeight = 65536;
} // namespace

// A negative width or height becomes zero, giving an empty layer.
AdditiveLayer::AdditiveLayer(QSize size) : m_size(size.expandedTo(QSize(0, 0))) {}

void AdditiveLayer::add(const QImage& picture, QPoint offset, float weight) {
    // Weight 0.5 gives 32768 and 1.0 gives 65536, the full weight that takes the plain copy path.
    const auto w =
        static_cast<uint32_t>(std::lround(std::clamp(weight, 0.0f, 1.0f) * float(fullWeight)));
    if (w == 0 || picture.isNull()) {
        return;
    }
    // Converting once here lets composite read every picture as 32-bit premultiplied words.
    m_parts.push_back({picture.format() == QImage::Format_ARGB32_Premultiplied
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                       offset, w});
}

namespace {

struct Active {
    // src is shifted left by the part's x offset, so src[x] is the pixel under layer column x.
    const uint32_t* src; // indexed by layer x
    int x0, x1;
    uint64_t weight;
};

// Blue and red in the low and high halves of one word, green and alpha in
// another: two multiplies per picture and pixel.
inline void accumulate(uint32_t p, uint64_t w, uint64_t& br, uint64_t& ga) {
    // Blue sums in bits 0–31 and red in bits 32–63, green and alpha likewise in ga. One
    // full-weight term is at most 255 × 65536, so each 32-bit half holds about 257 such terms
    // before it spills into its neighbour.
    br += ((p & 0xffu) | (uint64_t(p & 0xff0000u) << 16)) * w;
    ga += (((p >> 8) & 0xffu) | (uint64_t(p & 0xff000000u) << 8)) * w;
}

inline uint32_t finish(uint64_t br, uint64_t ga) {
    auto channel = [](uint64_t v) {
        // Adding 32768 before dropping the 16 fractional bits rounds to nearest, and the cap gives
        // saturation. For example, two opaque pixels at weight 0.5 each sum alpha to 255 × 65536,
        // which becomes 255.
        return std::min<uint32_t>(uint32_t(((v & 0xffffffffu) + 32768) >> 16), 255);
    };
    const uint32_t alpha = channel(ga >> 32);
    // Each colour is capped at alpha so that the result stays a valid premultiplied pixel after
    // saturation.
    return (alpha << 24) | (std::min(channel(br >> 32), alpha) << 16) |
           (std::min(channel(ga), alpha) << 8) | std::min(channel(br), alpha);
}

template <bool Blend> inline void store(uint32_t* dst, uint32_t src) {
    if constexpr (Blend) {
        blendOver(*dst, src);
    } else {
        *dst = src;
    }
}

} // namespace

template <bool Blend>
void AdditiveLayer::composite(uchar* bits, qsizetype stride, QPoint at, QRect clip) const {
    std::vector<Active> active;
    std::vector<int> breaks;
    std::vector<const Active*> covering;
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        active.clear();
        breaks.clear();
        for (const Part& part : m_parts) {
            const int py = y - part.offset.y();
            if (py < 0 || py >= part.picture.height()) {
                continue;
            }
            const int x0 = std::max(clip.left(), part.offset.x());
            const int x1 = std::min(clip.right() + 1, part.offset.x() + part.picture.width());
            if (x0 >= x1) {
                continue;
            }
            active.push_back({reinterpret_cast<const uint32_t*>(part.picture.constScanLine(py)) -
                                  part.offset.x(),
                              x0, x1, part.weight});
            breaks.push_back(x0);
            breaks.push_back(x1);
        }
        if (active.empty()) {
            continue;
        }
        std::sort(breaks.begin(), breaks.end());
        // Removing duplicate edges leaves no zero-width spans.
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        // clip is in layer coordinates, and `at` moves it onto the destination.
        uint32_t* line = reinterpret_cast<uint32_t*>(bits + (y + at.y()) * stride) + at.x();
        // Between two breaks the same pictures cover every pixel.
        for (size_t k = 0; k + 1 < breaks.size(); ++k) {
            const int from = breaks[k], to = breaks[k + 1];
            covering.clear();
            for (const Active& a : active) {
                // Because every part's x0 and x1 are breaks, a part either covers a whole span or
                // none of it.
                if (a.x0 <= from && a.x1 >= to) {
                    covering.push_back(&a);
                }
            }
            if (covering.size() == 1 && covering[0]->weight == fullWeight) {
                // A picture at full weight is itself (the sum rounds back to
                // each channel exactly): the common case of a blend at its end.
                const uint32_t* s0 = covering[0]->src;
                if constexpr (Blend) {
                    blendRowOver(line + from, s0 + from, to - from);
                } else {
                    std::copy(s0 + from, s0 + to, line + from);
                }
            } else if (covering.size() == 1) {
                const uint32_t* s0 = covering[0]->src;
                const uint64_t w0 = covering[0]->weight;
                for (int x = from; x < to; ++x) {
                    uint64_t br = 0, ga = 0;
                    accumulate(s0[x], w0, br, ga);
                    store<Blend>(line + x, finish(br, ga));
                }
            } else if (covering.size() == 2) {
                const uint32_t *s0 = covering[0]->src, *s1 = covering[1]->src;
                const uint64_t w0 = covering[0]->weight, w1 = covering[1]->weight;
                for (int x = from; x < to; ++x) {
                    uint64_t br = 0, ga = 0;
                    accumulate(s0[x], w0, br, ga);
                    accumulate(s1[x], w1, br, ga);
                    store<Blend>(line + x, finish(br, ga));
                }
            } else if (!covering.empty()) {
                for (int x = from; x < to; ++x) {
                    uint64_t br = 0, ga = 0;
                    for (const Active* a : covering) {
                        accumulate(a->src[x], a->weight, br, ga);
                    }
                    store<Blend>(line + x, finish(br, ga));
                }
            }
        }
    }
}

QImage AdditiveLayer::toImage() const {
    QImage out(m_size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out;
    }
    out.fill(0);
    composite<false>(out.bits(), out.bytesPerLine(), QPoint(0, 0), out.rect());
    return out;
}

void AdditiveLayer::drawOver(QImage& target, QPoint at) const {
    // For example, at = (-10, 5) with a 50×50 layer on a 100×100 target gives area x 0..39, y
    // 5..54, which becomes layer clip x 10..49, y 0..49.
    const QRect area = QRect(at, m_size).intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    composite<true>(target.bits(), target.bytesPerLine(), at, area.translated(-at));
}

} // namespace stage
