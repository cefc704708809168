/*
 * Paints a blurred oval shadow that scales and moves with the widget's size. resizeEvent() renders
 * and blurs it once into a cached image and records its origin, and paintEvent() only draws that
 * image.
 */
#include "home/PuppyFloorShadow.h"

#include "home/ImageBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

PuppyFloorShadow::PuppyFloorShadow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double PuppyFloorShadow::unit(QSizeF size) {
    // The smaller ratio keeps the shadow in proportion: at 380 by 360, s is min(0.5, 1) = 0.5, so
    // the oval is 75 by 7.
    return std::min(size.width() / 760.0, size.height() / 360.0);
}

QRectF PuppyFloorShadow::ellipse(QSizeF size) {
    const double s = unit(size);
    QRectF oval(0, 0, 150 * s, 14 * s);
    oval.moveCenter(QPointF(size.width() / 2 - 6 * s, size.height() / 2 + 126 * s));
    return oval;
}

void PuppyFloorShadow::resizeEvent(QResizeEvent*) {
    // Drawn and blurred once per size.
    const double blur = 7 * unit(size());
    const QRectF oval = ellipse(size());
    // A zero-size widget gives an empty oval, and the cleared image makes paintEvent draw nothing.
    if (oval.isEmpty()) {
        shadow_ = {};
        return;
    }
    // The clear space around the oval is twice the blur, so the blurred edge is not cut off at the
    // image's border.
    const int margin = int(std::ceil(blur * 2));
    shadowOrigin_ = oval.topLeft() - QPointF(margin, margin);
    QImage image(QSize(int(std::ceil(oval.width())) + 2 * margin,
                       int(std::ceil(oval.height())) + 2 * margin),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.26f));
        painter.drawEllipse(oval.translated(-shadowOrigin_));
    }
    shadow_ = ImageBlur::boxBlur(std::move(image), std::max(1, int(std::lround(blur / 1.7))), 3);
}

void PuppyFloorShadow::paintEvent(QPaintEvent*) {
    if (shadow_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(shadowOrigin_, shadow_);
}
