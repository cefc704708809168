#include "home/CachedShadowEffect.h"

#include <QPainter>
#include <QPixmap>

CachedShadowEffect::CachedShadowEffect(const QColor& color, double blurRadius, QPointF offset,
                                       QObject* parent)
    : QGraphicsDropShadowEffect(parent) {
    setColor(color);
    setBlurRadius(blurRadius);
    setOffset(offset);
    // A change of colour, radius or offset makes the shadow anew.
    const auto forget = [this] { m_source = QImage(); };
    connect(this, &QGraphicsDropShadowEffect::colorChanged, this, forget);
    connect(this, &QGraphicsDropShadowEffect::blurRadiusChanged, this, forget);
    connect(this, &QGraphicsDropShadowEffect::offsetChanged, this, forget);
}

void CachedShadowEffect::draw(QPainter* painter) {
    // The same source picture the stock effect draws from: device pixels,
    // padded to the shadow's extent.
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
    if (source.isNull()) {
        return;
    }
    const QImage sourceImage = source.toImage();
    if (offset != m_sourceOffset || sourceImage != m_source) {
        // The stock effect, drawn once into a picture of the padded source's
        // extent: it draws in device coordinates, so the view is moved to put
        // the source's corner at the picture's origin.
        QImage shadowed(sourceImage.size(), QImage::Format_ARGB32_Premultiplied);
        shadowed.fill(Qt::transparent);
        {
            QPainter onPicture(&shadowed);
            onPicture.setViewport(-offset.x(), -offset.y(), shadowed.width(), shadowed.height());
            onPicture.setWindow(0, 0, shadowed.width(), shadowed.height());
            QGraphicsDropShadowEffect::draw(&onPicture);
        }
        m_shadowed = std::move(shadowed);
        m_source = sourceImage;
        m_sourceOffset = offset;
        ++m_made;
    }
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, m_shadowed);
    painter->setWorldTransform(restore);
}
