#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

// The room picture of a name from the folder "Rooms" of the resource folder:
// "day" is a JPEG ("day.jpg"), every other name a PNG ("<name>.png"). Nothing
// when the file is missing or cannot be read as a picture.
std::optional<QImage> roomImage(const QString& name);
std::optional<QImage> roomImage(const QString& name, const QString& resourceFolder);

// The four rooms behind the Home page, each read once, on first use, and kept
// for the life of the holder; a picture that was missing or unreadable is
// remembered as missing and never looked for again.
class RoomPictures {
public:
    using Loader = std::function<std::optional<QImage>(const QString& name)>;

    explicit RoomPictures(Loader loader);
    RoomPictures(const RoomPictures&) = delete;
    RoomPictures& operator=(const RoomPictures&) = delete;

    // The process-wide rooms, read from the application's resource folder.
    static RoomPictures& shared();

    // "day", "night", "kitten-day" or "kitten-night".
    static QString slotName(bool kitten, bool dark);
    // The room for a kind of companion and an appearance, loading its slot the
    // first time it is asked for. Safe to call from any thread.
    const std::optional<QImage>& background(bool kitten, bool dark);

private:
    struct Slot {
        std::once_flag filled;
        std::optional<QImage> picture;
    };
    Loader m_loader;
    std::array<Slot, 4> m_slots;
};
