// The seated loop and the greeting: sheet players that show one sprite.
#include "StudioFixtures.h"

#include "studio/GoldenGreetingArt.h"
#include "studio/GoldenGreetingScene.h"
#include "studio/GoldenSeatedArt.h"
#include "studio/GoldenSeatedScene.h"

#include <gtest/gtest.h>

namespace {

using studiofixtures::frames;

TEST(GoldenSeatedTest, TheLoopWrapsEverySecond) {
    const FrameList sheet = frames(24);
    GoldenSeatedScene scene(QSizeF(850, 380), &sheet);
    struct Case {
        double t;
        int frame;
    };
    // 24 frames a second, wrapping each second: 25/24 shows frame 1 and 1 shows frame 0, while −2
    // clamps to 0.
    const Case cases[] = {{0, 0}, {1, 0}, {23.0 / 24, 23}, {25.0 / 24, 1}, {-2, 0}, {5.0 / 24, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(GoldenSeatedArt::frameIndex(c.t), c.frame) << c.t;
        scene.show(c.t);
        EXPECT_EQ(scene.puppy->texture()->index(), c.frame) << c.t;
    }
    EXPECT_EQ(scene.puppy->size(), QSizeF(310, 310));
    EXPECT_EQ(scene.puppy->anchorPoint(), QPointF(0.5, 0));
    EXPECT_NEAR(scene.puppy->position().x(), 372.3, 1e-9);
    EXPECT_EQ(scene.puppy->position().y(), 25);
}

TEST(GoldenSeatedTest, AShortOrMissingSheetLeavesTheSceneEmptyButWorking) {
    // Only a sheet of exactly 24 frames is used; with 0, 23 or 25 the sprite stays empty, yet the
    // clock still advances 0.05.
    for (int count : {0, 23, 25}) {
        const FrameList sheet = frames(count);
        GoldenSeatedScene scene(QSizeF(760, 360), &sheet);
        scene.update(1);
        scene.update(1.05);
        EXPECT_FALSE(scene.puppy->texture()) << count;
        EXPECT_TRUE(scene.puppy->size().isEmpty()) << count;
        EXPECT_NEAR(scene.elapsed, 0.05, 1e-12);
    }
}

TEST(GoldenGreetingTest, TimelineAndLift) {
    for (int k = 0; k < 24; ++k) {
        // The greeting starts at 0.5 s and plays frame k at 0.5 + k/24.
        EXPECT_EQ(GoldenGreetingArt::frameIndex(0.5 + k / 24.0), k) << k;
    }
    struct Case {
        double t;
        int frame;
        double lift;
    };
    // Outside 0.5 to 1.5 the frame is 0. Lift is 58 · sin((f − 7)π/7) for f between 7 and 14; the
    // peak at 0.9375 has f = 10.5 and sin(π/2) = 1.
    const Case cases[] = {
        {0, 0, 0},
        {0.49, 0, 0},
        {1.5, 0, 0},
        {1.49, 23, 0},
        {-1, 0, 0},
        {0.9375, 10, 58},         // the peak
        {0.5 + 7 / 24.0, 7, 0},   // f = 7 exactly
        {0.5 + 14 / 24.0, 14, 0}, // f = 14 exactly
        {0.5 + 8.75 / 24.0, 8, 58 * std::sin(1.75 * M_PI / 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoldenGreetingArt::frameIndex(c.t), c.frame) << c.t;
        EXPECT_NEAR(GoldenGreetingArt::lift(c.t), c.lift, 1e-9) << c.t;
    }
    // Just past f = 7 the lift is already above zero.
    EXPECT_GT(GoldenGreetingArt::lift(0.5 + 7.01 / 24), 0);
}

TEST(GoldenGreetingTest, TheSceneStandsEachPictureOnItsPawsAndHoldsAfterThreeSeconds) {
    FrameList sheet;
    for (int i = 0; i < 24; ++i) {
        // Picture i measures (100 + i) × (150 + 2i), so each frame's drawn size shows which
        // picture was used.
        sheet.push_back(stage::Texture::fromImage(
            studiofixtures::filled(QSize(100 + i, 150 + 2 * i), Qt::red), "greeting", i));
    }
    GoldenGreetingScene scene(QSizeF(760, 360), &sheet);
    EXPECT_EQ(scene.puppy->anchorPoint(), QPointF(0.5, 0));
    scene.show(0.9375);
    EXPECT_EQ(scene.puppy->texture()->index(), 10);
    EXPECT_NEAR(scene.puppy->size().width(), 110 * 1.18, 1e-9);
    EXPECT_NEAR(scene.puppy->size().height(), 170 * 1.18, 1e-9);
    // Drawn at 1.18 × the picture size, centred on x 380 (half of 760), with y 32 plus the lift of
    // 58.
    EXPECT_EQ(scene.puppy->position(), QPointF(380, 90));

    double t = 50;
    scene.update(t);
    for (int i = 0; i < 200; ++i) {
        scene.update(t += 0.05);
    }
    // 200 steps of 0.05 would reach 10 s, but elapsed stops at 3, and the scene holds frame 0 on
    // the ground at y 32.
    EXPECT_EQ(scene.elapsed, 3);
    EXPECT_EQ(scene.puppy->texture()->index(), 0);
    EXPECT_EQ(scene.puppy->position(), QPointF(380, 32));
    scene.playing = false;
    scene.replay();
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_TRUE(scene.playing);
}

TEST(GoldenGreetingTest, FewerThan24PicturesShowNothing) {
    const FrameList sheet = frames(23);
    GoldenGreetingScene scene(QSizeF(760, 360), &sheet);
    scene.show(1.0);
    // 23 pictures are not enough, so nothing is shown.
    EXPECT_FALSE(scene.puppy->texture());
}

TEST(GoldenGreetingTest, TrimKeepsTheOutlineWithATwoPixelMarginInsideTheCell) {
    // Cells of 40 × 50; cell 0 a box inside, cell 1 touching the top left,
    // cell 2 touching the bottom right, cell 5 empty, cell 6 a single row.
    const QImage picture =
        studiofixtures::sheet(QSize(40, 50), 4, 6, [](QPainter& p, int i, QRect box) {
            const QPoint o = box.topLeft();
            switch (i) {
            case 0:
                p.fillRect(QRect(o + QPoint(10, 12), QSize(8, 20)), Qt::red);
                break;
            case 1:
                p.fillRect(QRect(o, QSize(6, 7)), Qt::red);
                break;
            case 2:
                p.fillRect(QRect(o + QPoint(30, 40), QSize(10, 10)), Qt::red);
                break;
            case 5:
                break;
            case 6:
                p.fillRect(QRect(o + QPoint(3, 9), QSize(20, 1)), Qt::red);
                break;
            default:
                p.fillRect(QRect(o + QPoint(5, 5), QSize(10, 10)), Qt::red);
            }
        });
    const FrameList trimmed = GoldenGreetingArt::trimmedFrames(picture);
    // Kept frames carry their cell number, so position 5 holds cell 7.
    ASSERT_EQ(trimmed.size(), 22u); // cells 5 and 6 left out
    // (10..17, 12..31): origin (8, 10), size (17 − 10 + 5, 31 − 12 + 5).
    EXPECT_EQ(trimmed[0]->pixelSize(), QSize(12, 24));
    // Cell 0's block starts 2 pixels inside the trimmed frame, so (2, 2) is red and (1, 1) is
    // clear.
    EXPECT_EQ(trimmed[0]->image().pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(trimmed[0]->image().pixelColor(1, 1).alpha(), 0);
    // Touching the top left: origin 0, size min(5 + 5, 40 − 0 + 2) by min(6 + 5, 52).
    EXPECT_EQ(trimmed[1]->pixelSize(), QSize(10, 11));
    EXPECT_EQ(trimmed[1]->image().pixelColor(0, 0), QColor(Qt::red));
    // Touching the bottom right: cut to the cell.
    EXPECT_EQ(trimmed[2]->pixelSize(), QSize(12, 12));
    EXPECT_EQ(trimmed[2]->index(), 2);
    EXPECT_EQ(trimmed[5]->index(), 7);
    // With no picture at all the list is empty.
    EXPECT_TRUE(GoldenGreetingArt::trimmedFrames(std::nullopt).empty());
}

} // namespace
