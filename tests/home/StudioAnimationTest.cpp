/*
 * Checks the studio's animation moments, their scene and their preview. `StudioAnimation` gives
 * each of twelve moments a title, duration, caption and detail. It parses titles back only on an
 * exact match and maps elapsed time to rig flags. `StudioAnimationScene` advances elapsed time
 * from frame timestamps by clamped steps, renders the rig for the current moment, and fits the
 * stage to its size. `StudioAnimationPreview` keeps one scene per moment and replay count and
 * pauses its `SceneView` when not playing. Scene tests install clip fixtures first, and preview
 * tests drive frames with an injected clock.
 */
#include "home/StudioAnimation.h"
#include "home/PreviewCoordinator.h"
#include "home/StudioAnimationPreview.h"
#include "home/StudioAnimationScene.h"

#include "ClipFixtures.h"

#include "platform/stage/SceneView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using A = StudioAnimation;

// `allCases` must list the moments in this order. `fromRawValue` accepts only the exact title, so
// other case, stray whitespace and empty text all fail.
TEST(StudioAnimationTest, TheTwelveMomentsInOrder) {
    struct Row {
        A animation;
        const char* title;
        double duration;
        const char* caption;
        const char* detail;
    };
    const char* once = "Plays once, then returns to the sitting animation.";
    const Row rows[] = {
        {A::water, "Give a drink", 8, "8 seconds · Plays once", once},
        {A::bubbles, "Bubbles", 8, "8 seconds · Plays once", once},
        {A::roll, "Roll over", 8, "8 seconds · Plays once", once},
        {A::idle, "Sitting idle", 5, "5 seconds · Looping",
         "Gentle blinking and tail wagging, on a continuous loop."},
        {A::selfPlay, "Self-play", 7, "7 seconds · Plays once", once},
        {A::petting, "Petting", 8, "8 seconds · Plays once", once},
        {A::excited, "Excited jumps", 8, "8 seconds · Plays once", once},
        {A::fetch, "Play with ball", 8, "8 seconds · Plays once", once},
        {A::grooming, "Grooming", 8, "8 seconds · Plays once", once},
        {A::treats, "Treats", 8, "8 seconds · Plays once", once},
        {A::hungry, "Hungry", 8, "8 seconds · Plays once", once},
        {A::sleep, "Sleep", 5, "5 seconds · Plays once",
         "Settles down to sleep, then stays in the sleeping pose."},
    };
    ASSERT_EQ(A::allCases().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(A::allCases()[i], row.animation) << i;
        EXPECT_EQ(row.animation.rawValue(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.animation.duration(), row.duration) << row.title;
        EXPECT_EQ(row.animation.caption(), QString::fromUtf8(row.caption)) << row.title;
        EXPECT_EQ(row.animation.detail(), QString::fromUtf8(row.detail)) << row.title;
        EXPECT_EQ(A::fromRawValue(QString::fromUtf8(row.title)), row.animation);
    }
    for (const char* other : {"sitting idle", "Idle", "Sitting idle ", "", "Sleep\n"}) {
        EXPECT_FALSE(A::fromRawValue(QString::fromUtf8(other))) << other;
    }
}

// Builds a `RigFlags` with a single member set, chosen by pointer to member.
TEST(StudioAnimationTest, EachMomentDrivesItsOwnClipUntilItsDurationEnds) {
    using F = A::RigFlags;
    auto flag = [](bool F::*member) {
        F f;
        f.*member = true;
        return f;
    };
    struct Row {
        A animation;
        double elapsed;
        F flags;
    };
    // Flags hold while elapsed is below the duration and clear exactly at it: water at 7.999 is
    // set, at 8 clear. Idle never sets a flag, self-play sets `look`, and sleep keeps `sleeping`
    // long past its 5 seconds.
    const Row rows[] = {
        {A::water, 0, flag(&F::water)},
        {A::water, 7.999, flag(&F::water)},
        {A::water, 8, F{}},
        {A::bubbles, 1, flag(&F::bubbles)},
        {A::roll, 1, flag(&F::roll)},
        {A::idle, 0, F{}},
        {A::idle, 100, F{}},
        {A::selfPlay, 6.9, flag(&F::look)},
        {A::selfPlay, 7, F{}},
        {A::petting, 7.9, flag(&F::petting)},
        {A::petting, 8.0, F{}},
        {A::excited, 3, flag(&F::excited)},
        {A::fetch, 3, flag(&F::fetching)},
        {A::grooming, 3, flag(&F::grooming)},
        {A::treats, 3, flag(&F::treats)},
        {A::hungry, 3, flag(&F::hungry)},
        {A::sleep, 0, flag(&F::sleeping)},
        {A::sleep, 4.9, flag(&F::sleeping)},
        {A::sleep, 20, flag(&F::sleeping)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.animation.rigFlags(row.elapsed), row.flags)
            << qPrintable(row.animation.rawValue()) << " at " << row.elapsed;
    }
}

// A step is the frame delta clamped to [0, 0.1]. Negative and NaN give 0; huge and infinite deltas
// give 0.1.
TEST(StudioAnimationTest, AFrameStepsAtMostATenthForwardAndNeverBack) {
    struct Row {
        double delta;
        double step;
    };
    const Row rows[] = {{0.5, 0.1},
                        {0.1, 0.1},
                        {0.0999, 0.0999},
                        {1.0 / 60, 1.0 / 60},
                        {0, 0},
                        {-0.2, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {1e300, 0.1},
                        {std::numeric_limits<double>::infinity(), 0.1}};
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(StudioAnimationScene::step(row.delta), row.step) << row.delta;
    }
}

// A replay of −1 marks a coordinator that has not yet been applied.
TEST(StudioAnimationTest, PreviewCoordinatorsStartUnapplied) {
    const auto none = makePreviewCoordinator<std::optional<StudioAnimation>>();
    EXPECT_EQ(none.replay, -1);
    EXPECT_FALSE(none.value);
    const auto flag = makePreviewCoordinator(false);
    EXPECT_EQ(flag.replay, -1);
    EXPECT_FALSE(flag.value);
    const auto angle = makePreviewCoordinator(QString());
    EXPECT_TRUE(angle.value.isEmpty());
}

// Installs clip fixtures before each scene test, so the rig loads known clips.
class StudioSceneTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }
};

