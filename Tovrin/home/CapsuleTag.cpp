/*
 * Draws short text centred on a capsule of the given fill and sizes itself to that text. The
 * constructor fixes font and size policy. setText keeps the accessible name in step and asks for a
 * new layout, because the size hint follows the text. The fill is resolved against the widget at
 * every paint.
 */
#include "home/CapsuleTag.h"

#include "home/HomeFont.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padX = 10;
constexpr int padY = 6;

} // namespace

CapsuleTag::CapsuleTag(const QString& text, HomeFill fill, QWidget* parent)
    : QWidget(parent), text_(text), fill_(std::move(fill)) {
    setFont(HomeFont::system(11, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

// Setting the same text returns early, so it causes no relayout or repaint.
void CapsuleTag::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
}

QSize CapsuleTag::sizeHint() const {
    const QFontMetrics metrics(font());
    // For example, text 40 wide with a line height of 14 gives a hint of 60 by 26.
    return {metrics.horizontalAdvance(text_) + 2 * padX, metrics.height() + 2 * padY};
}

void CapsuleTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath capsule;
    // A radius of half the height turns both ends into full semicircles.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill_.resolve(this));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text_);
}
