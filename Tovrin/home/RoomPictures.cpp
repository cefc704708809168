#include "home/RoomPictures.h"

#include "platform/desktop/LargeImage.h"
#include "scene/FrameSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

std::optional<QImage> roomImage(const QString& name, const QString& resourceFolder) {
    const bool jpeg = name == QLatin1String("day");
    const QString file = name + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
    const QString path = QDir(resourceFolder).filePath(QStringLiteral("Rooms/") + file);
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QImageReader reader(path, jpeg ? "jpg" : "png");
    // Decoded straight into memory that is cheap to fill (the reader uses a
    // picture of the right size and format as it is).
    QImage picture = desktop::LargeImage::allocate(reader.size(), reader.imageFormat());
    if (!reader.read(&picture) || picture.isNull()) {
        return std::nullopt;
    }
    picture.setDevicePixelRatio(1.0);
    return picture;
}

std::optional<QImage> roomImage(const QString& name) {
    return roomImage(name, FrameSources::resourceFolder());
}

namespace {

// `area` of a 32-bit picture at half its size, each pixel the rounded mean of
// the four it covers: the exact area average a smooth scale by one half
// makes, at a small part of its cost.
QImage halved(const QImage& picture, QRect area) {
    QImage half = desktop::LargeImage::allocate(area.size() / 2, picture.format());
    for (int y = 0; y < half.height(); ++y) {
        const auto* top =
            reinterpret_cast<const quint32*>(picture.constScanLine(area.y() + 2 * y)) + area.x();
        const auto* bottom =
            reinterpret_cast<const quint32*>(picture.constScanLine(area.y() + 2 * y + 1)) +
            area.x();
        auto* out = reinterpret_cast<quint32*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const quint32 a = top[2 * x], b = top[2 * x + 1];
            const quint32 c = bottom[2 * x], d = bottom[2 * x + 1];
            // Two channels at a time: each sum of four bytes fits in ten bits.
            const quint32 evens = (a & 0x00ff00ff) + (b & 0x00ff00ff) + (c & 0x00ff00ff) +
                                  (d & 0x00ff00ff) + 0x00020002;
            const quint32 odds = ((a >> 8) & 0x00ff00ff) + ((b >> 8) & 0x00ff00ff) +
                                 ((c >> 8) & 0x00ff00ff) + ((d >> 8) & 0x00ff00ff) + 0x00020002;
            out[x] = ((evens >> 2) & 0x00ff00ff) | (((odds >> 2) & 0x00ff00ff) << 8);
        }
    }
    return half;
}

} // namespace

RoomPictures::RoomPictures(Loader loader) : m_loader(std::move(loader)) {
    // One picture at a time, and only while nothing else wants the processor.
    m_ahead.setMaxThreadCount(1);
    m_ahead.setThreadPriority(QThread::IdlePriority);
    m_ahead.setExpiryTimeout(2000);
}

RoomPictures::~RoomPictures() {
    m_ahead.clear();
    m_ahead.waitForDone();
}

RoomPictures& RoomPictures::shared() {
    static RoomPictures rooms([](const QString& name) { return roomImage(name); });
    static const bool ahead = [] {
        rooms.setPreparesAhead(true);
        // A room being prepared may be inside Qt's image scaling, which uses
        // a thread pool that goes with the application object: finish before
        // it does, not at exit, when that pool is gone.
        qAddPostRoutine([] {
            rooms.m_ahead.clear();
            rooms.m_ahead.waitForDone();
        });
        return true;
    }();
    (void)ahead;
    return rooms;
}

QString RoomPictures::slotName(bool kitten, bool dark) {
    if (kitten) {
        return dark ? QStringLiteral("kitten-night") : QStringLiteral("kitten-day");
    }
    return dark ? QStringLiteral("night") : QStringLiteral("day");
}

const std::optional<QImage>& RoomPictures::fill(int index, std::optional<QImage> picture) {
    Slot& slot = m_slots[std::size_t(index)];
    std::call_once(slot.filled, [&] {
        slot.picture = std::move(picture);
        slot.ready.store(true, std::memory_order_release);
    });
    return slot.picture;
}

