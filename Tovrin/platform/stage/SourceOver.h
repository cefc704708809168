#pragma once

#include "platform/stage/ShaderSpan.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

namespace stage {

// One premultiplied pixel over another, as QPainter's source-over does it:
// opaque pixels replace, clear ones leave the target as it was.
inline void blendOver(uint32_t& dst, uint32_t src) {
    const uint32_t sa = src >> 24;
    if (sa == 255) {
        dst = src;
    } else if (src != 0) {
        dst = src + scalePixel(dst, 255 - sa);
    }
}

// Draws a premultiplied picture over a premultiplied target at full opacity,
// with the same arithmetic as QPainter's source-over (so the bytes agree),
// clipped to the target, without setting up a painter: the per-frame blit of
// a cached picture.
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
            blendOver(dst[x], src[x]);
        }
    }
}

} // namespace stage
