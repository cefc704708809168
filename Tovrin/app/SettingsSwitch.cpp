/*
 * Paints a toggle switch on top of a checkable QAbstractButton, which supplies the click and
 * keyboard toggling, the checked state and the pressed state. paintEvent centres a fixed-size
 * track in the widget and draws a focus ring, the track and a shadowed knob. The knob's side and
 * shade follow isChecked and isDown.
 */
#include "app/SettingsSwitch.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The 38 by 22 track plus 4 makes a 42 by 26 hint. The focus ring extends 1.5 points plus half its
// 2-point pen beyond the track.
constexpr QSize trackSize(38, 22);
constexpr double knobInset = 2.0;

} // namespace

SettingsSwitch::SettingsSwitch(const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_offColour(QColor(0, 0, 0, 40)) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SettingsSwitch::accentColour() {
    return QColor::fromRgbF(0.0f, 0.48f, 1.0f);
}

void SettingsSwitch::setOffColour(const QColor& colour) {
    m_offColour = colour;
    update();
}

QSize SettingsSwitch::sizeHint() const {
    return trackSize + QSize(4, 4); // room for the focus ring
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(
        QPointF((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0),
        QSizeF(trackSize));
    // A radius of half the height makes both ends fully round.
    const double radius = track.height() / 2;
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    if (hasFocus()) {
        painter.setPen(QPen(accentColour(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? accentColour() : m_offColour);
    painter.drawRoundedRect(track, radius, radius);

    // The knob is 22 − 4 = 18 points. When on, it starts at the track's right edge minus 2 minus
    // 18.
    const double knob = track.height() - 2 * knobInset;
    const double x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    const QRectF knobRect(x, track.top() + knobInset, knob, knob);
    painter.setBrush(QColor(0, 0, 0, 38));
    // The shadow is the same circle moved 0.75 points down, drawn before the knob so the knob
    // covers it.
    painter.drawEllipse(knobRect.translated(0, 0.75));
    painter.setBrush(isDown() ? QColor(235, 235, 235) : QColor(Qt::white));
    painter.drawEllipse(knobRect);
}
