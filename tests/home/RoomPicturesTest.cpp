/*
 * Checks how room background pictures are read, cached, fitted and drawn. `roomImage` reads a
 * named picture from the `Rooms` folder of a directory. `RoomPictures` wraps a loader callback,
 * keeps one answer per room slot, and makes cropped, scaled fits that it caches by room and size.
 * It can also read the other appearance ahead of time. `PuppyRoom` takes a `RoomPictures`, reads a
 * slot only when it is needed, fills and crops its whole area with `fillSourceRect`, and lets
 * clicks pass through. The tests feed it either real files in a temporary folder or a counting
 * loader backed by an in-memory map.
 */
#include "home/RoomPictures.h"
#include "home/PuppyRoom.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

// Builds a solid-colour RGB32 picture, so tests can tell which file or slot was used by sampling
// one pixel.
QImage plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Owns a temporary directory with a `Rooms` subfolder and writes test files there, which is where
// `roomImage` looks when given this directory.
class RoomFolder {
public:
    // Without `Rooms`, every later save in it would fail.
    RoomFolder() { QDir(dir.path()).mkpath("Rooms"); }
    QString path() const { return dir.path(); }
    void write(const QString& file, const QImage& image) const {
        // A fatal assertion inside this void helper only returns from the helper; the calling test
        // goes on.
        ASSERT_TRUE(image.save(dir.filePath("Rooms/" + file)));
    }
    // Writes raw bytes, so tests can put files that are not valid pictures where a room picture is
    // expected.
    void writeBytes(const QString& file, const QByteArray& bytes) const {
        QFile out(dir.filePath("Rooms/" + file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private:
    QTemporaryDir dir;
};

// Rooms whose loader counts its calls per name.
struct CountingRooms {
    // Counts loader calls per name; tests use it to prove that a slot is read once and that a
    // missing one is not read again.
    std::map<QString, int> loads;
    // The loader's answers: a name that is absent here makes the loader return `nullopt`.
    std::map<QString, QImage> pictures;
    // Declared after both maps, so they are constructed before the loader can run and destroyed
    // after `rooms`.
    RoomPictures rooms{[this](const QString& name) -> std::optional<QImage> {
        ++loads[name];
        const auto it = pictures.find(name);
        return it == pictures.end() ? std::nullopt : std::optional<QImage>(it->second);
    }};
};

} // namespace

// Day is read from `day.jpg`, so the yellow JPEG wins over the blue PNG. Night is read from the
// 4×3 `night.png`, not the 9×9 JPEG. Names are case-sensitive, so `Day` finds nothing, and an
// absent `kitten-night` gives `nullopt`.
TEST(RoomPicturesTest, DayIsAJpegAndEveryOtherRoomAPng) {
    RoomFolder folder;
    folder.write("day.jpg", plain({8, 6}, Qt::yellow));
    folder.write("day.png", plain({8, 6}, Qt::blue));
    folder.write("night.png", plain({4, 3}, Qt::darkBlue));
    folder.write("night.jpg", plain({9, 9}, Qt::red));
    folder.write("kitten-day.png", plain({5, 5}, Qt::magenta));

    const std::optional<QImage> day = roomImage("day", folder.path());
    ASSERT_TRUE(day);
    // Pixel (4, 3) is the centre of the 8×6 picture. Bounds are used rather than an exact colour
    // because JPEG compression shifts it slightly.
    EXPECT_GT(qRed(day->pixel(4, 3)), 200);
    EXPECT_LT(qBlue(day->pixel(4, 3)), 60);
    ASSERT_TRUE(roomImage("night", folder.path()));
    EXPECT_EQ(roomImage("night", folder.path())->size(), QSize(4, 3));
    EXPECT_EQ(roomImage("kitten-day", folder.path())->size(), QSize(5, 5));
    EXPECT_FALSE(roomImage("kitten-night", folder.path()));
    EXPECT_FALSE(roomImage("Day", folder.path()));
}

// Garbage bytes and an empty file both give no picture rather than a null image.
TEST(RoomPicturesTest, AnUnreadableRoomIsNone) {
    RoomFolder folder;
    folder.writeBytes("night.png", "not a picture at all");
    folder.writeBytes("day.jpg", QByteArray());
    EXPECT_FALSE(roomImage("night", folder.path()));
    EXPECT_FALSE(roomImage("day", folder.path()));
}

// `slotName` maps each (kitten, dark) pair to one of four names. Three rounds over all slots still
// load each name once, including the missing `kitten-night`.
TEST(RoomPicturesTest, EachSlotIsReadOnceAndAMissingOneIsNeverRetried) {
    CountingRooms counting;
    counting.pictures["day"] = plain({4, 3}, Qt::yellow);
    counting.pictures["night"] = plain({4, 3}, Qt::darkBlue);
    counting.pictures["kitten-day"] = plain({4, 3}, Qt::magenta);
    struct Row {
        bool kitten;
        bool dark;
        const char* name;
        bool present;
    };
    const Row rows[] = {{false, false, "day", true},
                        {false, true, "night", true},
                        {true, false, "kitten-day", true},
                        {true, true, "kitten-night", false}};
    for (int round = 0; round < 3; ++round) {
        for (const Row& row : rows) {
            EXPECT_EQ(RoomPictures::slotName(row.kitten, row.dark), row.name);
            EXPECT_EQ(counting.rooms.background(row.kitten, row.dark).has_value(), row.present)
                << row.name;
        }
    }
    for (const Row& row : rows) {
        EXPECT_EQ(counting.loads[row.name], 1) << row.name;
    }
}

// Alternating dark and light four times reads each room once, and the kitten slot is never
// touched.
TEST(RoomPicturesTest, SwitchingAppearanceReadsEachRoomOnce) {
    CountingRooms counting;
    counting.pictures["day"] = plain({4, 3}, Qt::yellow);
    counting.pictures["night"] = plain({4, 3}, Qt::darkBlue);
    PuppyRoom room(counting.rooms);
    EXPECT_TRUE(counting.loads.empty()); // nothing read before it is needed
    for (int i = 0; i < 4; ++i) {
        room.setDark(i % 2 == 1);
        ASSERT_TRUE(room.roomBackgroundImage());
        EXPECT_EQ(room.roomBackgroundImage()->pixelColor(0, 0),
                  room.isDark() ? QColor(Qt::darkBlue) : QColor(Qt::yellow));
    }
    EXPECT_EQ(counting.loads["day"], 1);
    EXPECT_EQ(counting.loads["night"], 1);
    EXPECT_EQ(counting.loads.count("kitten-day"), 0u);
}

// `fillSourceRect` picks the centred part of the picture with the area's shape. For example,
// 2360×1700 into 400×800 keeps the full height 1700 and a width of 1700 × 400/800 = 850, with x =
// (2360 − 850)/2 = 755. For 1100×760 the height is 760 × 2360/1100 ≈ 1630.5, so y ≈ 34.7.
TEST(RoomPicturesTest, TheRoomFillsAndCropsNeverStretches) {
    struct Row {
        QSizeF picture;
        QSizeF area;
        QRectF source;
    };
    const Row rows[] = {
        {{2360, 1700}, {1180, 850}, {0, 0, 2360, 1700}},
        {{2360, 1700}, {2360, 1700}, {0, 0, 2360, 1700}},
        // Wider than the picture: full width, top and bottom cut evenly.
        {{2360, 1700},
         {1100, 760},
         {0, (1700 - 760 * 2360 / 1100.0) / 2, 2360, 760 * 2360 / 1100.0}},
        // Taller: full height, the sides cut evenly.
        {{2360, 1700}, {400, 800}, {(2360 - 850) / 2.0, 0, 850, 1700}},
        {{100, 100}, {300, 100}, {0, 100.0 / 3, 100, 100.0 / 3}},
    };
    for (const Row& row : rows) {
        const QRectF source = PuppyRoom::fillSourceRect(row.picture, row.area);
        EXPECT_NEAR(source.x(), row.source.x(), 1e-9) << row.area.width();
        EXPECT_NEAR(source.y(), row.source.y(), 1e-9) << row.area.width();
        EXPECT_NEAR(source.width(), row.source.width(), 1e-9) << row.area.width();
        EXPECT_NEAR(source.height(), row.source.height(), 1e-9) << row.area.width();
        // Same shape as the area: the picture is never stretched.
        EXPECT_NEAR(source.width() / source.height(), row.area.width() / row.area.height(), 1e-9);
    }
    // An empty picture gives a null rectangle.
    EXPECT_TRUE(PuppyRoom::fillSourceRect({0, 0}, {10, 10}).isNull());
}

// Only the top and bottom rows are red. A fully opaque pixel at both corners and at the centre
// means no uncovered band, and a green centre means the crop is centred.
TEST(RoomPicturesTest, TheRoomCoversEveryPixelOfAnyShape) {
    // A picture framed in red with a green middle: at any aspect ratio the
    // widget shows no band, only picture colours, and the middle in the middle.
    QImage picture = plain({236, 170}, Qt::green);
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixelColor(x, 0, Qt::red);
        picture.setPixelColor(x, picture.height() - 1, Qt::red);
    }
    CountingRooms counting;
    counting.pictures["kitten-day"] = picture;
    for (QSize size : {QSize(1100, 760), QSize(300, 600), QSize(118, 85)}) {
        PuppyRoom room(counting.rooms);
        room.setKitten(true);
        room.resize(size);
        const QImage shot = room.grab().toImage();
        ASSERT_EQ(shot.size(), size);
        for (QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1),
                         QPoint(size.width() / 2, size.height() / 2)}) {
            EXPECT_EQ(qAlpha(shot.pixel(p)), 255) << size.width();
        }
        EXPECT_GT(qGreen(shot.pixel(size.width() / 2, size.height() / 2)), 200);
    }
}

