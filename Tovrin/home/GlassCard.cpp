/*
 * Draws a rounded translucent card behind a single content widget that sits in a padded vertical
 * layout. setContent swaps that widget, and paintEvent lays the material and then a faint white
 * outline along the same path.
 */
#include "home/GlassCard.h"

#include "home/HomeMaterial.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

GlassCard::GlassCard(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
}

void GlassCard::setContent(QWidget* content) {
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // The old content is detached and hidden at once but deleted only when control returns to
        // the event loop, so a call made from one of its own signal handlers does not destroy it
        // mid-call.
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        layout()->addWidget(content_);
    }
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline, whose stroke is centred on the path,
    // wholly inside the widget instead of half-clipped at its edges.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    HomeMaterial::paint(painter, this, shape, HomeMaterial::Kind::regular);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 1.0));
    painter.drawPath(shape);
}
