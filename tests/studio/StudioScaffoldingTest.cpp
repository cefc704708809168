/*
 * Tests the studio's shared plumbing. StudioTiming is checked for its clock steps, frame indices
 * and easing. StudioClipScene's update loop is observed through a subclass that records every time
 * it shows and can cap its clock. StudioSheet's grid cutting and StudioPictures' handling of
 * missing or damaged files come last. The picture test swaps the global resource folder for a
 * temporary one and sets the old one back at its end.
 */
#include "StudioFixtures.h"

#include "studio/StudioClipScene.h"
#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"
#include "studio/StudioTiming.h"

#include "scene/FrameSources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A clip scene that records what it was asked to show.
class RecordingScene : public StudioClipScene {
public:
    // With the default infinite cap the clock runs freely. The constructor calls show(0) itself,
    // so `shown` already holds an entry before any update.
    explicit RecordingScene(double cap = std::numeric_limits<double>::infinity())
        : StudioClipScene(QSizeF(100, 50)), cap_(cap) {
        show(0);
    }
    // Records each time the scene asks to show, in call order.
    void show(double t) override { shown.push_back(t); }
    std::vector<double> shown;

protected:
    // The scene holds elapsed at this value; with a cap of 0.25, ACapHoldsTheClock sees elapsed
    // stop at 0.25.
    double elapsedCap() const override { return cap_; }

private:
    double cap_;
};

// Cases: a first frame with no previous time gives 0, a gap of 0.25 is cut to 0.1, a gap of
// exactly 0.1 passes, and a backward or NaN time gives 0.
TEST(StudioTimingTest, ClockStepsAreClampedToATenthOfASecond) {
    struct Case {
        double now;
        std::optional<double> previous;
        double step;
    };
    const Case cases[] = {
        {10.0, std::nullopt, 0.0},                     // the first frame
        {10.05, 10.0, 0.05},       {10.25, 10.0, 0.1}, // a stall
        {10.1, 10.0, 0.1},                             // exactly the limit
        {9.0, 10.0, 0.0},                              // a timestamp that went backwards
        {std::nan(""), 10.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StudioTiming::clockStep(c.now, c.previous), c.step, 1e-12) << c.now;
    }
}

