/*
 * Draws the weather icon as a gradient circle with a faint white outline, overlaid by a cached
 * picture of the symbol above a blurred, tinted shadow. setCondition stores the symbol and tint
 * and requests a repaint. paintEvent then asks symbolPicture for the picture. That picture is
 * rebuilt only when the symbol, tint, text colour or device pixel ratio changes.
 */
#include "home/WeatherIcon.h"

#include "home/HomePalette.h"
#include "home/ImageBlur.h"

#include "platform/desktop/Symbols.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

const QImage& WeatherIcon::symbolPicture(const QColor& foreground, qreal dpr) {
    const QString key =
        QStringLiteral("%1|%2|%3|%4")
            .arg(m_symbol, m_tint.name(QColor::HexArgb), foreground.name(QColor::HexArgb))
            .arg(dpr);
    // The key joins every input of the picture, so a hit returns the cached image without
    // painting.
    if (key == m_pictureKey) {
        return m_picture;
    }
    // The image covers the whole widget in device pixels: at a ratio of 1.5 that is ceil(62 * 1.5)
    // = 93 pixels square.
    const int pixels = int(std::ceil(side * dpr));
    // The symbol box is centred, (62 - 33) / 2 = 14.5 points in from the top left.
    const QRectF box((side - symbolSize) / 2.0, (side - symbolSize) / 2.0, symbolSize, symbolSize);
    QImage glyph(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        desktop::Symbols::paint(p, box, m_symbol, foreground,
                                desktop::Symbols::Rendering::multicolour);
    }
    // The shadow: the symbol's shape in the tint at 0.35, softened and
    // dropped 3 points.
    QImage shadow = glyph;
    {
        QPainter p(&shadow);
        // SourceIn keeps only the glyph's alpha and replaces its colours with the tint.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), HomePalette::withOpacity(m_tint, 0.35));
    }
    // The blur radius scales with the pixel ratio, for example 2.5 * 2 = 5 at ratio 2, but is
    // never below 1.
    shadow = ImageBlur::boxBlur(shadow, std::max(1, int(std::lround(2.5 * dpr))), 3);
    m_picture = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    {
        QPainter p(&m_picture);
        p.drawImage(QPointF(0, std::round(3 * dpr)), shadow);
        p.drawImage(QPointF(0, 0), glyph);
    }
    // With the ratio set, drawing at (0, 0) lays the picture over the 62-point widget at its
    // logical size.
    m_picture.setDevicePixelRatio(dpr);
    m_pictureKey = key;
    return m_picture;
}

void WeatherIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, 0.5, side - 1, side - 1);
    QLinearGradient shade(circle.topLeft(), circle.bottomRight());
    shade.setColorAt(0, HomePalette::withOpacity(m_tint, 0.3));
    shade.setColorAt(1, HomePalette::withOpacity(m_tint, 0.08));
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.setBrush(shade);
    painter.drawEllipse(circle);
    painter.drawImage(QPointF(0, 0),
                      symbolPicture(palette().color(QPalette::WindowText), devicePixelRatioF()));
}
