/*
 * Clips the area, then either shares the picture in place or converts a copy of just the area
 * once; row() adds origin_ in both cases.
 */
#include "studio/cutting/AlphaScan.h"

AlphaScan::AlphaScan(const QImage& image, const QRect& area) {
    rect_ = area.isNull() ? image.rect() : area.intersected(image.rect());
    if (rect_.isEmpty()) {
        rect_ = QRect();
        return;
    }
    if (image.format() == QImage::Format_ARGB32_Premultiplied ||
        image.format() == QImage::Format_ARGB32) {
        source_ = image; // shared, not copied
        origin_ = rect_.topLeft();
    } else {
        // The copy starts at the area's corner, hence the zero origin.
        source_ = image.copy(rect_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        origin_ = QPoint(0, 0);
    }
}

const QRgb* AlphaScan::row(int y) const {
    return reinterpret_cast<const QRgb*>(source_.constScanLine(origin_.y() + y)) + origin_.x();
}
