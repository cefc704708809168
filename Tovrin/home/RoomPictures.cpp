#include "home/RoomPictures.h"

#include "scene/FrameSources.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

std::optional<QImage> roomImage(const QString& name, const QString& resourceFolder) {
    const bool jpeg = name == QLatin1String("day");
    const QString file = name + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    const QString path = QDir(resourceFolder).filePath(QStringLiteral("Rooms/") + file);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QImageReader reader(path, jpeg ? "jpg" : "png");
    QImage picture = reader.read();
    if (picture.isNull()) {
        return std::nullopt;
    }
    picture.setDevicePixelRatio(1.0);
    return picture;
}

std::optional<QImage> roomImage(const QString& name) {
    return roomImage(name, FrameSources::resourceFolder());
}

RoomPictures::RoomPictures(Loader loader) : m_loader(std::move(loader)) {}

RoomPictures& RoomPictures::shared() {
    static RoomPictures rooms([](const QString& name) { return roomImage(name); });
    return rooms;
}

QString RoomPictures::slotName(bool kitten, bool dark) {
    if (kitten) {
        return dark ? QStringLiteral("kitten-night") : QStringLiteral("kitten-day");
    }
    return dark ? QStringLiteral("night") : QStringLiteral("day");
}

const std::optional<QImage>& RoomPictures::background(bool kitten, bool dark) {
    Slot& slot = m_slots[std::size_t((kitten ? 2 : 0) + (dark ? 1 : 0))];
    std::call_once(slot.filled, [&] {
        if (m_loader) {
            slot.picture = m_loader(slotName(kitten, dark));
        }
    });
    return slot.picture;
}
