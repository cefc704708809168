/*
 * Shows a named symbol as a fixed-size widget that lets clicks through. It paints through
 * desktop::Symbols into a square of the pixel size, centred in the widget. The static paint lets
 * other widgets draw the same glyph without making a HomeSymbol.
 */
#include "home/HomeSymbol.h"

#include "platform/desktop/Symbols.h"

#include <QPainter>

HomeSymbol::HomeSymbol(const QString& name, int pixelSize, QWidget* parent)
    : QWidget(parent), name_(name), pixelSize_(pixelSize) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HomeSymbol::setName(const QString& name) {
    if (name != name_) {
        name_ = name;
        update();
    }
}

void HomeSymbol::setColor(std::optional<QColor> color) {
    color_ = color;
    update();
}

QSize HomeSymbol::sizeHint() const {
    // Two pixels of slack around the glyph: a 66-pixel symbol asks for 68 by 68.
    return {pixelSize_ + 2, pixelSize_ + 2};
}

void HomeSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a fixed colour, the foreground role is read at each paint, so the symbol follows a
    // change of scheme.
    paint(painter, rect(), name_, pixelSize_, color_.value_or(palette().color(foregroundRole())));
}

bool HomeSymbol::exists(const QString& name) {
    return desktop::Symbols::find(name) != nullptr;
}

void HomeSymbol::paint(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize,
                       const QColor& color) {
    QRectF square(0, 0, pixelSize, pixelSize);
    // The square keeps the requested size even when the rectangle is smaller, so the glyph can
    // spill past it rather than shrink.
    square.moveCenter(rect.center());
    desktop::Symbols::paint(painter, square, name, color);
}
