#include "home/CardBackground.h"

#include "home/HomeMaterial.h"

#include <QPainter>
#include <QPainterPath>

CardBackground::CardBackground(HomeFill fill, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)) {}

void CardBackground::setFill(HomeFill fill) {
    fill_ = std::move(fill);
    update();
}

void CardBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    HomeMaterial::paint(painter, this, shape, HomeMaterial::Kind::thick);
    painter.fillPath(shape, fill_.resolve(this));
    painter.setPen(QPen(
        HomePalette::withOpacity(HomePalette::color(HomePalette::Color::text, this), 0.035), 1.0));
    painter.drawPath(shape);
}
