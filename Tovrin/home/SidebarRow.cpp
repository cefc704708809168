/*
 * A sidebar button for one page that paints itself: a translucent white rounded highlight when
 * current, a fainter one while pressed, then the page's symbol and title in white. hitButton()
 * limits clicks to the same rounded shape, so the corners outside radius 14 take no clicks.
 */
#include "home/SidebarRow.h"

#include "home/HomeFont.h"
#include "home/HomeSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padding = 13;
constexpr double radius = 14;

QPainterPath shapeOf(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

SidebarRow::SidebarRow(HomePage page, QWidget* parent) : QAbstractButton(parent), page_(page) {
    setText(page.rawValue());
    setObjectName(QStringLiteral("sidebar-") + page.rawValue());
    setAccessibleName(page.rawValue());
    setFont(HomeFont::rounded(15, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarRow::setCurrent(bool current) {
    // Only a real change resets the font weight and repaints, so calling it again with the same
    // value does nothing.
    if (current != current_) {
        current_ = current;
        setFont(HomeFont::rounded(15, current ? QFont::DemiBold : QFont::Medium));
        update();
    }
}

QColor SidebarRow::foreground() const {
    return QColor::fromRgbF(1, 1, 1, current_ ? 1.0f : 0.85f);
}

QSize SidebarRow::sizeHint() const {
    const QFontMetrics metrics(font());
    // Width is fixed at 176; height is the taller of the font's line and the 24 symbol box plus 13
    // above and below, e.g. a 20-high line gives 24 + 26 = 50.
    return {176, std::max(metrics.height(), 24) + 2 * padding};
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (current_) {
        painter.fillPath(shapeOf(rect()), QColor::fromRgbF(1, 1, 1, 0.14f));
    } else if (isDown()) {
        painter.fillPath(shapeOf(rect()), QColor::fromRgbF(1, 1, 1, 0.07f));
    }
    const QRectF inner = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    HomeSymbol::paint(painter, QRectF(inner.left(), inner.top(), 24, inner.height()), page_.icon(),
                      19, foreground());
    painter.setPen(foreground());
    painter.setFont(font());
    // The title starts after the 24-wide symbol box and a 12 gap, 36 from the inner left edge.
    painter.drawText(inner.adjusted(24 + 12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

bool SidebarRow::hitButton(const QPoint& pos) const {
    return shapeOf(rect()).contains(pos);
}
