#include "home/WeatherIcon.h"

#include <QLinearGradient>
#include <QPainter>

WeatherIcon::WeatherIcon(QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

void WeatherIcon::setCondition(const QString& symbol, const QColor& tint, const QString& title) {
    m_symbol = symbol;
    m_tint = tint;
    setAccessibleName(title);
    update();
}

void WeatherIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, 0.5, side - 1, side - 1);
    QLinearGradient shade(circle.topLeft(), circle.bottomRight());
    QColor from = m_tint;
    from.setAlphaF(0.3f);
    QColor to = m_tint;
    to.setAlphaF(0.08f);
    shade.setColorAt(0, from);
    shade.setColorAt(1, to);
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.setBrush(shade);
    painter.drawEllipse(circle);
}
