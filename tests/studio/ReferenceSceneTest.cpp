/*
 * Tests the reference scene's idle video, its petting and excited clips, the preview flags and
 * replay, and then a petting view's click handling. playTo moves the clock in frames of at most
 * 1/24 s and trims the last step so that elapsed lands on the target. This relies on elapsed
 * advancing by the real gap. The view tests present the scene in a GoldenPettingPreviewView sized
 * to the scene and send it single and double clicks.
 */
#include "scene/ClipFixtures.h"

#include "studio/GoldenPettingPreviewView.h"
#include "studio/GoldenReferenceScene.h"

#include "scene/GoldenIdleVideo.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class ReferenceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        clipfixtures::useClipFixtures();
        scene = std::make_shared<GoldenReferenceScene>(QSizeF(850, 380));
    }
    // Plays the clock to clip time `until` in frames of 1/24 s.
    void playTo(double until) {
        // The first update only records the reference time, so it adds nothing to elapsed.
        if (!scene->previous) {
            scene->update(now);
        }
        while (scene->elapsed < until - 1e-9) {
            now += std::min(1.0 / 24, until - scene->elapsed);
            scene->update(now);
        }
    }
    QString clip() const { return scene->puppy->actionKind; }

    GoldenReferenceScenePtr scene;
    double now = 100;
};

TEST_F(ReferenceSceneTest, StudioScaleAndTheIdleLoop) {
    const GoldenReferenceRig& rig = *scene->puppy;
    EXPECT_EQ(rig.body->size(), QSizeF(528, 352));
    EXPECT_EQ(rig.restingY, 0);
    EXPECT_EQ(scene->puppy->position(), QPointF(425, -2.5));
    EXPECT_EQ(rig.idleVideoBody->size(), QSizeF(760, 360));
    EXPECT_EQ(rig.idleVideoBody->position().y(), 2.5);
    EXPECT_TRUE(rig.body->isHidden());
    EXPECT_FALSE(rig.idleVideoBody->isHidden());
    struct Case {
        double t;
        int frame;
    };
    // The loop shows 24 frames a second and repeats every 5 s. At 4.99 s it shows frame 119, at 5
    // s frame 0, and before 0 it shows frame 0.
    for (const Case& c : {Case{0, 0}, Case{1, 24}, Case{4.99, 119}, Case{5, 0}, Case{-1, 0}}) {
        scene->show(c.t);
        EXPECT_EQ(rig.idleVideoBody->texture()->index(), c.frame) << c.t;
        EXPECT_TRUE(clip().isEmpty());
    }
}

TEST_F(ReferenceSceneTest, PettingQueuesOneMoreThatStartsWhenTheFirstEnds) {
    playTo(1);
    scene->startPetting();
    // Petting lasts 8 s. A click while it runs queues one more, and further clicks add nothing.
    EXPECT_NEAR(*scene->pettingAt, 1, 1e-9);
    playTo(3);
    EXPECT_EQ(clip(), "petting");
    scene->startPetting();
    scene->startPetting(); // adds nothing
    EXPECT_TRUE(scene->pettingQueued);
    playTo(8.95);
    EXPECT_NEAR(*scene->pettingAt, 1, 1e-9);
    EXPECT_TRUE(scene->pettingQueued);
    playTo(9.05);
    // It started on the first frame at which the first one's 8 s were over,
    // from its own first frame.
    EXPECT_GE(*scene->pettingAt, 9.0 - 1e-9);
    EXPECT_LT(*scene->pettingAt, 9.0 + 1.0 / 24);
    EXPECT_FALSE(scene->pettingQueued);
    EXPECT_EQ(clip(), "petting");
    EXPECT_EQ(scene->puppy->newExcitedStart, scene->pettingAt);
    playTo(17.1);
    // The second petting, from 9 s to 17 s, has ended, and no clip shows.
    EXPECT_TRUE(clip().isEmpty());
}

TEST_F(ReferenceSceneTest, AJumpDropsClicksAndCutsPettingOff) {
    playTo(1);
    scene->startPetting();
    scene->startPetting();
    ASSERT_TRUE(scene->pettingQueued);
    playTo(2);
    // A jump cancels the running petting and the queued one.
    scene->startExcited();
    EXPECT_NEAR(*scene->excitedAt, 2, 1e-9);
    EXPECT_FALSE(scene->pettingAt);
    EXPECT_FALSE(scene->pettingQueued);
    playTo(2.5);
    EXPECT_EQ(clip(), "excited");
    // For 3 s after the jump, from 2 s to 5 s, clicks and further jumps are dropped.
    scene->startPetting(); // within 3 s of the jump: dropped, not queued
    EXPECT_FALSE(scene->pettingAt);
    EXPECT_FALSE(scene->pettingQueued);
    playTo(4.9);
    scene->startExcited(); // ignored too
    EXPECT_NEAR(*scene->excitedAt, 2, 1e-9);
    playTo(5.05);
    EXPECT_TRUE(clip().isEmpty()); // the window closed: back to the loop
    scene->startPetting();
    // With the window closed, a petting starts at the current elapsed time.
    EXPECT_EQ(scene->pettingAt, scene->elapsed);
}

