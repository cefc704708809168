/*
 * Paints the room picture chosen by the kitten and dark flags, cropped to fill the widget at
 * device-pixel size, through a RoomPictures store that loads, fits and keeps the pictures. A
 * setter that changes a flag renames the widget for accessibility and repaints it. Every paint
 * also asks the store to prepare the other scheme's picture at the same size.
 */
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
    // Gives the widget its accessible name for the starting flags.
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
    return RoomPictures::fillSourceRect(picture, area);
}

void PuppyRoom::paintEvent(QPaintEvent* event) {
    const std::optional<QImage>& picture = m_rooms.background(m_kitten, m_dark);
    // With no picture or an empty widget, nothing is drawn and lastSourceRect() becomes a null
    // rectangle.
    if (!picture || width() <= 0 || height() <= 0) {
        m_lastSource = QRectF();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels, rounded up: a widget 101 wide at ratio 1.5 asks for 152 pixels,
    // which are drawn back into 101.33 logical units.
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    m_lastSource = fillSourceRect(QSizeF(picture->size()), QSizeF(pixels));
    // Fitting a room to the window is slow: the rooms keep it per size, for
    // every window, and make the other appearance's ahead for a switch.
    const QImage fitted = m_rooms.fitted(m_kitten, m_dark, pixels);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels) / dpr), fitted);
    m_rooms.prepare(m_kitten, !m_dark, pixels);
}