const std::optional<QImage>& RoomPictures::background(bool kitten, bool dark) {
    const int index = slotIndex(kitten, dark);
    Slot& slot = m_slots[std::size_t(index)];
    std::call_once(slot.filled, [&] {
        if (m_loader) {
            slot.picture = m_loader(slotName(kitten, dark));
        }
        slot.ready.store(true, std::memory_order_release);
    });
    return slot.picture;
}

QRectF RoomPictures::fillSourceRect(QSizeF picture, QSizeF area) {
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

QImage RoomPictures::fit(const QImage& picture, QSize pixels) {
    if (picture.isNull() || pixels.isEmpty()) {
        return {};
    }
    QRect cut =
        fillSourceRect(QSizeF(picture.size()), QSizeF(pixels)).toAlignedRect() & picture.rect();
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 &&
        source.format() != QImage::Format_ARGB32_Premultiplied) {
        source = source.convertToFormat(
            source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    // Halve while the picture is at least twice as large (the rooms are drawn
    // at twice the window's usual size), then scale the rest of the way.
    while (cut.width() >= 2 * pixels.width() && cut.height() >= 2 * pixels.height()) {
        source = halved(source, cut);
        cut = source.rect();
    }
    if (cut.size() == pixels) {
        return cut == source.rect() ? source : source.copy(cut);
    }
    return source.copy(cut).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage* RoomPictures::keptFit(int slot, QSize pixels) {
    for (Fit& fit : m_fits) {
        if (fit.slot == slot && fit.pixels == pixels) {
            fit.used = ++m_uses;
            return &fit.picture;
        }
    }
    return nullptr;
}

QImage RoomPictures::fitted(bool kitten, bool dark, QSize pixels) {
    const int slot = slotIndex(kitten, dark);
    {
        std::lock_guard lock(m_fitsLock);
        if (const QImage* kept = keptFit(slot, pixels)) {
            return *kept;
        }
    }
    const std::optional<QImage>& picture = background(kitten, dark);
    if (!picture) {
        return {};
    }
    QImage made = fit(*picture, pixels);
    std::lock_guard lock(m_fitsLock);
    if (const QImage* kept = keptFit(slot, pixels)) {
        return *kept; // made meanwhile on the other thread
    }
    if (m_fits.size() >= std::size_t(keptFits)) {
        m_fits.erase(std::min_element(m_fits.begin(), m_fits.end(),
                                      [](const Fit& a, const Fit& b) { return a.used < b.used; }));
    }
    m_fits.push_back(Fit{slot, pixels, made, ++m_uses});
    return made;
}

void RoomPictures::prepare(bool kitten, bool dark, QSize pixels) {
    if (!m_preparesAhead || pixels.isEmpty()) {
        return;
    }
    const int slot = slotIndex(kitten, dark);
    {
        std::lock_guard lock(m_fitsLock);
        const std::pair<int, QSize> job(slot, pixels);
        if (keptFit(slot, pixels) ||
            std::find(m_preparing.begin(), m_preparing.end(), job) != m_preparing.end()) {
            return;
        }
        m_preparing.push_back(job);
    }
    m_ahead.start([this, kitten, dark, slot, pixels] {
        // Read outside the slot's once: the window, should it need the room
        // before this idle thread is done, reads it itself instead of waiting.
        Slot& s = m_slots[std::size_t(slot)];
        if (!s.ready.load(std::memory_order_acquire) && m_loader) {
            fill(slot, m_loader(slotName(kitten, dark)));
        }
        fitted(kitten, dark, pixels);
        std::lock_guard lock(m_fitsLock);
        m_preparing.erase(
            std::find(m_preparing.begin(), m_preparing.end(), std::pair<int, QSize>(slot, pixels)));
    });
}

void RoomPictures::waitForPrepared() {
    m_ahead.waitForDone();
}
