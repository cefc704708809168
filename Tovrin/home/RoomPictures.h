#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The room picture of a name from the folder "Rooms" of the resource folder:
// "day" is a JPEG ("day.jpg"), every other name a PNG ("<name>.png"). Nothing
// when the file is missing or cannot be read as a picture.
std::optional<QImage> roomImage(const QString& name);
std::optional<QImage> roomImage(const QString& name, const QString& resourceFolder);

// The four rooms behind the Home page, each read once, on first use, and kept
// for the life of the holder; a picture that was missing or unreadable is
// remembered as missing and never looked for again.
//
// A room is shown cut and scaled to the window's pixels; that costs far more
// than drawing it, so the fitted pictures of the last few sizes are kept for
// every window, and the room of the other appearance can be made ahead, on a
// background thread that only runs when the processor is otherwise idle, so
// a light/dark switch finds it ready.
class RoomPictures {
public:
    using Loader = std::function<std::optional<QImage>(const QString& name)>;

    explicit RoomPictures(Loader loader);
    ~RoomPictures();
    RoomPictures(const RoomPictures&) = delete;
    RoomPictures& operator=(const RoomPictures&) = delete;

    // The process-wide rooms, read from the application's resource folder;
    // they make the other appearance's room ahead.
    static RoomPictures& shared();

    // "day", "night", "kitten-day" or "kitten-night".
    static QString slotName(bool kitten, bool dark);
    // The room for a kind of companion and an appearance, loading its slot the
    // first time it is asked for. Safe to call from any thread.
    const std::optional<QImage>& background(bool kitten, bool dark);

    // The part of a picture of `pictureSize` that fills `area` when scaled to
    // fill it with its aspect ratio kept and centred.
    static QRectF fillSourceRect(QSizeF pictureSize, QSizeF area);
    // `picture` cut to fillSourceRect() and scaled, smoothly, to `pixels`.
    static QImage fit(const QImage& picture, QSize pixels);
    // The room for a kind and an appearance fitted to `pixels` (null without
    // the picture), made once per size and kept for the last few sizes asked.
    // Safe to call from any thread.
    QImage fitted(bool kitten, bool dark, QSize pixels);
    static constexpr int keptFits = 4;

    // Whether prepare() makes pictures ahead (off by default: the loader is
    // then called from another thread).
    void setPreparesAhead(bool ahead) { m_preparesAhead = ahead; }
    // Makes fitted(kitten, dark, pixels) on the background thread unless it
    // is kept already or being made.
    void prepare(bool kitten, bool dark, QSize pixels);
    // Waits for the pictures being made ahead (tests).
    void waitForPrepared();

private:
    struct Slot {
        std::once_flag filled;
        std::atomic<bool> ready{false};
        std::optional<QImage> picture;
    };
    struct Fit {
        int slot;
        QSize pixels;
        QImage picture;
        quint64 used;
    };
    static int slotIndex(bool kitten, bool dark) { return (kitten ? 2 : 0) + (dark ? 1 : 0); }
    const std::optional<QImage>& fill(int slot, std::optional<QImage> picture);
    const QImage* keptFit(int slot, QSize pixels);

    Loader m_loader;
    std::array<Slot, 4> m_slots;
    std::mutex m_fitsLock;
    std::vector<Fit> m_fits;
    quint64 m_uses = 0;
    std::vector<std::pair<int, QSize>> m_preparing;
    bool m_preparesAhead = false;
    // Last: it is destroyed, waiting for its work, before what the work uses.
    QThreadPool m_ahead;
};
