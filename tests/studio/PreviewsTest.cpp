/*
 * Tests how the studio previews respond to apply. apply passes a play flag and a replay counter
 * from the page, plus values some previews need. Before each test the fixture switches clip
 * loading to the clip fixtures. The tests check these rules: the first apply replays; after that,
 * only a changed counter replays; the play flag alone pauses or resumes; a view showing a scene
 * other than the preview's own is left alone. The food, look-around and butterfly previews are
 * checked for the state their replays set up.
 */
#include "StudioFixtures.h"
#include "scene/ClipFixtures.h"

#include "studio/ButterflyPreview.h"
#include "studio/GoldenFoodPreview.h"
#include "studio/GoldenGreetingPreview.h"
#include "studio/GoldenReferencePreview.h"
#include "studio/GoldenScratchPreview.h"
#include "studio/GoldenSniffPreview.h"

#include <gtest/gtest.h>

namespace {

class PreviewsTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }
};

TEST_F(PreviewsTest, TheFirstApplyReplaysAndPlayingAloneNeverRestarts) {
    GoldenReferencePreview preview;
    GoldenReferenceScene* scene = preview.clipScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(preview.sceneView()->preferredFramesPerSecond(), 60);
    // The counter starts at −1, so the page's first counter of 0 counts as a change.
    EXPECT_EQ(preview.coordinator.replay, -1);
    // Elapsed and the previous time are set by hand so the replay is seen clearing both.
    scene->elapsed = 2;
    scene->previous = 10;
    preview.apply(true, 0);
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_FALSE(scene->previous);
    EXPECT_EQ(preview.coordinator.replay, 0);

    scene->elapsed = 1.5;
    preview.apply(false, 0);
    EXPECT_FALSE(scene->playing);
    EXPECT_TRUE(preview.sceneView()->isPaused()); // a paused clip runs no frames
    EXPECT_EQ(scene->elapsed, 1.5);
    preview.apply(true, 0);
    EXPECT_TRUE(scene->playing);
    EXPECT_FALSE(preview.sceneView()->isPaused());
    EXPECT_EQ(scene->elapsed, 1.5);

    // Replay while paused: the page sends playing true with the new counter.
    preview.apply(false, 0);
    preview.apply(true, 1);
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_TRUE(scene->playing);
}

TEST_F(PreviewsTest, AClipHoldingItsEndRunsNoFramesUntilItPlaysAgain) {
    GoldenGreetingPreview preview;
    GoldenGreetingScene* scene = preview.clipScene();
    ASSERT_TRUE(scene);
    stage::SceneView& view = *preview.sceneView();
    double now = 0;
    // The clock reads `now`, so each frame's time is set by the loop.
    view.setClock([&now] { return now; });
    preview.apply(true, 0);
    // Up to 29 frames 0.1 s apart, about 2.9 s, stay short of the clip's end.
    for (int i = 0; i < 29 && !view.isPaused(); ++i) {
        view.frame();
        now += 0.1;
    }
    EXPECT_FALSE(view.isPaused()) << "still playing before its end";
    for (int i = 0; i < 2; ++i) {
        now += 0.5;
        view.frame();
    }
    // Two 0.5 s gaps pass the end. Elapsed holds at 3 and the view pauses itself.
    EXPECT_EQ(scene->elapsed, 3);
    EXPECT_TRUE(view.isPaused());
    preview.apply(true, 0); // Play alone leaves it at its end
    EXPECT_TRUE(view.isPaused());
    preview.apply(true, 1);
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_FALSE(view.isPaused());
}

TEST_F(PreviewsTest, AViewPresentingAnotherSceneLeavesEverythingAlone) {
    GoldenReferencePreview preview;
    auto other = std::make_shared<GoldenScratchScene>(QSizeF(850, 380),
                                                      std::make_shared<const GoldenIdleSheets>());
    preview.sceneView()->presentScene(other);
    other->elapsed = 4;
    // With another scene presented, apply neither records the counter nor touches that scene's
    // play state or time. The same holds when no scene is presented.
    preview.apply(false, 3);
    EXPECT_EQ(preview.coordinator.replay, -1);
    EXPECT_TRUE(other->playing);
    EXPECT_EQ(other->elapsed, 4);
    preview.sceneView()->presentScene(nullptr);
    preview.apply(false, 3);
    EXPECT_EQ(preview.coordinator.replay, -1);
}

