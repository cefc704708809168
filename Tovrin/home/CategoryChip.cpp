/*
 * Paints a selectable capsule button with its title centred, sized to the title plus fixed
 * padding. Selection lives only in selected_, which only setSelected changes, so callers decide
 * it. setSelected repaints on a change only.
 */
#include "home/CategoryChip.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padX = 16;
constexpr int padY = 10;

} // namespace

CategoryChip::CategoryChip(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setObjectName(QStringLiteral("chip-") + title);
    setFont(HomeFont::system(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CategoryChip::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        update();
    }
}

QSize CategoryChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // For example, a title 60 wide with a line height of 15 gives 92 by 35.
    return {metrics.horizontalAdvance(text()) + 2 * padX, metrics.height() + 2 * padY};
}

void CategoryChip::paintEvent(QPaintEvent*) {
    using Color = HomePalette::Color;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    // Colours are looked up at each paint against the widget, so palette changes show on the next
    // repaint without any extra call.
    painter.fillPath(capsule, HomePalette::color(selected_ ? Color::ink : Color::cardFill, this));
    painter.setPen(selected_
                       ? HomePalette::color(Color::onInk, this)
                       : HomePalette::withOpacity(HomePalette::color(Color::text, this), 0.7));
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}
