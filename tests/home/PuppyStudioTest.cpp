/*
 * Drives the PuppyStudio page through its child widgets, found by object name, and checks the
 * scene in its animation preview. The page keeps a selection, a replay count and a playing flag.
 * The play/pause button flips the flag and pauses the preview's scene view but keeps the same
 * scene. Replay and choosing a different animation both replace the scene with a fresh one that
 * starts at zero and plays. The detail and caption labels follow the selected animation.
 */
#include "home/PuppyStudio.h"
#include "home/PawButton.h"
#include "home/StudioAnimationPreview.h"

#include "ClipFixtures.h"

#include "platform/stage/SceneView.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PuppyStudioTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }

    // Looks up a child by object name, and a missing one is reported by name as a failure.
    template <typename T> T* child(const char* name) {
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    StudioAnimationScenePtr scene() { return page.preview()->scene(); }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // helper emits it itself to act like one.
    void choose(const QString& title) {
        QComboBox* picker = child<QComboBox>("animationPicker");
        const int index = picker->findText(title);
        // An ASSERT in a void helper ends only this helper, not the test.
        ASSERT_GE(index, 0) << qPrintable(title);
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }

    PuppyStudio page;
};

} // namespace

TEST_F(PuppyStudioTest, ANewPageStartsOnTheIdleLoopPlaying) {
    EXPECT_EQ(page.selection(), StudioAnimation::idle);
    EXPECT_EQ(page.replay(), 0);
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(text("eyebrow"), "PUPPY STUDIO");
    EXPECT_EQ(text("title"), "Little moments. Big personality.");
    EXPECT_EQ(text("detail"), "Gentle blinking and tail wagging, on a continuous loop.");
    EXPECT_EQ(text("caption"), QString::fromUtf8("5 seconds · Looping"));
    EXPECT_EQ(child<PawButton>("playPause")->text(), "Pause");
    EXPECT_FALSE(child<PawButton>("playPause")->soft());
    EXPECT_EQ(child<PawButton>("replay")->text(), "Replay animation");
    EXPECT_TRUE(child<PawButton>("replay")->soft());
    QComboBox* picker = child<QComboBox>("animationPicker");
    EXPECT_EQ(picker->accessibleName(), "Animation");
    // Twelve entries, in the order of StudioAnimation::allCases and shown by raw value.
    ASSERT_EQ(picker->count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(picker->itemText(i), StudioAnimation::allCases()[std::size_t(i)].rawValue());
    }
    EXPECT_EQ(picker->currentText(), "Sitting idle");
    ASSERT_TRUE(scene());
    EXPECT_EQ(scene()->animation, StudioAnimation::idle);
    EXPECT_TRUE(scene()->playing);
}

TEST_F(PuppyStudioTest, PausePlayAndReplay) {
    PawButton* play = child<PawButton>("playPause");
    // Pause and play keep this scene object and change only its playing flag and the view's paused
    // state.
    const StudioAnimationScenePtr first = scene();
    play->click();
    EXPECT_FALSE(page.playing());
    EXPECT_EQ(play->text(), "Play");
    EXPECT_FALSE(first->playing);
    EXPECT_TRUE(page.preview()->sceneView()->isPaused());
    play->click();
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(play->text(), "Pause");
    EXPECT_EQ(scene(), first); // playing again resumes the same moment
    EXPECT_TRUE(first->playing);

    // Replay while paused: the moment from its start, playing.
    play->click();
    first->elapsed = 3;
    child<PawButton>("replay")->click();
    EXPECT_EQ(page.replay(), 1);
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(play->text(), "Pause");
    ASSERT_NE(scene(), first);
    EXPECT_EQ(scene()->animation, StudioAnimation::idle);
    EXPECT_EQ(scene()->elapsed, 0);
    EXPECT_TRUE(scene()->playing);
    EXPECT_FALSE(page.preview()->sceneView()->isPaused());
}

TEST_F(PuppyStudioTest, ChoosingAMomentReplacesTheSceneAndPlays) {
    const StudioAnimationScenePtr first = scene();
    // Picking the current selection does not rebuild the scene.
    choose("Sitting idle"); // already selected: nothing changes
    EXPECT_EQ(scene(), first);

    // Pausing first shows that choosing a new animation starts it playing.
    child<PawButton>("playPause")->click();
    ASSERT_FALSE(page.playing());
    choose("Petting");
    EXPECT_EQ(page.selection(), StudioAnimation::petting);
    EXPECT_TRUE(page.playing());
    EXPECT_EQ(child<PawButton>("playPause")->text(), "Pause");
    ASSERT_NE(scene(), first);
    EXPECT_EQ(scene()->animation, StudioAnimation::petting);
    EXPECT_TRUE(scene()->playing);
    EXPECT_EQ(text("detail"), "Plays once, then returns to the sitting animation.");
    EXPECT_EQ(text("caption"), QString::fromUtf8("8 seconds · Plays once"));

    choose("Sleep");
    EXPECT_EQ(text("detail"), "Settles down to sleep, then stays in the sleeping pose.");
    EXPECT_EQ(text("caption"), QString::fromUtf8("5 seconds · Plays once"));
    // Choosing animations leaves the replay count at 0.
    EXPECT_EQ(page.replay(), 0);
}

TEST_F(PuppyStudioTest, ThePreviewFillsItsPanel360High) {
    page.resize(900, 700);
    page.show();
    QApplication::processEvents();
    StudioAnimationPreview* preview = page.preview();
    // The height is the page's previewHeight constant, and the width spans the full 900.
    EXPECT_EQ(preview->height(), PuppyStudio::previewHeight);
    EXPECT_EQ(preview->width(), 900);
    // The panel's rounded corners clip the preview.
    EXPECT_FALSE(preview->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(preview->mask().contains(QPoint(450, 180)));
    // At this size the puppy is drawn at a horizontal scale of 1.
    EXPECT_DOUBLE_EQ(scene()->puppy->xScale(), 1.0);
}