TEST_F(PreviewsTest, TheScratchPreviewReplaysFromThePagesStartTime) {
    GoldenScratchPreview preview;
    GoldenScratchScene* scene = preview.clipScene();
    ASSERT_TRUE(scene);
    preview.apply(true, 0, 0);
    EXPECT_EQ(scene->elapsed, 0);
    // The third value is the page's start time, so a replay jumps to 3. With the same counter,
    // pausing keeps 3.4.
    preview.apply(true, 1, 3);
    EXPECT_EQ(scene->elapsed, 3);
    scene->elapsed = 3.4;
    preview.apply(false, 1, 3);
    EXPECT_EQ(scene->elapsed, 3.4);
    EXPECT_FALSE(scene->playing);
}

TEST_F(PreviewsTest, FeedingStartsOnTheFirstUpdateAndFollowsTheLoopSwitch) {
    GoldenFoodPreview preview;
    LivingPetScene* scene = preview.petScene();
    ASSERT_TRUE(scene);
    EXPECT_DOUBLE_EQ(scene->growth(), 1.3);
    // The first apply starts a care visit, with the pet placed at 240 and anchored at 34.
    preview.apply(0, false);
    ASSERT_TRUE(scene->care);
    EXPECT_FALSE(scene->loopFoodPreview);
    EXPECT_EQ(scene->homeX, 240);
    EXPECT_EQ(scene->groundAnchor, 34);
    preview.apply(0, false); // nothing changed: nothing happens
    EXPECT_TRUE(scene->care);

    preview.apply(0, true); // the switch on: an endless eating visit
    EXPECT_TRUE(scene->loopFoodPreview);
    ASSERT_TRUE(scene->care);
    // Turning the switch off ends the looping but keeps the current visit. value records the
    // switch's last state.
    preview.apply(0, false); // and off: a single visit again
    EXPECT_FALSE(scene->loopFoodPreview);
    EXPECT_TRUE(scene->care);
    EXPECT_EQ(preview.coordinator.replay, 0);
    EXPECT_FALSE(preview.coordinator.value);
}

TEST_F(PreviewsTest, LookAroundStandsAtHalfTheWidthOrAt380) {
    struct Case {
        double width;
        double x;
    };
    // homeX is half the width but no less than 380. So 1000 gives 500, 600 gives 380, and 760
    // gives exactly 380.
    for (const Case& c : {Case{1000, 500}, Case{600, 380}, Case{760, 380}}) {
        GoldenSniffPreview preview;
        LivingPetScene* scene = preview.petScene();
        ASSERT_TRUE(scene);
        scene->setSize(QSizeF(c.width, 360));
        preview.apply(0);
        EXPECT_EQ(scene->homeX, c.x) << c.width;
        EXPECT_EQ(preview.coordinator.replay, 0);
    }
}

TEST_F(PreviewsTest, ReplayingTheButterflyStartsItsMovieAgain) {
    ButterflyPreview preview;
    ButterflyScene* scene = preview.butterflyScene();
    ASSERT_TRUE(scene);
    scene->update(10);
    // Three seconds after the first update the movie shows frame 72.
    scene->update(13);
    ASSERT_TRUE(scene->started);
    EXPECT_EQ(scene->puppy->texture()->index(), 72);
    preview.apply(0);
    // Replay clears the start and goes back to frame 0. The next update, at 20, becomes the new
    // start.
    EXPECT_FALSE(scene->started);
    EXPECT_EQ(scene->puppy->texture()->index(), 0);
    scene->update(20);
    EXPECT_EQ(scene->started, 20);
    scene->update(21);
    preview.apply(0); // the same counter: nothing
    EXPECT_EQ(scene->started, 20);
}

} // namespace
