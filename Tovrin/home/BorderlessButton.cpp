/*
 * Paints a text-only button whose accent colour follows the light or dark scheme. Flags set by the
 * enter and leave events choose which shade paintEvent uses.
 */
#include "home/BorderlessButton.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"

#include <QPainter>

BorderlessButton::BorderlessButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(HomeFont::system(13, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BorderlessButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Adds padding around the title: text 60 px wide with a 16 px line height gives 68 by 22.
    return {metrics.horizontalAdvance(text()) + 8, metrics.height() + 6};
}

void BorderlessButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    // Repainting at once makes the hover shade appear without waiting for another event.
    update();
    QAbstractButton::enterEvent(event);
}

void BorderlessButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void BorderlessButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = HomePalette::scheme(this) == HomePalette::Scheme::dark;
    QColor accent = dark ? QColor::fromRgbF(0.39f, 0.67f, 1.0f) : QColor::fromRgbF(0, 0.48f, 1.0f);
    // Disabled wins over pressed, and pressed wins over hovered: a pressed button draws at 60%
    // opacity even while the pointer is over it.
    if (!isEnabled()) {
        accent = HomePalette::secondary(this);
    } else if (isDown()) {
        accent.setAlphaF(0.6f);
    } else if (hovered_) {
        accent = accent.lighter(115);
    }
    painter.setPen(accent);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
