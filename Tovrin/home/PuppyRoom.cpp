#include "home/PuppyRoom.h"

#include "home/RoomPictures.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

PuppyRoom::PuppyRoom(QWidget* parent) : PuppyRoom(RoomPictures::shared(), parent) {}

PuppyRoom::PuppyRoom(RoomPictures& rooms, QWidget* parent) : QWidget(parent), m_rooms(rooms) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    pictureChanged();
}

void PuppyRoom::setKitten(bool kitten) {
    if (kitten != m_kitten) {
        m_kitten = kitten;
        pictureChanged();
    }
}

void PuppyRoom::setDark(bool dark) {
    if (dark != m_dark) {
        m_dark = dark;
        pictureChanged();
    }
}

void PuppyRoom::pictureChanged() {
    setAccessibleName(m_dark ? tr("Cozy pet room at night") : tr("Cozy pet room in morning light"));
    update();
}

std::optional<QImage> PuppyRoom::roomBackgroundImage() const {
    return m_rooms.background(m_kitten, m_dark);
}

QRectF PuppyRoom::fillSourceRect(QSizeF picture, QSizeF area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return {};
    }
    // Scale to fill: the larger of the two ratios, so one side fits exactly
    // and the other overflows; the visible part is centred.
    const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    return QRectF(
        QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
        shown);
}

void PuppyRoom::paintEvent(QPaintEvent* event) {
    const std::optional<QImage>& picture = m_rooms.background(m_kitten, m_dark);
    if (!picture || width() <= 0 || height() <= 0) {
        m_lastSource = QRectF();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    const QRectF source = fillSourceRect(QSizeF(picture->size()), QSizeF(pixels));
    m_lastSource = source;
    // Scaling a room with high quality is slow: keep the result for this size.
    if (m_scaled.isNull() || m_scaledKey != picture->cacheKey() || m_scaledPixels != pixels) {
        const QRect cut = source.toAlignedRect() & picture->rect();
        m_scaled =
            picture->copy(cut).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaled.setDevicePixelRatio(dpr);
        m_scaledKey = picture->cacheKey();
        m_scaledPixels = pixels;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), m_scaled);
}
