#include "home/CozyActionButton.h"

#include "home/CachedShadowEffect.h"
#include "home/HomeFont.h"
#include "home/HomeMaterial.h"
#include "home/HomePalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padX = 18;
constexpr int padY = 12;

QPainterPath shapeOf(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, CozyActionButton::radius, CozyActionButton::radius);
    return path;
}

} // namespace

CozyActionButton::CozyActionButton(const QString& text, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), color_(color) {
    setText(text);
    setFont(HomeFont::system(13, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setGraphicsEffect(
        new CachedShadowEffect(HomePalette::withOpacity(color, 0.18), 16, QPointF(0, 3), this));
}

QSize CozyActionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * padX, metrics.height() + 2 * padY};
}

void CozyActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = shapeOf(rect());
    HomeMaterial::paint(painter, this, shape, HomeMaterial::Kind::thick);
    painter.fillPath(shape, HomePalette::withOpacity(color_, isDown() ? 0.75 : 0.92));
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

bool CozyActionButton::hitButton(const QPoint& pos) const {
    return shapeOf(rect()).contains(pos);
}