TEST_F(ReferenceSceneTest, PreviewFlagsAndReplay) {
    scene->pettingPreview = true;
    scene->excitedPreview = true;
    scene->show(0);
    // With both flags set, show picks petting, which holds through 7.9 s. Excited alone shows at
    // 2.9 s but not at 3.0 s.
    EXPECT_EQ(clip(), "petting"); // petting wins over the jump
    scene->show(7.9);
    EXPECT_EQ(clip(), "petting");
    scene->pettingPreview = false;
    scene->show(2.9);
    EXPECT_EQ(clip(), "excited");
    scene->show(3.0);
    EXPECT_TRUE(clip().isEmpty());

    scene->pettingPreview = true;
    playTo(2);
    scene->startExcited();
    scene->playing = false;
    // Replay clears pending clicks and jumps and resumes playing, but keeps both preview flags.
    scene->replay();
    EXPECT_FALSE(scene->pettingAt);
    EXPECT_FALSE(scene->excitedAt);
    EXPECT_FALSE(scene->pettingQueued);
    EXPECT_TRUE(scene->playing);
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_TRUE(scene->pettingPreview);
    EXPECT_TRUE(scene->excitedPreview);
}

TEST_F(ReferenceSceneTest, ClicksWhilePausedTakeTheFrozenTime) {
    playTo(2);
    scene->playing = false;
    const double frozen = scene->elapsed;
    // While paused, the click takes the frozen time, and updates do not move it.
    scene->startPetting();
    EXPECT_EQ(scene->pettingAt, frozen);
    scene->update(now += 1);
    EXPECT_EQ(scene->elapsed, frozen);
    EXPECT_EQ(clip(), "petting");
}

class PettingViewTest : public ReferenceSceneTest {
protected:
    void SetUp() override {
        ReferenceSceneTest::SetUp();
        view.resize(850, 380);
        // An interval of 0 lets a single click resolve on the next turn of the event loop.
        view.setDoubleClickInterval(0);
        view.presentScene(scene);
    }
    GoldenPettingPreviewView view;
};

TEST_F(PettingViewTest, ASingleClickPetsAfterTheDoubleClickInterval) {
    view.setDoubleClickInterval(5000);
    view.handleClick(QPointF(425, 200), 1);
    EXPECT_TRUE(view.hasPendingClick());
    EXPECT_FALSE(scene->pettingAt); // not yet
    view.setDoubleClickInterval(0);
    // The second click replaces the pending one, which was held by the 5000 ms interval. qWaitFor
    // runs events until the petting arrives.
    view.handleClick(QPointF(425, 200), 1); // replaces the pending one
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene->pettingAt.has_value(); }));
    EXPECT_FALSE(view.hasPendingClick());
}

TEST_F(PettingViewTest, ADoubleClickJumpsAtOnceAndCancelsThePetting) {
    // What a double click delivers: a press, then a double-click press.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(425, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(425, 200));
    EXPECT_TRUE(view.hasPendingClick());
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(425, 200));
    EXPECT_TRUE(scene->excitedAt);
    EXPECT_FALSE(view.hasPendingClick());
    EXPECT_FALSE(scene->pettingAt);
}

TEST_F(PettingViewTest, ClicksBesideThePuppyOrOnAnotherSceneDoNothing) {
    // A click at x = 10 is beside the puppy, and one at y = 10 is above its head. Neither sets
    // anything.
    view.handleClick(QPointF(10, 200), 1);
    view.handleClick(QPointF(10, 200), 2);
    view.handleClick(QPointF(425, 10), 2); // above its head
    EXPECT_FALSE(view.hasPendingClick());
    EXPECT_FALSE(scene->excitedAt);
    // Once another scene is presented, a click on the puppy's spot no longer reaches the reference
    // scene.
    view.presentScene(std::make_shared<stage::Scene>(QSizeF(850, 380)));
    view.handleClick(QPointF(425, 200), 2);
    EXPECT_FALSE(scene->excitedAt);
}

TEST_F(PettingViewTest, APendingClickForAGoneSceneDoesNothing) {
    view.setDoubleClickInterval(1);
    view.handleClick(QPointF(425, 200), 1);
    std::weak_ptr<GoldenReferenceScene> weak = scene;
    view.presentScene(nullptr);
    scene.reset();
    // The weak pointer expiring shows the view kept no strong hold on the scene. The pending click
    // then clears without effect.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.hasPendingClick(); }));
}

} // namespace
