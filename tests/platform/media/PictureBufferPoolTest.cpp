/*
 * Checks that PictureBufferPool hands out premultiplied pictures and takes memory back only once
 * no QImage shares it. Memory is reused only for the same size, and spare memory stays within the
 * byte budget, with the newest spare reused first.
 */
#include "platform/media/PictureBufferPool.h"

#include <gtest/gtest.h>

using media::PictureBufferPool;

TEST(PictureBufferPool, ReusesPixelsOnlyAfterTheLastCopyIsGone) {
    PictureBufferPool pool;
    QImage first = pool.take(QSize(16, 8));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    first.fill(0xff112233);
    const uchar* pixels = first.constBits();
    QImage copy = first;
    first = QImage();

    // A copy still shows the picture: its memory must not be handed out.
    QImage second = pool.take(QSize(16, 8));
    EXPECT_NE(second.constBits(), pixels);
    EXPECT_EQ(copy.pixel(3, 3), 0xff112233u);
    EXPECT_EQ(pool.reuses(), 0);

    copy = QImage();
    // Once the last holder is gone, the buffer becomes spare: 16 * 8 pixels * 4 bytes = 512.
    EXPECT_EQ(pool.spareBytes(), 16 * 8 * 4);
    QImage third = pool.take(QSize(16, 8));
    EXPECT_EQ(third.constBits(), pixels);
    EXPECT_EQ(pool.reuses(), 1);
    EXPECT_EQ(pool.spareBytes(), 0);

    // Another size takes memory of its own.
    third = QImage();
    const QImage other = pool.take(QSize(5, 5));
    EXPECT_NE(other.constBits(), pixels);
    EXPECT_EQ(pool.reuses(), 1);
}

TEST(PictureBufferPool, KeepsNoMoreSpareMemoryThanItsBudget) {
    PictureBufferPool pool(2500);
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(pool.take(QSize(16, 16))); // 1024 bytes each
    }
    const uchar* newest = pictures.back().constBits();
    pictures.clear();
    // Four 1024-byte pictures come back, but a 2500-byte budget holds only two (2048), since a
    // third would make 3072.
    EXPECT_EQ(pool.spareBytes(), 2048);
    // The newest spare is reused first.
    EXPECT_EQ(pool.take(QSize(16, 16)).constBits(), newest);
    // An empty size gives a null image.
    EXPECT_TRUE(pool.take(QSize(0, 4)).isNull());
}