// A new scene is 760×360 with a transparent background. The rig stands centred at x = 760/2 = 380
// on the ground, and the first idle frame is shown at the full 760 width.
TEST_F(StudioSceneTest, ANewSceneStandsTheRigOnTheStageAndRendersIt) {
    StudioAnimationScene scene(A::idle);
    EXPECT_EQ(scene.size(), QSizeF(760, 360));
    EXPECT_EQ(scene.backgroundColor().alpha(), 0);
    EXPECT_EQ(scene.scaleMode(), stage::Scene::ScaleMode::ResizeFill);
    EXPECT_EQ(scene.puppy->parent(), &scene);
    EXPECT_EQ(scene.puppy->body->size(), QSizeF(528, 352));
    EXPECT_DOUBLE_EQ(scene.puppy->drawingScale(), 1);
    EXPECT_EQ(scene.puppy->restingY, 0);
    EXPECT_EQ(scene.puppy->position(), QPointF(380, 0));
    EXPECT_TRUE(scene.playing);
    EXPECT_FALSE(scene.previous);
    EXPECT_EQ(scene.elapsed, 0);
    // The first idle frame, at full size.
    const stage::TexturePtr& shown = scene.puppy->idleVideoBody->texture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->sourceName().endsWith("/idle.mov"));
    EXPECT_EQ(shown->index(), 0);
    EXPECT_DOUBLE_EQ(scene.puppy->idleVideoBody->size().width(), 760);
}

// Trace: at 50 only `previous` is set. At 50.5 the 0.5 delta is clamped to 0.1. 50.55 adds 0.05,
// giving 0.15, and the earlier 50.4 adds 0. While paused, `previous` moves but elapsed does not,
// so 50.52 adds only 0.02, giving 0.17. After `framesWillResume`, 900 is a first frame again.
TEST_F(StudioSceneTest, ElapsedFollowsFramesOnlyWhilePlaying) {
    StudioAnimationScene scene(A::petting);
    scene.update(50); // the first frame only notes its time
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_EQ(scene.previous, 50);
    scene.update(50.5);
    EXPECT_NEAR(scene.elapsed, 0.1, 1e-12);
    scene.update(50.55);
    EXPECT_NEAR(scene.elapsed, 0.15, 1e-12);
    scene.update(50.4); // earlier than the previous frame
    EXPECT_NEAR(scene.elapsed, 0.15, 1e-12);
    scene.playing = false;
    scene.update(50.45);
    scene.update(50.5);
    EXPECT_NEAR(scene.elapsed, 0.15, 1e-12);
    EXPECT_EQ(scene.previous, 50.5); // followed while paused: no jump on play
    scene.playing = true;
    scene.update(50.52);
    EXPECT_NEAR(scene.elapsed, 0.17, 1e-12);
    // After frames stopped, the next one is a fresh start.
    scene.framesWillResume();
    scene.update(900);
    EXPECT_NEAR(scene.elapsed, 0.17, 1e-12);
    scene.update(900.05);
    EXPECT_NEAR(scene.elapsed, 0.22, 1e-12);
}

// The petting clip plays while elapsed is below 8 and clears at 8. Sleep at 20 holds its
// transition on frame 119.
TEST_F(StudioSceneTest, TheRigPlaysTheClipThenReturnsToItsLoop) {
    StudioAnimationScene scene(A::petting);
    scene.elapsed = 1;
    scene.render();
    EXPECT_EQ(scene.puppy->actionKind, "petting");
    scene.elapsed = 7.9;
    scene.render();
    EXPECT_EQ(scene.puppy->actionKind, "petting");
    scene.elapsed = 8;
    scene.render();
    EXPECT_TRUE(scene.puppy->actionKind.isEmpty());

    StudioAnimationScene sleep(A::sleep);
    sleep.elapsed = 20;
    sleep.render();
    EXPECT_TRUE(sleep.puppy->sleepStart.has_value());
    EXPECT_EQ(sleep.puppy->transitionTexture->textureValue()->index(), 119);
}

