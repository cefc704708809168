/*
 * Helpers for the stage tests. They build solid images and sprites, render a scene with a fresh
 * Renderer and read a scene point back from the picture with y flipped. FakeCompactImage is a
 * CompactImage whose decode paints one colour or fails, and it counts every call.
 */
#pragma once

// Small helpers shared by the stage tests.

#include "platform/stage/CompactImage.h"
#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Texture.h"

#include <QColor>
#include <QImage>

#include <atomic>
#include <cmath>

namespace stagetest {

inline QImage solidImage(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Filled premultiplied, so each pixel holds the colour's premultiplied value.
    image.fill(color);
    return image;
}

inline stage::SpriteNodePtr solidSprite(QColor color, qreal w, qreal h, QPointF pos,
                                        QPointF anchor = QPointF(0.5, 0.5)) {
    auto sprite =
        stage::SpriteNode::create(stage::Texture::fromImage(solidImage(4, 4, color)), QSizeF(w, h));
    sprite->setPosition(pos);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

// The pixel of a dpr-1 scene picture that holds scene point p.
inline QColor sceneColor(const QImage& image, QPointF p, qreal dpr = 1) {
    // Scene y points up and rows run top first, so y is flipped: in a 64-high picture, p = (16,
    // 48) reads column 16, row 16.
    const int x = static_cast<int>(std::floor(p.x() * dpr));
    const int y = static_cast<int>(std::floor(image.height() - p.y() * dpr));
    return QColor::fromRgba(image.pixel(x, y));
}

inline QImage render(const stage::Scene& scene, qreal dpr = 1) {
    // A fresh renderer each call, so nothing carries over between renders.
    stage::Renderer renderer;
    renderer.setDevicePixelRatio(dpr);
    return renderer.renderScene(scene);
}

// A compact image that paints a known colour and counts its decodes.
class FakeCompactImage : public stage::CompactImage {
public:
    FakeCompactImage(QString name, int index, QSize size, QColor color, bool fails = false)
        : m_name(std::move(name)), m_index(index), m_size(size), m_color(color), m_fails(fails) {}

    QSize pixelSize() const override { return m_size; }
    QString sourceName() const override { return m_name; }
    int index() const override { return m_index; }
    std::optional<QImage> decode(QString* error) const override {
        // Counted before the failure check, so failed decodes count too.
        ++decodes;
        if (m_fails) {
            if (error) {
                *error = QStringLiteral("%1 frame %2 is damaged").arg(m_name).arg(m_index);
            }
            return std::nullopt;
        }
        return solidImage(m_size.width(), m_size.height(), m_color);
    }

    // Atomic and mutable because decode is const and may run on a worker thread, as in the preload
    // test.
    mutable std::atomic<int> decodes{0};

private:
    QString m_name;
    int m_index;
    QSize m_size;
    QColor m_color;
    bool m_fails;
};

} // namespace stagetest
