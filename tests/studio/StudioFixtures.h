#pragma once

// Small drawn pictures for the studio's players: sheets of plain cells,
// frames with a shape where a test wants it, and frame lists made directly.

#include "platform/stage/Texture.h"
#include "scene/FrameSource.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>

namespace studiofixtures {

inline QImage transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A picture with opaque rectangles (pixels from the top left).
inline QImage withRects(QSize size, std::initializer_list<QRect> rects,
                        QColor colour = QColor(235, 160, 70)) {
    QImage image = transparent(size);
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                image.setPixelColor(x, y, colour);
            }
        }
    }
    return image;
}

// A sheet of `columns` × `rows` cells of `cell` pixels; `draw` paints cell i.
inline QImage sheet(QSize cell, int columns, int rows,
                    const std::function<void(QPainter&, int, QRect)>& draw) {
    QImage image = transparent(QSize(cell.width() * columns, cell.height() * rows));
    QPainter painter(&image);
    for (int i = 0; i < columns * rows; ++i) {
        const QRect box(QPoint((i % columns) * cell.width(), (i / columns) * cell.height()), cell);
        draw(painter, i, box);
    }
    return image;
}

// `count` distinct frames of `size` pixels, frame i indexed i.
inline FrameList frames(int count, QSize size = QSize(8, 8), const QString& name = "fixture") {
    FrameList list;
    for (int i = 0; i < count; ++i) {
        list.push_back(
            stage::Texture::fromImage(filled(size, QColor(i * 10 % 256, 100, 50)), name, i));
    }
    return list;
}

} // namespace studiofixtures
