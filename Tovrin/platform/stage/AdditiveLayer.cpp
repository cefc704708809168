#include "platform/stage/AdditiveLayer.h"

#include <algorithm>
#include <cmath>

namespace stage {

AdditiveLayer::AdditiveLayer(QSize size)
    : m_size(size.expandedTo(QSize(0, 0))),
      m_sums(static_cast<size_t>(m_size.width()) * static_cast<size_t>(m_size.height()) * 4, 0) {}

void AdditiveLayer::add(const QImage& picture, QPoint offset, float weight) {
    const uint32_t w =
        static_cast<uint32_t>(std::lround(std::clamp(weight, 0.0f, 1.0f) * 65536.0f));
    if (w == 0 || picture.isNull()) {
        return;
    }
    const QImage src = picture.format() == QImage::Format_ARGB32_Premultiplied
                           ? picture
                           : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect area = QRect(offset, src.size()).intersected(QRect(QPoint(0, 0), m_size));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(y - offset.y()));
        uint32_t* sums =
            m_sums.data() + (static_cast<size_t>(y) * m_size.width() + area.left()) * 4;
        for (int x = area.left(); x <= area.right(); ++x, sums += 4) {
            const uint32_t p = line[x - offset.x()];
            if (p == 0) {
                continue;
            }
            sums[0] += (p & 0xff) * w;
            sums[1] += ((p >> 8) & 0xff) * w;
            sums[2] += ((p >> 16) & 0xff) * w;
            sums[3] += (p >> 24) * w;
        }
    }
}

QImage AdditiveLayer::toImage() const {
    QImage out(m_size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out;
    }
    const uint32_t* sums = m_sums.data();
    for (int y = 0; y < m_size.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < m_size.width(); ++x, sums += 4) {
            auto channel = [](uint32_t s) { return std::min<uint32_t>((s + 32768) >> 16, 255); };
            const uint32_t a = channel(sums[3]);
            const uint32_t r = std::min(channel(sums[2]), a);
            const uint32_t g = std::min(channel(sums[1]), a);
            const uint32_t b = std::min(channel(sums[0]), a);
            line[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

} // namespace stage