// With no pictures loaded, the kitten night slot is missing. Rendering leaves the transparent
// canvas at 0, and the widget ignores mouse events so clicks reach whatever is under it.
TEST(RoomPicturesTest, AMissingRoomDrawsNothingAndTheRoomTakesNoClicks) {
    CountingRooms counting;
    PuppyRoom room(counting.rooms);
    room.setKitten(true);
    room.setDark(true);
    room.resize(50, 40);
    EXPECT_FALSE(room.roomBackgroundImage());
    QImage canvas(50, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    room.render(&canvas);
    EXPECT_EQ(canvas.pixel(25, 20), 0u);
    EXPECT_TRUE(room.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A new room starts in the day appearance, so its first name is the morning one.
TEST(RoomPicturesTest, TheRoomIsNamedForItsTimeOfDay) {
    CountingRooms counting;
    PuppyRoom room(counting.rooms);
    EXPECT_EQ(room.accessibleName(), "Cozy pet room in morning light");
    room.setDark(true);
    EXPECT_EQ(room.accessibleName(), "Cozy pet room at night");
}

// Reads the four shipped pictures from the test resource directory. Each must exist at 2360×1700,
// the size used by the fill cases above.
TEST(RoomPicturesTest, TheDrawnRoomsAreAllThere) {
    for (const char* name : {"day", "night", "kitten-day", "kitten-night"}) {
        const std::optional<QImage> room =
            roomImage(name, QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
        ASSERT_TRUE(room) << name;
        EXPECT_EQ(room->size(), QSize(2360, 1700)) << name;
    }
}

namespace {

// A picture with detail at every scale: fitting must keep it, not only a
// flat colour.
QImage pattern(QSize size) {
    // Red ramps with x, green with y, and blue alternates in 40-pixel squares, giving both smooth
    // gradients and hard edges.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                           qRgb(x * 255 / size.width(), y * 255 / size.height(),
                                ((x / 40 + y / 40) % 2) * 255));
        }
    }
    return image;
}

// The mean and the largest difference of two pictures' channels.
std::pair<double, int> channelDifference(const QImage& a, const QImage& b) {
    // Expects `b` to be at least as large as `a`. The mean is over every channel of every pixel;
    // `worst` is the largest single difference.
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) {
                sum += d;
                worst = std::max(worst, d);
            }
        }
    }
    return {sum / (3.0 * a.width() * a.height()), worst};
}

} // namespace

