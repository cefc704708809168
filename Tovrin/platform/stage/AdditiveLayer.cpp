#include "platform/stage/AdditiveLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stage {

namespace {

inline uint32_t byteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

inline uint32_t packSums(const uint32_t* s) {
    auto channel = [](uint32_t v) { return std::min<uint32_t>((v + 32768) >> 16, 255); };
    const uint32_t a = channel(s[3]);
    return (a << 24) | (std::min(channel(s[2]), a) << 16) | (std::min(channel(s[1]), a) << 8) |
           std::min(channel(s[0]), a);
}

} // namespace

AdditiveLayer::AdditiveLayer(QSize size) : m_size(size.expandedTo(QSize(0, 0))) {}

void AdditiveLayer::add(const QImage& picture, QPoint offset, float weight) {
    const auto w = static_cast<uint32_t>(std::lround(std::clamp(weight, 0.0f, 1.0f) * 65536.0f));
    if (w == 0 || picture.isNull()) {
        return;
    }
    m_parts.push_back({picture.format() == QImage::Format_ARGB32_Premultiplied
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                       offset, w});
}

template <typename Row>
void AdditiveLayer::forEachRow(Row&& row) const {
    const int width = m_size.width();
    std::vector<uint32_t> sums(static_cast<size_t>(width) * 4);
    for (int y = 0; y < m_size.height(); ++y) {
        std::memset(sums.data(), 0, sums.size() * sizeof(uint32_t));
        int from = width, to = -1; // the columns any picture touches
        for (const Part& part : m_parts) {
            const int py = y - part.offset.y();
            if (py < 0 || py >= part.picture.height()) {
                continue;
            }
            const int x0 = std::max(0, part.offset.x());
            const int x1 = std::min(width, part.offset.x() + part.picture.width());
            if (x0 >= x1) {
                continue;
            }
            from = std::min(from, x0);
            to = std::max(to, x1 - 1);
            const auto* src = reinterpret_cast<const uint32_t*>(part.picture.constScanLine(py)) -
                              part.offset.x();
            uint32_t* s = sums.data() + static_cast<size_t>(x0) * 4;
            const uint32_t w = part.weight;
            for (int x = x0; x < x1; ++x, s += 4) {
                const uint32_t p = src[x];
                s[0] += (p & 0xff) * w;
                s[1] += ((p >> 8) & 0xff) * w;
                s[2] += ((p >> 16) & 0xff) * w;
                s[3] += (p >> 24) * w;
            }
        }
        row(y, sums.data(), from, to);
    }
}

QImage AdditiveLayer::toImage() const {
    QImage out(m_size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out;
    }
    out.fill(0);
    forEachRow([&](int y, const uint32_t* sums, int from, int to) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = from; x <= to; ++x) {
            line[x] = packSums(sums + static_cast<size_t>(x) * 4);
        }
    });
    return out;
}

void AdditiveLayer::drawOver(QImage& target, QPoint at) const {
    const QRect area = QRect(at, m_size).intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    forEachRow([&](int y, const uint32_t* sums, int from, int to) {
        const int ty = y + at.y();
        if (ty < area.top() || ty > area.bottom()) {
            return;
        }
        auto* line = reinterpret_cast<uint32_t*>(target.scanLine(ty));
        from = std::max(from, area.left() - at.x());
        to = std::min(to, area.right() - at.x());
        for (int x = from; x <= to; ++x) {
            const uint32_t src = packSums(sums + static_cast<size_t>(x) * 4);
            uint32_t& dst = line[x + at.x()];
            const uint32_t sa = src >> 24;
            if (sa == 255) {
                dst = src;
            } else if (src != 0) {
                dst = src + byteMul(dst, 255 - sa);
            }
        }
    });
}

} // namespace stage
