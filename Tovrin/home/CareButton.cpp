/*
 * Paints a fixed-height tile button: the regular material in a rounded shape, a white outline,
 * then a symbol over its title, centred as one block. hitButton uses the same radius-34 shape as
 * the material, so presses in the corners outside it do not count. rounded() clamps the radius to
 * half the rectangle's smaller side. On a tile at least 68 wide the radii stay as given; a
 * narrower tile becomes a capsule.
 */
#include "home/CareButton.h"

#include "home/HomeFont.h"
#include "home/HomeMaterial.h"
#include "home/HomeSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

CareButton::CareButton(const QString& symbol, const QString& title, const QColor& tint,
                       QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), tint_(tint) {
    setText(title);
    setObjectName(QStringLiteral("care-") + title);
    setFont(HomeFont::system(11, QFont::Medium));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void CareButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disabled state dims to 0.5 and wins over the pressed state, which dims to 0.75.
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    } else if (isDown()) {
        painter.setOpacity(0.75);
    }
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    HomeMaterial::paint(painter, this, rounded(bounds, 34), HomeMaterial::Kind::regular);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 1.0));
    painter.drawPath(rounded(bounds, 30));

    // Symbol and title, 10 apart, centred together.
    const QFontMetricsF metrics(font());
    const double symbolHeight = 30;
    const double total = symbolHeight + 10 + metrics.height();
    // Uses the constant 92, not the current height. For example, with a line height of 14 the
    // block is 54, top is 19, the symbol spans 19 to 49 and the title starts at 59.
    const double top = (height - total) / 2;
    HomeSymbol::paint(painter, QRectF(0, top, width(), symbolHeight), symbol_, 26, tint_);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, top + symbolHeight + 10, width(), metrics.height()), Qt::AlignCenter,
                     text());
}

bool CareButton::hitButton(const QPoint& pos) const {
    return rounded(rect(), 34).contains(pos);
}