// Scale is the smaller of width/760 and height/360, so 1000×180 gives min(1.32, 0.5) = 0.5. The
// rig sits at x = width/2 and y = (height − 360 × scale)/2, so 380×360 gives (360 − 180)/2 = 90.
TEST_F(StudioSceneTest, TheStageIsFittedAndStandsOnItsGround) {
    struct Row {
        QSizeF size;
        double scale;
        QPointF position;
    };
    const Row rows[] = {{{380, 360}, 0.5, {190, 90}},
                        {{1520, 360}, 1, {760, 0}},
                        {{760, 360}, 1, {380, 0}},
                        {{760, 720}, 1, {380, 180}},
                        {{1000, 180}, 0.5, {500, 0}}};
    for (const Row& row : rows) {
        StudioAnimationScene scene(A::idle);
        scene.setSize(row.size);
        EXPECT_DOUBLE_EQ(scene.puppy->xScale(), row.scale) << row.size.width();
        EXPECT_DOUBLE_EQ(scene.puppy->yScale(), row.scale) << row.size.width();
        EXPECT_EQ(scene.puppy->position(), row.position) << row.size.width();
    }
}

class StudioPreviewTest : public StudioSceneTest {
protected:
    // The clock is set before the scene is fetched, so every frame the test drives reads `clock`.
    StudioAnimationScenePtr sceneOf(const StudioAnimationPreview& preview) {
        preview.sceneView()->setClock([this] { return clock; });
        return preview.scene();
    }
    double clock = 10;
};

// Asking again for the same moment, or to play, keeps the scene. A new moment or a new replay
// count makes a fresh scene starting at elapsed 0.
TEST_F(StudioPreviewTest, ANewSceneOnlyForANewMomentOrReplay) {
    StudioAnimationPreview preview(A::idle, 0, true);
    const StudioAnimationScenePtr first = preview.scene();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->animation, A::idle);
    EXPECT_EQ(preview.coordinator().replay, 0);
    EXPECT_EQ(preview.coordinator().value, A::idle);

    preview.setAnimation(A::idle); // the same moment again
    preview.setPlaying(true);
    EXPECT_EQ(preview.scene(), first);

    preview.setAnimation(A::petting);
    const StudioAnimationScenePtr second = preview.scene();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->animation, A::petting);

    preview.setReplay(1);
    const StudioAnimationScenePtr third = preview.scene();
    EXPECT_NE(third, second);
    EXPECT_EQ(third->animation, A::petting);
    EXPECT_EQ(third->elapsed, 0);
    EXPECT_EQ(preview.coordinator().replay, 1);
}

// A preview that is not playing stays paused and runs no frames even when shown. Rendering one
// frame at 380×360 gives a 0.5 scale and the first idle frame. Every fourth pixel is scanned for
// an opaque one.
TEST_F(StudioPreviewTest, ANonPlayingPreviewIsAStillOfTheFirstIdleFrame) {
    StudioAnimationPreview still(A::idle, 0, false);
    StudioAnimationScenePtr scene = sceneOf(still);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->playing);
    EXPECT_TRUE(still.sceneView()->isPaused());
    still.resize(380, 360);
    still.show();
    EXPECT_FALSE(still.sceneView()->isRunningFrames());
    const QImage picture = still.sceneView()->renderCurrentFrame();
    EXPECT_EQ(picture.size(), QSize(380, 360));
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_EQ(scene->puppy->idleVideoBody->texture()->index(), 0);
    EXPECT_DOUBLE_EQ(scene->puppy->xScale(), 0.5);
    // Drawn: the fixture's idle colour is somewhere in the picture.
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; y += 4) {
        for (int x = 0; x < picture.width() && !drawn; x += 4) {
            drawn = qAlpha(picture.pixel(x, y)) == 255;
        }
    }
    EXPECT_TRUE(drawn);
}

// Frames at 10 and 10.05 give 0.05. After a pause while the clock jumps to 60, resuming keeps the
// same scene and the first frame adds nothing. 60.02 then adds 0.02, giving 0.07.
TEST_F(StudioPreviewTest, PlayingPassesToTheSceneAndResumesWithoutAJump) {
    StudioAnimationPreview preview(A::petting, 0, true);
    StudioAnimationScenePtr scene = sceneOf(preview);
    preview.sceneView()->frame();
    clock = 10.05;
    preview.sceneView()->frame();
    EXPECT_NEAR(scene->elapsed, 0.05, 1e-12);
    preview.setPlaying(false);
    EXPECT_FALSE(scene->playing);
    EXPECT_TRUE(preview.sceneView()->isPaused());
    clock = 60; // a long pause
    preview.setPlaying(true);
    EXPECT_TRUE(scene->playing);
    EXPECT_EQ(preview.scene(), scene);
    preview.sceneView()->frame();
    EXPECT_NEAR(scene->elapsed, 0.05, 1e-12);
    clock = 60.02;
    preview.sceneView()->frame();
    EXPECT_NEAR(scene->elapsed, 0.07, 1e-12);
}

} // namespace
