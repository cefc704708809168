#pragma once

#include "platform/desktop/Symbols.h"

#include <QIconEngine>

namespace desktop {

// Draws a symbol afresh at whatever size and pixel ratio an icon is asked
// for, so buttons and menus show it sharp. Disabled icons are drawn at half
// opacity.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor colour, Symbols::Rendering rendering);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QString m_name;
    QColor m_colour;
    Symbols::Rendering m_rendering;
};

} // namespace desktop
