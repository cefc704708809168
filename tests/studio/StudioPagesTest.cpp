/*
 * Checks the studio's page list and the widgets it builds, then drives single pages and the window
 * through their buttons. The first test walks studioPages() in step with a static table of
 * expected texts, card heights and button labels, so the table's order must match the list's. The
 * other tests click Pause, Replay and loop controls and read the results back from the page's
 * preview scene or coordinator. SetUp points the frame sources at the fixture folder before any
 * page is made, so every page loads its pictures from there.
 */
#include "StudioFixtures.h"

#include "studio/ButterflyPreview.h"
#include "studio/GoldenFoodStudio.h"
#include "studio/GoldenGreetingStudio.h"
#include "studio/GoldenReferenceStudio.h"
#include "studio/GoldenRest120Studio.h"
#include "studio/GoldenScratchStudio.h"
#include "studio/GoldenSeatedStudio.h"
#include "studio/GoldenWalkStudio.h"
#include "studio/StudioPages.h"
#include "studio/StudioWindow.h"

#include "app/SettingsSwitch.h"
#include "home/HomeText.h"
#include "home/PawButton.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// One row of expected page content. The strings are UTF-8 and are compared through
// QString::fromUtf8, since some footnotes hold a middle dot. `buttons` lists labels in the order
// page->buttons() returns them, and `cardHeight` is the card's height in pixels.
struct PageCase {
    const char* name;
    const char* title;
    const char* headline;
    const char* description;
    const char* footnote;
    std::vector<const char*> buttons;
    int cardHeight;
};

// Built once on first use as a function-local static. Rows are matched to studioPages() by
// position, and any pages beyond the table's nine rows go unchecked, as the size check below only
// asks for at least as many.
const std::vector<PageCase>& pageCases() {
    static const std::vector<PageCase> cases{
        {"GoldenFoodStudio",
         "DINNER IS SERVED",
         "Small paws. Happy meals.",
         "Food appears beside the puppy. It eats in place, then settles back into its familiar "
         "sitting pose.",
         "Approved continuous feeding · 10 seconds · 24 FPS",
         {"Replay feeding", "Loop full feeding"},
         360},
        {"GoldenReferenceStudio",
         "YOUR HAPPY LITTLE COMPANION",
         "A smile. A blink. A little wag.",
         "Your seated puppy, with a gentle tail wag, soft blinking, and relaxed breathing.",
         "Click to pet. Double-click for happy jumps. · 5-second transparent video loop · 24 FPS",
         {"Pause", "Replay puppy loop"},
         380},
        {"GoldenRest120Studio",
         "QUIET LITTLE MOMENTS",
         "A slow wag. Two soft blinks. Pure calm.",
         "A calm seated puppy, with a gentle tail wag and two soft blinks. One coat texture stays "
         "consistent across the five-second loop.",
         "5-second loop · Stable coat · Continuous motion",
         {"Pause", "Replay resting loop"},
         380},
        {"GoldenSeatedStudio",
         "A LITTLE TAIL WAG",
         "Happy to be here.",
         "Your puppy's new look, with a happy smile and a gentle wag. Preview the seated version "
         "first.",
         "24 FPS · Complete puppy images · Seated tail-wag loop",
         {"Pause", "Replay tail wag"},
         380},
        {"GoldenScratchStudio",
         "A LITTLE DOG MOMENT",
         "A little stretch. A happy rest.",
         "A gentle tail wag and blink, with an ear scratch every three minutes and a full-body "
         "stretch every five.",
         "24 FPS · Complete puppy images · Tail wag & blink · Scratch every 3 min · Stretch every "
         "5 "
         "min",
         {"Pause", "Replay scratch", "Replay stretch"},
         380},
        {"GoldenWalkStudio",
         "A LITTLE EXPLORATION",
         "Small paws. A little wander.",
         "First: walk a little. Sniffing and a cozy nap will follow after your approval.",
         "24 FPS frame sequence · Four-leg gait · Body, head, ears and tail",
         {"Pause", "Replay walk"},
         380},
        {"GoldenGreetingStudio",
         "A HAPPY HELLO",
         "You're home!",
         "A little smile, an excited jump, then back to sitting. Preview this greeting before we "
         "create the next animation.",
         "24 FPS · Complete puppy images · Greeting preview",
         {"Pause", "Replay greeting"},
         380},
        {"GoldenFullBodyStudio",
         "FULL-BODY WAKE & STRETCH",
         "A proper puppy stretch.",
         "A 3D movement prototype: straight front legs, chest down, hips up, then back to "
         "standing.",
         "Movement prototype for approval. Character and fur need further art refinement. Drag "
         "to inspect other angles.",
         {"Pause", "Replay stretch"},
         460},
        {"GoldenPuppyStudio",
         "MEET YOUR GOLDEN PUPPY",
         "A little wag. A little hello.",
         "Wake and stretch: sleepy eyes open, shoulders lift, then a gentle return to sitting.",
         "Character preview · Golden retriever puppy · Breathing, blink and tail wag",
         {"Pause", "Wake & stretch", "Idle", "Replay"},
         460},
    };
    return cases;
}

