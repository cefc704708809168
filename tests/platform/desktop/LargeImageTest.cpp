/*
 * Tests that LargeImage::allocate returns a QImage that behaves like any other. It must have the
 * size, format and bytes per line that the QImage constructor itself would give, detach on write
 * when it is shared, and come back null for an empty size. A QImageReader must also be able to
 * decode straight into the memory it allocated.
 */
#include "platform/desktop/LargeImage.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

using desktop::LargeImage;

TEST(LargeImageTest, IsAnOrdinaryWritablePictureOfTheSizeAndFormatAsked) {
    struct Row {
        QSize size;
        QImage::Format format;
    };
    const Row rows[] = {
        {{16, 9}, QImage::Format_RGB32},                    // small: as usual
        {{2360, 1700}, QImage::Format_RGB32},               // a room
        {{1181, 851}, QImage::Format_ARGB32_Premultiplied}, // odd sizes
        {{3001, 700}, QImage::Format_RGB888},               // rows padded to 4 bytes
        {{0, 10}, QImage::Format_RGB32},                    // empty stays empty
    };
    for (const Row& row : rows) {
        QImage picture = LargeImage::allocate(row.size, row.format);
        if (row.size.isEmpty()) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        ASSERT_EQ(picture.size(), row.size);
        EXPECT_EQ(picture.format(), row.format);
        // Rows must be padded the same way QImage pads them; for example, at width 3001, RGB888
        // takes 9003 bytes per row, padded to 9004.
        EXPECT_EQ(picture.bytesPerLine(), QImage(row.size, row.format).bytesPerLine());
        picture.fill(Qt::red);
        // The copy shares the pixel data, so the write below must detach it and leave the copy
        // red.
        const QImage copy = picture; // shared, then written apart
        picture.setPixelColor(row.size.width() - 1, row.size.height() - 1, Qt::blue);
        EXPECT_EQ(copy.pixelColor(row.size.width() - 1, row.size.height() - 1), QColor(Qt::red));
        EXPECT_EQ(picture.pixelColor(row.size.width() - 1, row.size.height() - 1),
                  QColor(Qt::blue));
    }
}

TEST(LargeImageTest, AReaderDecodesIntoItAsIntoAnyPicture) {
    QImage source(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // Every pixel gets a value from its own coordinates, so a shifted or misplaced row
            // would make the comparison fail.
            source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
    }
    QByteArray png;
    QBuffer out(&png);
    ASSERT_TRUE(source.save(&out, "png"));
    QBuffer in(&png);
    QImageReader reader(&in, "png");
    // The buffer is sized and formatted from the file's header so that read() can decode into it
    // instead of allocating a new image.
    QImage picture = LargeImage::allocate(reader.size(), reader.imageFormat());
    const uchar* pixels = picture.constBits();
    ASSERT_TRUE(reader.read(&picture));
    // An unchanged bits pointer shows that the reader used the allocated memory rather than
    // replacing it.
    EXPECT_EQ(picture.constBits(), pixels) << "decoded where it was made";
    EXPECT_EQ(picture, source);
}
