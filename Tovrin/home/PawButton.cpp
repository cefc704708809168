/*
 * Draws a button as a rounded rectangle whose fill and label colours follow the soft flag, and
 * whose clickable area is that same rounded shape. The size hints come from the font metrics of
 * the title plus fixed padding. Once eliding is on, the horizontal policy lets a layout shrink the
 * button down to minimumSizeHint, and shownText then cuts the title to the width left inside the
 * padding. paintEvent combines opacity(), the fill and shownText on each paint.
 */
#include "home/PawButton.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Padding on each side of the title. sizeHint, minimumSizeHint and shownText all use it, so the
// measured text width and the button width agree.
constexpr int padX = 17;
constexpr int padY = 11;

// Shared by paintEvent and hitButton, so a press in a rounded-off corner misses the button just as
// the drawing does.
QPainterPath shapeOf(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, PawButton::radius, PawButton::radius);
    return path;
}

} // namespace

PawButton::PawButton(const QString& text, bool soft, QWidget* parent)
    : QAbstractButton(parent), soft_(soft) {
    setText(text);
    setFont(HomeFont::rounded(13, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Repaints only when the flag really changes.
void PawButton::setSoft(bool soft) {
    if (soft != soft_) {
        soft_ = soft;
        update();
    }
}

// The Preferred policy lets a layout give less than sizeHint, down to minimumSizeHint.
// updateGeometry tells the layout that the hints changed.
void PawButton::setElidesText(bool elides) {
    elides_ = elides;
    setSizePolicy(elides ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

// The title fits when its advance is at most the width minus both paddings. For example, at width
// 100 the text gets 66, so a title measuring 80 is elided to fit 66.
QString PawButton::shownText() const {
    const QFontMetrics metrics(font());
    if (!elides_ || metrics.horizontalAdvance(text()) <= width() - 2 * padX) {
        return text();
    }
    return metrics.elidedText(text(), Qt::ElideRight, width() - 2 * padX);
}

// The shortest form is the first space-separated word plus " …", so "Walk Biscuit" becomes "Walk
// …". boundedTo stops a one-word title, whose short form is wider than itself, from asking for
// more than its full size.
QSize PawButton::minimumSizeHint() const {
    if (!elides_) {
        return sizeHint();
    }
    const QFontMetrics metrics(font());
    const QString shortest = text().section(QLatin1Char(' '), 0, 0) + QStringLiteral(" …");
    return QSize(metrics.horizontalAdvance(shortest) + 2 * padX, sizeHint().height())
        .boundedTo(sizeHint());
}

// The disabled check comes first, so a disabled button that is held down is still drawn at 0.6.
double PawButton::opacity() const {
    if (!isEnabled()) {
        return 0.6;
    }
    return isDown() ? 0.75 : 1.0;
}

QSize PawButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * padX, metrics.height() + 2 * padY};
}

void PawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity is set before both the fill and the text, so it dims the whole button.
    painter.setOpacity(opacity());
    const QColor fill =
        soft_
            ? HomePalette::withOpacity(HomePalette::color(HomePalette::Color::softFill, this), 0.65)
            : HomePalette::color(HomePalette::Color::ink, this);
    painter.fillPath(shapeOf(rect()), fill);
    painter.setPen(
        HomePalette::color(soft_ ? HomePalette::Color::text : HomePalette::Color::onInk, this));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}

bool PawButton::hitButton(const QPoint& pos) const {
    return shapeOf(rect()).contains(pos);
}