// Each fit must match the crop followed by a smooth scale within a mean of 1 and a maximum of 2
// per channel, across sizes that are halves, exact, odd, taller and larger than the picture.
TEST(RoomPicturesTest, AFitIsTheCroppedSmoothScaleOfTheRoom) {
    // Against the plain way, cutting the fill rectangle and scaling it
    // smoothly: the fast halving rounds a step apart at most.
    const QImage picture = pattern({472, 340});
    for (QSize pixels : {QSize(236, 170), QSize(472, 340), QSize(220, 152), QSize(100, 200),
                         QSize(118, 85), QSize(600, 400)}) {
        const QImage fitted = RoomPictures::fit(picture, pixels);
        ASSERT_EQ(fitted.size(), pixels);
        // `toAlignedRect` rounds out to whole pixels; the intersection keeps the copy inside the
        // picture.
        const QRect cut =
            RoomPictures::fillSourceRect(QSizeF(picture.size()), QSizeF(pixels)).toAlignedRect() &
            picture.rect();
        const QImage plain =
            picture.copy(cut).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto [mean, worst] = channelDifference(fitted, plain);
        EXPECT_LT(mean, 1.0) << pixels.width();
        EXPECT_LE(worst, 2) << pixels.width();
    }
    // Exactly half: each pixel is the mean of the four it covers.
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, qRgb(0, 0, 0));
    quad.setPixel(1, 0, qRgb(255, 10, 1));
    quad.setPixel(0, 1, qRgb(255, 20, 2));
    quad.setPixel(1, 1, qRgb(255, 30, 3));
    // The mean of the four pixels: red (0+255+255+255)/4 = 191.25 → 191, green (0+10+20+30)/4 =
    // 15, blue (0+1+2+3)/4 = 1.5 → 2.
    EXPECT_EQ(RoomPictures::fit(quad, {1, 1}).pixel(0, 0), qRgb(191, 15, 2));
    // A null picture or a zero dimension gives a null result.
    EXPECT_TRUE(RoomPictures::fit(QImage(), {10, 10}).isNull());
    EXPECT_TRUE(RoomPictures::fit(quad, {0, 3}).isNull());
}

