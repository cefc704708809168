#pragma once

// Small drawn pictures for the studio's players: sheets of plain cells,
// frames with a shape where a test wants it, and frame lists made directly.

#include "scene/ClipFixtures.h"

#include "platform/stage/Texture.h"
#include "scene/FrameSource.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <functional>

namespace studiofixtures {

// Where review pictures for people to look at land: build/studio-review/.
inline QString reviewFolder() {
    const QString folder =
        QDir::cleanPath(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR "/../studio-review"));
    QDir().mkpath(folder);
    return folder;
}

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

inline const QColor coat(235, 160, 70);
inline const QColor tailColour(200, 110, 30);
inline const QColor eyeColour(20, 15, 10);
inline const QColor lidColour(90, 200, 90);
inline const QColor earColour(160, 90, 40);

// The rest loop's unit space (y up) to the pixel of a 384 × 256 picture (y down).
inline QPoint pixelOf(double x, double y) {
    return QPoint(int(std::floor(x)), int(std::floor(256 - y)));
}

inline void paintUnits(QImage& image, double left, double bottom, double right, double top,
                       QColor c) {
    for (int y = int(256 - top); y < int(256 - bottom); ++y) {
        for (int x = int(left); x < int(right); ++x) {
            image.setPixelColor(x, y, c);
        }
    }
}

inline void paintDisc(QImage& image, QPointF centre, double radius, QColor c) {
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 384; ++x) {
            if (std::hypot(x + 0.5 - centre.x(), 255.5 - y - centre.y()) <= radius) {
                image.setPixelColor(x, y, c);
            }
        }
    }
}

// A puppy-like still: a coat block with two open eyes, an ear reaching to
// x 262 above y 106, and a tail bar right of the gap at x 249.
inline QImage restMaster() {
    QImage image = studiofixtures::transparent(QSize(384, 256));
    paintUnits(image, 90, 16, 240, 232, coat);
    paintUnits(image, 240, 110, 258, 150, earColour);
    paintUnits(image, 262, 58, 340, 140, tailColour);
    paintDisc(image, QPointF(161, 179), 7, eyeColour);
    paintDisc(image, QPointF(193, 178), 7, eyeColour);
    return image;
}

inline QImage restBlink() {
    QImage image = restMaster();
    paintDisc(image, QPointF(161, 179), 8, coat);
    paintDisc(image, QPointF(193, 178), 8, coat);
    paintDisc(image, QPointF(158, 179), 8, lidColour);
    paintDisc(image, QPointF(197, 178), 8, lidColour);
    return image;
}

// The scene tests' clip fixtures with the rest loop's two pictures beside
// them, built once (atomically) and pointed at.
inline void useStudioFixtures() {
    static const QString folder = clipfixtures::builtFixtureFolder(
        QStringLiteral("studio-v1"), [](const QString& root, QString* error) {
            if (!clipfixtures::buildFixtures(root, error)) {
                return false;
            }
            if (!restMaster().save(root + "/GoldenRestMaster.png") ||
                !restBlink().save(root + "/GoldenRestBlink.png")) {
                *error = "cannot write the rest pictures";
                return false;
            }
            return true;
        });
    FrameSources::setResourceFolder(folder);
}

} // namespace studiofixtures
