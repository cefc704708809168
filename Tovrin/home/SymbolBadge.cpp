/*
 * Paints a fixed-size badge that lets mouse events through to the widgets beneath: a circle filled
 * with the tint at 0.2 opacity, with HomeSymbol drawing the symbol over it in the full tint.
 */
#include "home/SymbolBadge.h"

#include "home/HomePalette.h"
#include "home/HomeSymbol.h"

#include <QPainter>

SymbolBadge::SymbolBadge(const QString& symbol, int pixelSize, const QColor& tint, QWidget* parent)
    : QWidget(parent), symbol_(symbol), pixelSize_(pixelSize), tint_(tint) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(HomePalette::withOpacity(tint_, 0.2));
    painter.drawEllipse(QRectF(rect()));
    HomeSymbol::paint(painter, rect(), symbol_, pixelSize_, tint_);
}
