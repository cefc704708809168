/*
 * Lets QIcon draw a named symbol: each pixmap request paints the symbol anew on a transparent
 * pixmap of the asked size, and clone() copies the name, colour and rendering, so a copied icon
 * draws alike.
 */
#include "platform/desktop/SymbolIconEngine.h"

#include <QPainter>

namespace desktop {

SymbolIconEngine::SymbolIconEngine(QString name, QColor colour, Symbols::Rendering rendering)
    : m_name(std::move(name)), m_colour(colour), m_rendering(rendering) {}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    // save() and restore() keep the halved opacity from reaching whatever the caller paints next.
    painter->save();
    if (mode == QIcon::Disabled) {
        painter->setOpacity(painter->opacity() * 0.5);
    }
    Symbols::paint(*painter, rect, m_name, m_colour, m_rendering);
    painter->restore();
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

// QIcon asks for `size` in device pixels, at `scale` device pixels a point.
QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                       qreal scale) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    // For 48×48 device pixels at scale 2, the pixmap is 48 pixels wide and the symbol is drawn
    // into a 24×24 logical rectangle.
    paint(&painter, QRect(0, 0, int(size.width() / scale), int(size.height() / scale)), mode,
          state);
    return pixmap;
}

QIconEngine* SymbolIconEngine::clone() const {
    return new SymbolIconEngine(m_name, m_colour, m_rendering);
}

QString SymbolIconEngine::key() const {
    return QStringLiteral("tovrin-symbol");
}

// A name missing from the table gives a null icon.
bool SymbolIconEngine::isNull() {
    return Symbols::find(m_name) == nullptr;
}

} // namespace desktop
