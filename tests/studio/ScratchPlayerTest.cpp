/*
 * Tests the idle player that chooses among scratch, rest and stretch sheets by time, and the
 * per-frame offsets that stand each sprite on its paws. `GoldenIdlePlayback::pick` maps a time to
 * a sheet and frame, and `frame` turns that into a texture and offset from a `GoldenIdleSheets`.
 * `GoldenScratchScene` and `GoldenScratchRig` share one sheets object and place the chosen frame
 * at their own scales. Sheets built from missing or uncuttable pictures are incomplete, and both
 * players then show nothing while their clocks keep running.
 */
#include "StudioFixtures.h"

#include "studio/GoldenIdlePlayback.h"
#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenScratchRig.h"
#include "studio/GoldenScratchScene.h"
#include "studio/GoldenStretchTiming.h"

#include <gtest/gtest.h>

namespace {

using Sheet = GoldenIdlePlayback::Sheet;
using Pick = GoldenIdlePlayback::Pick;

// Three 4 × 6 sheets of 64-pixel cells. Every cell has a paw block in the
// paw band; the block's place moves with the cell number so that offsets
// differ from frame to frame.
QImage pawSheet(QColor colour) {
    // Cell i's block starts at x 16 + i % 5 and is 40 + i % 3 tall; cell 7 starts at (18, 20) and
    // is 41 high.
    return studiofixtures::sheet(QSize(64, 64), 4, 6, [colour](QPainter& p, int i, QRect box) {
        p.fillRect(QRect(box.topLeft() + QPoint(16 + i % 5, 20), QSize(12, 40 + i % 3)), colour);
    });
}

GoldenIdleSheets completeSheets() {
    // The same shapes in three colours, so textures from different sheets never compare equal.
    return GoldenIdleSheets::fromPictures(pawSheet(Qt::red), pawSheet(Qt::green),
                                          pawSheet(Qt::blue));
}

TEST(IdleScheduleTest, ScratchStretchAndRestAtTheirTimes) {
    struct Case {
        double t;
        Pick pick;
    };
    // Scratch runs from 1.5 to 2.5 at 24 frames a second (0.5 s in is frame 12) and returns 180 s
    // later. Stretch starts at 3.5, holds frame 11 from 4.0 to 4.5, and returns 300 s later. Rest
    // frames 16 and 17 make a blink, and negative times stay on rest frame 0.
    const Case cases[] = {
        {1.5, {Sheet::scratch, 0}},
        {2.0, {Sheet::scratch, 12}},
        {2.49, {Sheet::scratch, 23}},
        {2.5, {Sheet::rest, 0}}, // the rest clock restarts
        {181.5, {Sheet::scratch, 0}},
        {3.5, {Sheet::stretch, 0}},
        {3.99, {Sheet::stretch, 11}},
        {4.0, {Sheet::stretch, 11}},
        {4.49, {Sheet::stretch, 11}},
        {4.5, {Sheet::stretch, 12}},
        {4.8, {Sheet::stretch, 19}},
        {3.5 + 32.0 / 24, {Sheet::rest, 0}}, // recovery
        {4.99, {Sheet::rest, 0}},
        {5.0, {Sheet::rest, 12}}, // the stretch did not move the rest clock
        {303.5, {Sheet::stretch, 0}},
        {1.0, {Sheet::rest, 8}},
        {1.49, {Sheet::rest, 3}},
        {6.125, {Sheet::rest, 16}}, // a blink begins
        {6.2, {Sheet::rest, 17}},
        {6.45, {Sheet::rest, 17}},
        {6.47, {Sheet::rest, 16}},
        {6.5, {Sheet::rest, 0}},
        {-4, {Sheet::rest, 0}},
        {0, {Sheet::rest, 0}},
    };
    for (const Case& c : cases) {
        const Pick got = GoldenIdlePlayback::pick(c.t);
        // `Pick` is compared with ==, and on failure the sheet is printed as its number.
        EXPECT_TRUE(got == c.pick) << c.t << ": sheet " << int(got.sheet) << " frame " << got.frame;
    }
    // `stretchFrame` keeps counting into the recovery steps, which hold rest frame 0.
    EXPECT_EQ(GoldenIdlePlayback::stretchFrame(3.5 + 35.0 / 24), 23);
    EXPECT_EQ(GoldenIdlePlayback::stretchFrame(3.5 + 33.0 / 24), 21);
    EXPECT_EQ(GoldenIdlePlayback::scratchFrame(2.0), 12);
    EXPECT_EQ(GoldenIdlePlayback::restFrame(6.2), 17);
}

TEST(IdleScheduleTest, TheWindowsNeverMeetAndAreHalfOpen) {
    // Quarter-second steps across 900 s, a full scratch period and more than a stretch period.
    for (double t = 0; t < 900; t += 0.25) {
        EXPECT_FALSE(GoldenStretchTiming::isScratching(t) && GoldenStretchTiming::isStretching(t))
            << t;
    }
    EXPECT_TRUE(GoldenStretchTiming::isScratching(1.5));
    // Windows include their start and exclude their end; −178.5, one scratch period before 1.5, is
    // not in a window.
    EXPECT_FALSE(GoldenStretchTiming::isScratching(2.5));
    EXPECT_FALSE(GoldenStretchTiming::isScratching(-178.5));
    EXPECT_TRUE(GoldenStretchTiming::isStretching(603.5));
    EXPECT_FALSE(GoldenStretchTiming::isStretching(5.0));
}

TEST(IdleSheetsTest, OffsetsBringPawsToTheBandsReferencePoints) {
    // 64 × 64 frames: band rows 55..63, columns 12..38.
    const auto offsetOf = [](const QImage& image) {
        // Each call passes a single texture and takes its only offset.
        return alignmentOffsets({stage::Texture::fromImage(image)}).front();
    };
    const QImage paws = studiofixtures::withRects(QSize(64, 64), {{20, 50, 10, 10}});
    // Columns 20..29 centred at 24.5, lowest row 59.
    EXPECT_EQ(offsetOf(paws), QPointF(0.405 * 64 - 24.5, 59 - 0.965 * 64));
    // A scratching paw outside the band's columns never sets the extent.
    const QImage scratching =
        studiofixtures::withRects(QSize(64, 64), {{20, 50, 10, 10}, {45, 40, 10, 24}});
    // The second block spans columns 45 to 54, outside the band's columns 12 to 38.
    EXPECT_EQ(offsetOf(scratching), offsetOf(paws));
    // Faint pixels (alpha 128) do not count.
    QImage faint = studiofixtures::transparent(QSize(64, 64));
    faint.fill(QColor(255, 0, 0, 128));
    // With no counted pixel, the centre falls back to 32 and the lowest row to 0.
    EXPECT_EQ(offsetOf(faint), QPointF(0.405 * 64 - 32, -0.965 * 64));
    EXPECT_EQ(offsetOf(studiofixtures::transparent(QSize(64, 64))),
              QPointF(0.405 * 64 - 32, -0.965 * 64));

    const auto stretchOf = [](const QImage& image) {
        return verticalOffsets({stage::Texture::fromImage(image)}).front();
    };
    EXPECT_EQ(stretchOf(studiofixtures::withRects(QSize(64, 64), {{2, 10, 60, 30}})),
              QPointF(0, 39 - 0.965 * 64));
    // An empty frame gets no vertical shift at all, unlike the alignment case above.
    EXPECT_EQ(stretchOf(studiofixtures::transparent(QSize(64, 64))), QPointF(0, 0));
}

TEST(IdleSheetsTest, TheStretchHolderEndsOnRestFrameZero) {
    const GoldenIdleSheets sheets = completeSheets();
    ASSERT_TRUE(sheets.complete());
    ASSERT_EQ(sheets.stretch.size(), 24u);
    // Stretch slots 20 to 23 reuse rest frame 0 with no sideways shift, so the stretch hands back
    // to rest without a jump.
    for (std::size_t i = 20; i < 24; ++i) {
        EXPECT_EQ(sheets.stretch[i], sheets.rest[0]) << i;
        EXPECT_EQ(sheets.stretchOffsets[i].x(), 0);
    }
    EXPECT_EQ(sheets.stretch[19]->index(), 19);
}

TEST(IdleSheetsTest, AnyMissingOrShortSheetLeavesBothPlayersEmpty) {
    const QImage full = pawSheet(Qt::red);
    // Too small to cut a single cell.
    const QImage tiny = studiofixtures::filled(QSize(3, 5), Qt::red);
    struct Case {
        const char* what;
        std::optional<QImage> scratch, rest, stretch;
    };
    const Case cases[] = {
        {"no scratch", std::nullopt, full, full},
        {"no rest", full, std::nullopt, full}, // the stretch gets no recovery frames
        {"no stretch", full, full, std::nullopt},
        {"uncuttable rest", full, tiny, full},
        {"uncuttable stretch", full, full, tiny},
        {"uncuttable scratch", tiny, full, full},
    };
    for (const Case& c : cases) {
        auto sheets = std::make_shared<const GoldenIdleSheets>(
            GoldenIdleSheets::fromPictures(c.scratch, c.rest, c.stretch));
        EXPECT_FALSE(sheets->complete()) << c.what;
        GoldenScratchScene scene(QSizeF(760, 360), sheets);
        GoldenScratchRig rig(sheets);
        // The first `update` only sets the starting time; the 200 steps of 0.03 then add up to 6 s
        // of elapsed time.
        double t = 0;
        scene.update(t);
        for (int i = 0; i < 200; ++i) { // through the scratch and the stretch
            scene.update(t += 0.03);
            rig.pose(t);
            ASSERT_FALSE(scene.puppy->texture()) << c.what << " at " << t;
            ASSERT_FALSE(rig.body->texture()) << c.what << " at " << t;
        }
        EXPECT_NEAR(scene.elapsed, 6, 1e-9) << c.what;
    }
    // Without a rest sheet, the stretch keeps only its own 20 frames.
    EXPECT_EQ(GoldenIdleSheets::fromPictures(full, std::nullopt, full).stretch.size(), 20u);
}

TEST(IdlePlayersTest, BothScalesPlaceTheSpriteByTheOffset) {
    auto sheets = std::make_shared<const GoldenIdleSheets>(completeSheets());
    GoldenScratchScene scene(QSizeF(850, 380), sheets);
    GoldenScratchRig rig(sheets);
    for (double t : {0.0, 1.7, 3.9, 4.9, 6.2}) {
        const auto frame = GoldenIdlePlayback::frame(t, *sheets);
        ASSERT_TRUE(frame);
        scene.show(t);
        rig.pose(t);
        const QPointF o = frame->offset;
        EXPECT_EQ(scene.puppy->texture(), frame->texture) << t;
        EXPECT_EQ(scene.puppy->size(), QSizeF(310, 310));
        // The scene draws 256 source units as 310 points, centred on x 425 and raised 25. The rig
        // draws them as 174 points, lowered 5.
        EXPECT_NEAR(scene.puppy->position().x(), 425 + o.x() * 310 / 256, 1e-9) << t;
        EXPECT_NEAR(scene.puppy->position().y(), o.y() * 310 / 256 + 25, 1e-9) << t;
        EXPECT_EQ(rig.body->texture(), frame->texture) << t;
        EXPECT_EQ(rig.body->size(), QSizeF(174, 174));
        EXPECT_NEAR(rig.body->position().x(), o.x() * 174 / 256, 1e-9) << t;
        EXPECT_NEAR(rig.body->position().y(), o.y() * 174 / 256 - 5, 1e-9) << t;
    }
    // The recovery steps show rest frame 0 with the rest offset.
    const auto recovery = GoldenIdlePlayback::frame(3.5 + 33.0 / 24, *sheets);
    // The recovery frame uses the rest offset, not a stretch offset.
    EXPECT_EQ(recovery->texture, sheets->rest[0]);
    EXPECT_EQ(recovery->offset, sheets->restOffsets[0]);
}

TEST(IdlePlayersTest, ReplayFromAStartTime) {
    auto sheets = std::make_shared<const GoldenIdleSheets>(completeSheets());
    GoldenScratchScene scene(QSizeF(760, 360), sheets);
    scene.update(10);
    scene.update(10.05);
    scene.playing = false;
    // Replaying from 3 clears the previous time, so the next `update(20)` sets the clock and adds
    // nothing.
    scene.replay(3);
    EXPECT_TRUE(scene.playing);
    EXPECT_EQ(scene.elapsed, 3);
    EXPECT_FALSE(scene.previous);
    scene.update(20);
    for (int i = 0; i < 6; ++i) {
        scene.update(20 + 0.1 * (i + 1));
    }
    // Six 0.1 s steps reach 3.6, which is 0.1 s into the stretch: 2.4 frames, so frame 2.
    EXPECT_NEAR(scene.elapsed, 3.6, 1e-9);
    EXPECT_EQ(scene.puppy->texture(), sheets->stretch[2]);
}

} // namespace