// At 24 frames a second, 5/24 lands on frame 5, while 0.2083 falls just below 5/24 (about 0.20833)
// and gives 4. Negative times and NaN give 0, and 1e300 gives 9000000000000000.
TEST(StudioTimingTest, FrameIndexPutsBoundariesOnTheLaterFrame) {
    struct Case {
        double t;
        long long frame;
    };
    const Case cases[] = {{0, 0},  {5.0 / 24, 5},   {0.2083, 4},       {-3, 0},
                          {1, 24}, {23.0 / 24, 23}, {std::nan(""), 0}, {1e300, 9000000000000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(StudioTiming::frameIndex(c.t), c.frame) << c.t;
    }
}

// The expected values fit 3t² − 2t³. At 0.25 that is 0.1875 − 0.03125 = 0.15625, and inputs
// outside 0..1 are clamped.
TEST(StudioTimingTest, SmoothStepClampsAndEases) {
    EXPECT_EQ(StudioTiming::smoothStep(-1), 0);
    EXPECT_EQ(StudioTiming::smoothStep(2), 1);
    EXPECT_DOUBLE_EQ(StudioTiming::smoothStep(0.5), 0.5);
    EXPECT_DOUBLE_EQ(StudioTiming::smoothStep(0.25), 0.15625);
}

// The first update only records 100 as the previous time. The next step of 0.25 is clamped to 0.1,
// and a backward time adds nothing.
TEST(StudioClipSceneTest, TheFirstUpdateShowsTheCurrentTimeWithoutAdvancing) {
    RecordingScene scene;
    EXPECT_TRUE(scene.playing);
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_FALSE(scene.previous);
    scene.update(100);
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_EQ(scene.previous, 100);
    EXPECT_EQ(scene.shown.back(), 0);
    scene.update(100.25);
    EXPECT_NEAR(scene.elapsed, 0.1, 1e-12);
    scene.update(99); // backwards
    EXPECT_NEAR(scene.elapsed, 0.1, 1e-12);
}

// While paused, the scene keeps showing 0.05 but still tracks each timestamp as previous. That is
// why resuming at 110.04 after an update at 110 adds only 0.04, giving 0.09 rather than a jump
// from 100.05.
TEST(StudioClipSceneTest, PausingHoldsTheClipAndResumingMeasuresFromTheLastPausedFrame) {
    RecordingScene scene;
    scene.update(100);
    scene.update(100.05);
    scene.playing = false;
    for (double t = 100.1; t < 103; t += 0.5) {
        scene.update(t);
        EXPECT_NEAR(scene.elapsed, 0.05, 1e-12);
        EXPECT_NEAR(scene.shown.back(), 0.05, 1e-12);
    }
    scene.update(110);
    scene.playing = true;
    scene.update(110.04);
    EXPECT_NEAR(scene.elapsed, 0.09, 1e-9);
}

// framesWillResume clears the previous time, so the update at 61 acts as a first frame and adds
// nothing. The update at 61.02 then adds 0.02.
TEST(StudioClipSceneTest, FramesThatResumeAfterAStopStartTheClockAfresh) {
    RecordingScene scene;
    scene.update(1);
    scene.update(1.05);
    scene.framesWillResume(); // the view was hidden for a minute
    scene.update(61);
    EXPECT_NEAR(scene.elapsed, 0.05, 1e-12);
    scene.update(61.02);
    EXPECT_NEAR(scene.elapsed, 0.07, 1e-12);
}

// Replay rewinds to 0, plays, shows 0 at once and forgets the previous time, so the update at 5
// acts as a fresh first frame.
TEST(StudioClipSceneTest, ReplayWhilePausedRestartsAndPlays) {
    RecordingScene scene;
    scene.update(1);
    scene.update(1.08);
    scene.playing = false;
    scene.replay();
    EXPECT_TRUE(scene.playing);
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_FALSE(scene.previous);
    EXPECT_EQ(scene.shown.back(), 0);
    scene.update(5); // a fresh start: no jump
    EXPECT_EQ(scene.elapsed, 0);
}

// Twenty steps of 0.09 would add 1.8 s, but the clock stops at the cap of 0.25.
TEST(StudioClipSceneTest, ACapHoldsTheClock) {
    RecordingScene scene(0.25);
    double t = 0;
    for (int i = 0; i < 20; ++i) {
        scene.update(t += 0.09);
    }
    EXPECT_EQ(scene.elapsed, 0.25);
}

// Cells are 4 × 6 with sides rounded down: 41 div 4 = 10 and 63 div 6 = 10, so every cell is 10 ×
// 10. Cells are numbered row by row, so cell 23 is column 3, row 5.
TEST(StudioSheetTest, CellsFollowTheIntegerSheetRule) {
    // 4 × 6 over a sheet whose sides are not multiples of the grid.
    const QImage picture = studiofixtures::filled(QSize(41, 63), Qt::red);
    const FrameList cells = StudioSheet::cut(picture, "uneven");
    ASSERT_EQ(cells.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(cells[std::size_t(i)]->pixelSize(), QSize(10, 10)) << i;
        EXPECT_EQ(cells[std::size_t(i)]->index(), i);
        EXPECT_EQ(cells[std::size_t(i)]->sourceName(), "uneven");
    }
    // Cell 23 starts at ((3 × 41) div 4, (5 × 63) div 6) = (30, 52).
    QImage marked = studiofixtures::transparent(QSize(41, 63));
    marked.setPixelColor(30, 52, Qt::blue);
    EXPECT_EQ(StudioSheet::cut(marked, "m")[23]->image().pixelColor(0, 0), QColor(Qt::blue));
    // Both a missing picture (nullopt) and a null QImage give no cells.
    EXPECT_TRUE(StudioSheet::cut(std::nullopt, "missing").empty());
    EXPECT_TRUE(StudioSheet::cut(QImage(), "null").empty());
    // A picture too small for a cell gives none.
    EXPECT_TRUE(StudioSheet::cut(studiofixtures::filled(QSize(3, 5), Qt::red), "tiny").empty());
}

// A file that does not exist reports its .png name in the error text. A file with only a PNG
// signature and junk after it also loads as missing. A good file loads in premultiplied ARGB.
TEST(StudioPicturesTest, AMissingOrDamagedPictureCountsAsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The resource folder is global, so the old value is kept here and set back at the end.
    const QString previous = FrameSources::resourceFolder();
    FrameSources::setResourceFolder(dir.path());
    QFile damaged(dir.filePath("Damaged.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Only the PNG signature is genuine; the rest cannot be decoded.
    damaged.write("\x89PNG\r\n\x1a\n not really");
    damaged.close();
    ASSERT_TRUE(studiofixtures::filled(QSize(4, 6), Qt::green).save(dir.filePath("Fine.png")));

    QString error;
    EXPECT_FALSE(StudioPictures::load("Missing", &error));
    EXPECT_TRUE(error.contains("Missing.png")) << qPrintable(error);
    EXPECT_FALSE(StudioPictures::load("Damaged"));
    const auto fine = StudioPictures::load("Fine");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->format(), QImage::Format_ARGB32_Premultiplied);
    // Frame loading gives no frames for the damaged picture either.
    EXPECT_TRUE(StudioSheet::loadFrames("Damaged").empty());
    FrameSources::setResourceFolder(previous);
}

// The threadsafe death-test style runs the call in a fresh process. The test expects the output to
// name the missing file.
TEST(StudioPicturesDeathTest, ARequiredPictureStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(StudioPictures::loadRequired("NoSuchStudioPicture"), "NoSuchStudioPicture.png");
}

} // namespace