// Fits are cached by (kitten, dark, size). An equal `cacheKey` means the very same image data was
// handed back.
TEST(RoomPicturesTest, FitsAreKeptPerRoomAndSizeAndNeverServedStale) {
    CountingRooms counting;
    counting.pictures["day"] = plain({40, 30}, Qt::yellow);
    counting.pictures["night"] = plain({40, 30}, Qt::darkBlue);
    RoomPictures& rooms = counting.rooms;
    const QImage day = rooms.fitted(false, false, {20, 15});
    EXPECT_EQ(day.size(), QSize(20, 15));
    EXPECT_EQ(day.pixelColor(3, 3), QColor(Qt::yellow));
    // The same room and size is the same picture, not made again.
    EXPECT_EQ(rooms.fitted(false, false, {20, 15}).cacheKey(), day.cacheKey());
    // Another appearance or size is another picture.
    EXPECT_EQ(rooms.fitted(false, true, {20, 15}).pixelColor(3, 3), QColor(Qt::darkBlue));
    EXPECT_EQ(rooms.fitted(false, false, {10, 8}).size(), QSize(10, 8));
    EXPECT_TRUE(rooms.fitted(true, false, {20, 15}).isNull()); // no kitten room here
    // Only the last few sizes are kept; an evicted one is made again, right.
    for (int width = 30; width < 30 + RoomPictures::keptFits; ++width) {
        rooms.fitted(false, false, {width, 20});
    }
    const QImage again = rooms.fitted(false, false, {20, 15});
    EXPECT_NE(again.cacheKey(), day.cacheKey());
    EXPECT_EQ(again.pixelColor(3, 3), QColor(Qt::yellow));
    EXPECT_EQ(counting.loads["day"], 1);
    EXPECT_EQ(counting.loads["night"], 1);
}

// The loader is guarded by a mutex because, with preparing ahead, it is also called away from the
// test's thread. `waitForPrepared` is used before reading the counts.
TEST(RoomPicturesTest, TheOtherAppearanceIsMadeAheadAndASwitchShowsIt) {
    std::mutex lock;
    std::map<QString, int> loads;
    RoomPictures rooms([&](const QString& name) -> std::optional<QImage> {
        const std::lock_guard guard(lock);
        ++loads[name];
        return plain({236, 170}, name == "night" ? Qt::darkBlue : Qt::yellow);
    });
    rooms.setPreparesAhead(true);
    PuppyRoom room(rooms);
    room.resize(118, 85);
    // Day is drawn at once, before the night picture is ready.
    EXPECT_GT(qRed(room.grab().toImage().pixel(50, 40)), 200); // day, drawn at once
    rooms.waitForPrepared();
    {
        const std::lock_guard guard(lock);
        EXPECT_EQ(loads["night"], 1); // read ahead, before any switch
    }
    room.setDark(true);
    const QImage night = room.grab().toImage();
    EXPECT_EQ(night.pixelColor(50, 40), QColor(Qt::darkBlue));
    room.setDark(false);
    EXPECT_GT(qRed(room.grab().toImage().pixel(50, 40)), 200);
    rooms.waitForPrepared();
    // The lock is held to the end, so the final counts are read without racing any remaining
    // preparation.
    const std::lock_guard guard(lock);
    EXPECT_EQ(loads["day"], 1);
    EXPECT_EQ(loads["night"], 1);
}
