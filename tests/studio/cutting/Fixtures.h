#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <initializer_list>

// Small drawn sheets for the cutting rules: transparent pictures with solid blocks.
namespace fixtures {

inline QImage clear(int w, int h, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage img(w, h, format);
    img.fill(Qt::transparent);
    return img;
}

// Fills each rectangle (both ends included, as QRect does) with a colour of that alpha.
inline void blocks(QImage& img, std::initializer_list<QRect> rects, int alpha = 255) {
    const QColor c(200, 140, 60, alpha);
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                img.setPixelColor(x, y, c);
            }
        }
    }
}

} // namespace fixtures
