/*
 * Paints a capsule progress bar: a faint track in the text colour and, over it, a rounded part in
 * the tint whose width follows the value out of 100.
 */
#include "home/NeedBar.h"

#include "home/HomePalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

NeedBar::NeedBar(const QColor& tint, QWidget* parent) : QWidget(parent), tint_(tint) {
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NeedBar::setValue(double value) {
    // Values outside 0 to 100 are pinned to the ends; an unchanged value skips the repaint.
    value = std::clamp(value, 0.0, 100.0);
    if (value != value_) {
        value_ = value;
        update();
    }
}

void NeedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    const double r = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, r, r);
    painter.fillPath(trackPath, HomePalette::withOpacity(
                                    HomePalette::color(HomePalette::Color::text, this), 0.18));
    if (value_ > 0) {
        QRectF done = track;
        // Any value above 0 is drawn at least as wide as the bar is high: at 120 by 6, a value of
        // 2 would be 2.4 wide but is drawn 6 wide.
        done.setWidth(std::max(track.height(), track.width() * value_ / 100.0));
        QPainterPath donePath;
        donePath.addRoundedRect(done, r, r);
        painter.fillPath(donePath, tint_);
    }
}
