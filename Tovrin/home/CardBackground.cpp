/*
 * Paints the card shape once into a cached image and copies that image on later paints until an
 * input changes. look() gathers the inputs: size, device pixel ratio, position within the material
 * backdrop's host, the backdrop's generation, and the resolved fill and text colours. paintEvent
 * compares them with the look stored at the last draw. draw() does the real painting, and
 * drawCount_ counts each fresh draw.
 */
#include "home/CardBackground.h"

#include "home/HomeMaterial.h"
#include "home/MaterialBackdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CardBackground::CardBackground(HomeFill fill, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)) {}

void CardBackground::setFill(HomeFill fill) {
    fill_ = std::move(fill);
    update();
}

CardBackground::Look CardBackground::look() const {
    Look look;
    look.size = size();
    look.dpr = devicePixelRatioF();
    // Without a backdrop, offset, host, backdrop and generation keep their defaults, so only size,
    // ratio and colours can trigger a redraw.
    if (const MaterialBackdrop* backdrop = MaterialBackdrop::of(this)) {
        look.offset = mapTo(backdrop->host(), QPoint(0, 0));
        look.host = backdrop->host()->size();
        look.backdrop = backdrop;
        look.generation = backdrop->generation();
    }
    look.fill = fill_.resolve(this).rgba();
    look.text = HomePalette::color(HomePalette::Color::text, this).rgba();
    return look;
}

void CardBackground::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-wide outline fully inside the widget instead of half
    // clipped at its edges.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    HomeMaterial::paint(painter, this, shape, HomeMaterial::Kind::thick);
    painter.fillPath(shape, fill_.resolve(this));
    painter.setPen(QPen(
        HomePalette::withOpacity(HomePalette::color(HomePalette::Color::text, this), 0.035), 1.0));
    painter.drawPath(shape);
}

void CardBackground::paintEvent(QPaintEvent* event) {
    const Look now = look();
    if (drawn_.isNull() || !(now == drawnLook_)) {
        // The physical size is rounded up so the picture covers the widget. For example, 101 wide
        // at ratio 1.5 gives 152 pixels.
        QImage picture(int(std::ceil(width() * now.dpr)), int(std::ceil(height() * now.dpr)),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(now.dpr);
        picture.fill(Qt::transparent);
        {
            QPainter onPicture(&picture);
            draw(onPicture);
        }
        drawn_ = std::move(picture);
        drawnLook_ = now;
        ++drawCount_;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), drawn_);
}
