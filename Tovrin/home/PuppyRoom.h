#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class RoomPictures;

// The room behind the Home page: the day room in the light appearance and the
// night room in the dark one, the kitten's variants when `isKitten` is set. The
// picture fills the whole widget, its aspect ratio kept: the overflow is cut
// off, centred, never stretched and never banded. Without the picture the
// widget draws nothing. It takes no clicks.
class PuppyRoom : public QWidget {
    Q_OBJECT
public:
    explicit PuppyRoom(QWidget* parent = nullptr);
    // Tests give rooms of their own; by default the process-wide ones.
    PuppyRoom(RoomPictures& rooms, QWidget* parent = nullptr);

    bool isKitten() const { return m_kitten; }
    void setKitten(bool kitten);
    // The colour scheme the room is drawn in; the window sets it from the
    // appearance of the widget's subtree.
    bool isDark() const { return m_dark; }
    void setDark(bool dark);

    // The picture for the current kind and scheme, if there is one.
    std::optional<QImage> roomBackgroundImage() const;

    // The part of a picture of `pictureSize` that fills `area` when scaled to
    // fill it with its aspect ratio kept and centred.
    static QRectF fillSourceRect(QSizeF pictureSize, QSizeF area);

    // What the last paint drew: the picture's slot and the source rectangle.
    QRectF lastSourceRect() const { return m_lastSource; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pictureChanged();

    RoomPictures& m_rooms;
    bool m_kitten = false;
    bool m_dark = false;
    QRectF m_lastSource;
};
