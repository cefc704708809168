#include "home/RoomPictures.h"
#include "home/PuppyRoom.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

QImage plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class RoomFolder {
public:
    RoomFolder() { QDir(dir.path()).mkpath("Rooms"); }
    QString path() const { return dir.path(); }
    void write(const QString& file, const QImage& image) const {
        ASSERT_TRUE(image.save(dir.filePath("Rooms/" + file)));
    }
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
    std::map<QString, int> loads;
    std::map<QString, QImage> pictures;
    RoomPictures rooms{[this](const QString& name) -> std::optional<QImage> {
        ++loads[name];
        const auto it = pictures.find(name);
        return it == pictures.end() ? std::nullopt : std::optional<QImage>(it->second);
    }};
};

} // namespace

TEST(RoomPicturesTest, DayIsAJpegAndEveryOtherRoomAPng) {
    RoomFolder folder;
    folder.write("day.jpg", plain({8, 6}, Qt::yellow));
    folder.write("day.png", plain({8, 6}, Qt::blue));
    folder.write("night.png", plain({4, 3}, Qt::darkBlue));
    folder.write("night.jpg", plain({9, 9}, Qt::red));
    folder.write("kitten-day.png", plain({5, 5}, Qt::magenta));

    const std::optional<QImage> day = roomImage("day", folder.path());
    ASSERT_TRUE(day);
    EXPECT_GT(qRed(day->pixel(4, 3)), 200);
    EXPECT_LT(qBlue(day->pixel(4, 3)), 60);
    ASSERT_TRUE(roomImage("night", folder.path()));
    EXPECT_EQ(roomImage("night", folder.path())->size(), QSize(4, 3));
    EXPECT_EQ(roomImage("kitten-day", folder.path())->size(), QSize(5, 5));
    EXPECT_FALSE(roomImage("kitten-night", folder.path()));
    EXPECT_FALSE(roomImage("Day", folder.path()));
}

TEST(RoomPicturesTest, AnUnreadableRoomIsNone) {
    RoomFolder folder;
    folder.writeBytes("night.png", "not a picture at all");
    folder.writeBytes("day.jpg", QByteArray());
    EXPECT_FALSE(roomImage("night", folder.path()));
    EXPECT_FALSE(roomImage("day", folder.path()));
}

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
    EXPECT_TRUE(PuppyRoom::fillSourceRect({0, 0}, {10, 10}).isNull());
}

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

TEST(RoomPicturesTest, TheRoomIsNamedForItsTimeOfDay) {
    CountingRooms counting;
    PuppyRoom room(counting.rooms);
    EXPECT_EQ(room.accessibleName(), "Cozy pet room in morning light");
    room.setDark(true);
    EXPECT_EQ(room.accessibleName(), "Cozy pet room at night");
}

TEST(RoomPicturesTest, TheDrawnRoomsAreAllThere) {
    for (const char* name : {"day", "night", "kitten-day", "kitten-night"}) {
        const std::optional<QImage> room =
            roomImage(name, QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
        ASSERT_TRUE(room) << name;
        EXPECT_EQ(room->size(), QSize(2360, 1700)) << name;
    }
}
