/*
 * Drives the studio pages through their own widgets and checks the state they hand to their views.
 * For the full-body page that is play and pause, replay and the camera picker; for the puppy page
 * it is four buttons and a speed picker. The tests also check how showing and hiding a page or the
 * portrait starts and pauses its scene. Clicks go through the real buttons, so each check also
 * covers the titles the pages keep in step with the scene's playing state.
 */
#include "StudioFixtures.h"

#include "studio/GoldenFullBodyStudio.h"
#include "studio/GoldenPuppyStudio.h"
#include "studio/GoldenPuppyStudioPortrait.h"

#include "home/PawButton.h"
#include "home/RoundedFill.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

TEST(GoldenFullBodyStudio, PlaysReplaysAndTurnsTheCamera) {
    GoldenFullBodyStudio page;
    // Constructing the page already ran the first update, so the three-quarter angle is applied
    // without any picker change.
    GoldenFullBodyView& view = *page.preview()->view();
    const auto camera = view.model().camera;
    // Made: the first update applied the angle and restarted the movement.
    EXPECT_EQ(page.preview()->coordinator.value, "Three-quarter");
    EXPECT_EQ(camera->position(), QVector3D(4, 2.6f, 4));
    // The card's fill is fully transparent on this page.
    EXPECT_EQ(static_cast<RoundedFill*>(page.card())->fill().opacity(), 0); // no fill
    QComboBox* picker = page.anglePicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->parentWidget()->width(), 230);
    EXPECT_EQ(picker->accessibleName(), "View");

    // Advances at 1 and then 3 leave an elapsed time of 2, the span between them, which the pause
    // and the picker change then keep.
    view.advance(1);
    view.advance(3);
    const auto buttons = page.buttons();
    buttons[0]->click(); // Pause
    EXPECT_FALSE(view.playing());
    EXPECT_EQ(buttons[0]->text(), "Play");
    picker->setCurrentText("Side"); // moves the camera only
    EXPECT_EQ(camera->position(), QVector3D(5, 2.2f, 0.3f));
    EXPECT_NEAR(view.elapsed(), 2, 1e-9);
    EXPECT_FALSE(view.playing());
    // Replay resumes even from a pause, clears the start so the movement begins again at the next
    // advance, and leaves the chosen angle alone.
    buttons[1]->click(); // Replay stretch, while paused
    EXPECT_TRUE(view.playing());
    EXPECT_EQ(view.elapsed(), 0);
    EXPECT_FALSE(view.started().has_value());
    EXPECT_EQ(buttons[0]->text(), "Pause");
    EXPECT_EQ(camera->position(), QVector3D(5, 2.2f, 0.3f)); // the angle stays
}

TEST(GoldenPuppyStudio, ButtonsAndSpeedsDriveTheScene) {
    GoldenPuppyStudio page;
    GoldenPuppyScene& scene = *page.scene();
    EXPECT_EQ(page.sceneView()->scene(), page.scene());
    EXPECT_EQ(page.sceneView()->accessibleName(),
              "Animated golden retriever puppy blinking and wagging its tail");
    const auto buttons = page.buttons();
    ASSERT_EQ(buttons.size(), 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(static_cast<PawButton*>(buttons[i])->soft());
    }

    struct Step {
        const char* what;
        // Button 0 toggles pause and play; buttons 1 to 3 start the wake, start the idle loop, and
        // replay whichever loop was chosen last.
        int button; // -1: none
        bool waking;
        bool playing;
        const char* firstTitle;
    };
    const Step steps[] = {
        {"Wake & stretch", 1, true, true, "Pause"},
        {"Pause", 0, true, false, "Play"},
        {"Play", 0, true, true, "Pause"},
        {"Idle", 2, false, true, "Pause"},
        {"Pause again", 0, false, false, "Play"},
        {"Replay: the idle loop", 3, false, true, "Pause"},
        {"Wake & stretch again", 1, true, true, "Pause"},
    };
    for (const Step& step : steps) {
        // elapsed is set away from zero before each click, so a restart shows up as a reset to 0.
        scene.elapsed = 0.8;
        buttons[step.button]->click();
        EXPECT_EQ(scene.waking, step.waking) << step.what;
        EXPECT_EQ(scene.playing, step.playing) << step.what;
        EXPECT_EQ(page.playing(), step.playing) << step.what;
        EXPECT_EQ(buttons[0]->text(), step.firstTitle) << step.what;
        if (step.button != 0) {
            EXPECT_EQ(scene.elapsed, 0) << step.what; // starts from its beginning
        }
    }

    QComboBox* speed = page.speedPicker();
    EXPECT_EQ(speed->parentWidget()->width(), 200);
    EXPECT_EQ(speed->currentText(), "Normal");
    const double rates[] = {0.5, 1.0, 1.5};
    for (int i = 0; i < 3; ++i) {
        speed->setCurrentIndex(i);
        // Index 0 to 2 map to rates 0.5, 1.0 and 1.5, and the picker opens on index 1, Normal.
        EXPECT_EQ(scene.playbackRate, rates[i]);
    }
    buttons[3]->click(); // the rate stays across replays
    EXPECT_EQ(scene.playbackRate, 1.5);
}

TEST(GoldenPuppyStudio, AppearingStartsTheWakeAndLeavingPauses) {
    GoldenPuppyStudio page;
    GoldenPuppyScene& scene = *page.scene();
    page.buttons()[2]->click(); // Idle
    page.buttons()[0]->click(); // Pause
    // Showing restarts the wake from 0 and plays it, whatever loop or pause came before.
    page.show();
    EXPECT_TRUE(scene.waking);
    EXPECT_TRUE(scene.playing);
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_EQ(page.buttons()[0]->text(), "Pause");
    page.hide();
    EXPECT_FALSE(scene.playing);
    // Hiding pauses only the scene; the page's own playing flag stays true.
    EXPECT_TRUE(page.playing()); // the page's own state stays
    scene.elapsed = 2;
    page.show(); // back: the wake afresh
    EXPECT_TRUE(scene.waking);
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_TRUE(scene.playing);
}

TEST(GoldenPuppyStudioPortrait, PlaysTheIdleLoopWhileShown) {
    GoldenPuppyStudioPortrait portrait;
    EXPECT_EQ(portrait.accessibleName(), "Golden retriever puppy");
    EXPECT_EQ(portrait.sizeHint(), QSize(320, 280));
    // When shown, the portrait's scene takes the 320 by 280 size, plays only the idle loop and
    // pauses again on hide.
    portrait.show();
    EXPECT_EQ(portrait.scene()->size(), QSizeF(320, 280));
    EXPECT_TRUE(portrait.scene()->playing);
    EXPECT_FALSE(portrait.scene()->waking);
    portrait.hide();
    EXPECT_FALSE(portrait.scene()->playing);
    portrait.show();
    EXPECT_TRUE(portrait.scene()->playing);
    EXPECT_FALSE(portrait.scene()->waking); // never the wake
}

} // namespace