class StudioPagesTest : public ::testing::Test {
protected:
    // Runs before every test, but the fixture folder is a static inside useStudioFixtures, so it
    // is built once and later calls only set the resource folder again.
    void SetUp() override { studiofixtures::useStudioFixtures(); }
};

TEST_F(StudioPagesTest, EveryPageInOrderWithItsTextsAndButtons) {
    const auto& pages = studioPages();
    ASSERT_GE(pages.size(), pageCases().size());
    for (std::size_t i = 0; i < pageCases().size(); ++i) {
        const PageCase& c = pageCases()[i];
        EXPECT_EQ(pages[i].name, c.name);
        // make() hands back a new widget; the unique_ptr owns it and deletes it at the end of each
        // iteration.
        std::unique_ptr<QWidget> widget(pages[i].make());
        // A widget that is not a StudioPage fails here and ends the test, naming the page.
        auto* page = dynamic_cast<StudioPage*>(widget.get());
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(page->titleLabel()->text(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(page->headlineLabel()->text(), QString::fromUtf8(c.headline)) << c.name;
        // The description and footnote are read through HomeText::paragraphText rather than the
        // label's text().
        EXPECT_EQ(HomeText::paragraphText(page->descriptionLabel()),
                  QString::fromUtf8(c.description))
            << c.name;
        EXPECT_EQ(HomeText::paragraphText(page->footnoteLabel()), QString::fromUtf8(c.footnote))
            << c.name;
        EXPECT_EQ(page->card()->height(), c.cardHeight) << c.name;
        const auto buttons = page->buttons();
        // The count is asserted first, so the indexing below never runs past the button list.
        ASSERT_EQ(buttons.size(), qsizetype(c.buttons.size())) << c.name;
        for (std::size_t b = 0; b < c.buttons.size(); ++b) {
            EXPECT_EQ(buttons[qsizetype(b)]->text(), QString::fromUtf8(c.buttons[b])) << c.name;
        }
        // Pause/Play is filled, Replay buttons soft.
        if (QString(c.buttons[0]) == "Pause") {
            // This static_cast relies on the buttons being PawButtons. It only runs on pages whose
            // first button is Pause, and every such row has at least two buttons.
            EXPECT_FALSE(static_cast<PawButton*>(buttons[0])->soft());
            EXPECT_TRUE(static_cast<PawButton*>(buttons[1])->soft());
        }
    }
}

// On the seated page, Pause stops the scene and relabels the button Play. Replay then rewinds the
// scene and plays it again, even while paused.
TEST_F(StudioPagesTest, PausePlayAndReplayDriveTheScene) {
    GoldenSeatedStudio page;
    GoldenSeatedScene* scene = page.preview()->clipScene();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(page.playing());
    // No replay has been requested yet, so a fresh page must leave the counter at zero.
    EXPECT_EQ(page.preview()->coordinator.replay, 0); // applied once when made
    auto buttons = page.buttons();
    buttons[0]->click();
    EXPECT_FALSE(scene->playing);
    EXPECT_EQ(buttons[0]->text(), "Play");
    // A non-zero elapsed time lets the check below show that Replay really rewinds.
    scene->elapsed = 0.7;
    buttons[1]->click(); // Replay while paused: from the start, playing
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_TRUE(scene->playing);
    // The page counts its replays: one click gives 1.
    EXPECT_EQ(page.replay(), 1);
    EXPECT_EQ(buttons[0]->text(), "Pause");
}

// The scratch page's buttons are Pause, Replay scratch and Replay stretch. Replay stretch seeks to
// 3 s and reports 3 as its start time. After a pause, Replay scratch seeks back to 0 and resumes
// playing.
TEST_F(StudioPagesTest, ScratchAndStretchReplayFromTheirStartTimes) {
    GoldenScratchStudio page;
    GoldenScratchScene* scene = page.preview()->clipScene();
    ASSERT_TRUE(scene);
    const auto buttons = page.buttons();
    buttons[2]->click();
    EXPECT_EQ(scene->elapsed, 3);
    EXPECT_EQ(page.startTime(), 3);
    // Pausing first shows that the following Replay also restarts playback.
    buttons[0]->click();
    buttons[1]->click();
    EXPECT_EQ(scene->elapsed, 0);
    EXPECT_TRUE(scene->playing);
}

// Turning on the loop switch sets the page's loop-only flag and the scene's loopFoodPreview.
// Replay feeding clears all three (flag, switch check and scene flag) and raises the coordinator's
// replay count to 1.
TEST_F(StudioPagesTest, ReplayFeedingTurnsTheLoopOff) {
    GoldenFoodStudio page;
    LivingPetScene* scene = page.preview()->petScene();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->care); // the first update started a visit
    page.loopSwitch()->click();
    EXPECT_TRUE(page.loopOnly());
    EXPECT_TRUE(scene->loopFoodPreview);
    page.buttons()[0]->click();
    EXPECT_FALSE(page.loopOnly());
    EXPECT_FALSE(page.loopSwitch()->isChecked());
    EXPECT_FALSE(scene->loopFoodPreview);
    EXPECT_EQ(page.preview()->coordinator.replay, 1);
}

// The window lists one title per page in studioPages() order, followed by exactly two further
// entries. It opens on the food page, which is first in the table, and every entry can be shown
// and gives a widget.
TEST_F(StudioPagesTest, TheWindowListsThePagesThenThePagelessPreviews) {
    StudioWindow window;
    const QStringList titles = window.titles();
    // The window has two entries beyond the pages.
    ASSERT_EQ(titles.size(), qsizetype(studioPages().size() + 2));
    for (std::size_t i = 0; i < studioPages().size(); ++i) {
        EXPECT_EQ(titles[qsizetype(i)], studioPages()[i].title);
    }
    EXPECT_TRUE(dynamic_cast<GoldenFoodStudio*>(window.current()));
    // Stepping through each entry in turn leaves the last one current when the loop ends.
    for (int i = 0; i < titles.size(); ++i) {
        window.showEntry(i);
        EXPECT_EQ(window.currentIndex(), i);
        ASSERT_TRUE(window.current()) << i;
    }
    // The last entry is the butterfly with a Replay of the window's own.
    const auto replay = window.current()->findChildren<PawButton*>();
    // Exactly one PawButton is among the descendants of the last entry.
    ASSERT_EQ(replay.size(), 1);
    EXPECT_EQ(replay.front()->text(), "Replay");
    const auto previews = window.current()->findChildren<StudioPreview*>();
    ASSERT_EQ(previews.size(), 1);
    auto* preview = dynamic_cast<ButterflyPreview*>(previews.front());
    ASSERT_TRUE(preview);
    // Clicking the window's own Replay raises the butterfly preview's replay count from 0 to 1.
    replay.front()->click();
    EXPECT_EQ(preview->coordinator.replay, 1);
}

} // namespace
