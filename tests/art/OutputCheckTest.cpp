#include "OutputCheck.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage blob(QSize size, QPoint centre) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(QColor(230, 160, 70));
    p.setPen(QPen(QColor(90, 50, 20), 3));
    p.drawEllipse(centre, 40, 30);
    p.end();
    return img;
}

} // namespace

TEST(OutputCheck, CropsOfTheCanvasFollowTheClipGroups) {
    // Idle frames are the 760 x 360 rectangle at (12, 82) from the bottom left.
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/idle.mov", 360), QPoint(12, 524 - 82 - 360));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/sleep.mov", 360), QPoint(12, 82));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/self-play.mov", 512), QPoint(12, 0));
    EXPECT_EQ(OutputCheck::puppyOffset("GoldenFeedingContinuous/feed_%03d.png", 360),
              QPoint(12, 82));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/petting.mov", 512), QPoint(14, 0));
    EXPECT_EQ(OutputCheck::puppyOffset("PuppyVideo/petting.mov", 300), QPoint(14, 524 - 90 - 300));
}

TEST(OutputCheck, FramesAreComparedWhereTheyStandOnTheCanvas) {
    // The same pet drawn into two crops of the canvas: equal once placed, not frame to frame.
    const QImage idle = blob(QSize(760, 360), QPoint(380, 300));
    const QImage clip = blob(QSize(760, 512), QPoint(378, 382));
    const QPoint idleAt = OutputCheck::puppyOffset("PuppyVideo/idle.mov", 360);
    const QPoint clipAt = OutputCheck::puppyOffset("PuppyVideo/petting.mov", 512);
    EXPECT_LT(OutputCheck::canvasDifference(clip, clipAt, idle, idleAt), 1e-6);
    EXPECT_GT(OutputCheck::canvasDifference(clip, idleAt, idle, idleAt), 0.2);
    // Two empty pictures do not differ.
    QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    EXPECT_EQ(OutputCheck::canvasDifference(empty, {}, empty, {}), 0);
}
