#pragma once

#include "platform/stage/ShaderSpan.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

namespace stage {

// Draws a premultiplied picture over a premultiplied target at full opacity,
// with the same arithmetic as QPainter's source-over (so the bytes agree),
// clipped to the target, without setting up a painter: the per-frame blit of
// a cached picture. Opaque pixels are copied and clear ones skipped.
inline void drawSourceOver(QImage& target, QPoint at, const QImage& picture) {
    const QRect area = QRect(at, picture.size()).intersected(target.rect());
    if (area.isEmpty()) {
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* src =
            reinterpret_cast<const uint32_t*>(picture.constScanLine(y - at.y())) - at.x();
        auto* dst = reinterpret_cast<uint32_t*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint32_t s = src[x];
            if (s >= 0xff000000u) {
                dst[x] = s;
            } else if (s != 0) {
                dst[x] = s + scalePixel(dst[x], 255 - (s >> 24));
            }
        }
    }
}

} // namespace stage
