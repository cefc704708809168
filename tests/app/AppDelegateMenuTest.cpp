/*
 * Tests of the pet's context menu and of the care actions behind it. menuTitles and choose both
 * call rebuildMenu first, so the menu reflects the current breed, sleep and hidden state.
 * menuTitles then lists the titles, with separators as "-", while choose triggers the matching
 * item and settles. Each test saves a household, launches, drives the store, scene or delegate,
 * and compares menus, scene motion and companion values. Looping tests reset the delegate after
 * each case.
 */
#include "ShellFixture.h"

#include "app/HomeWindow.h"
#include "app/PetNotice.h"

#include <QAction>
#include <QMenu>

namespace {

class MenuTest : public ShellTest {
protected:
    QStringList menuTitles() {
        delegate->rebuildMenu();
        QStringList titles;
        for (QAction* action : delegate->menu()->actions()) {
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return titles;
    }
    void choose(const QString& title) {
        delegate->rebuildMenu();
        for (QAction* action : delegate->menu()->actions()) {
            if (action->text() == title) {
                action->trigger();
                settle();
                return;
            }
        }
        // A missing title records a failure and returns, so the test goes on without triggering
        // anything.
        ADD_FAILURE() << "no item " << qPrintable(title);
    }
    // Only valid where a companion was saved, since it dereferences store().companion() directly.
    const Companion& companion() { return *store().companion(); }
};

// Goldens get the ball, treats, bubbles, sniff, pet and water items, while tabbies get Nap (or
// Wake up while asleep), yarn, treat and water. Hiding turns Hide Pet into Show Pet. With no
// companion, only Open, Hide, About and Quit remain.
TEST_F(MenuTest, ItemsFollowTheBreedAndState) {
    struct Case {
        const char* breed; // nullptr: no companion
        bool sleeping;
        bool hidden;
        QStringList items;
    } cases[] = {
        {"golden",
         false,
         false,
         {"Open Fennow", "-", "Hide Pet", "Throw Ball", "Treats", "Bubbles", "Sniff around",
          "Pet Your Companion", "Give Water", "-", "About Fennow", "-", "Quit Tovrin"}},
        {"golden",
         false,
         true,
         {"Open Fennow", "-", "Show Pet", "Throw Ball", "Treats", "Bubbles", "Sniff around",
          "Pet Your Companion", "Give Water", "-", "About Fennow", "-", "Quit Tovrin"}},
        {"tabby",
         false,
         false,
         {"Open Fennow", "-", "Hide Pet", "Nap", "Throw yarn", "Treat", "Water", "-",
          "About Fennow", "-", "Quit Tovrin"}},
        {"tabby",
         true,
         false,
         {"Open Fennow", "-", "Hide Pet", "Wake up", "Throw yarn", "Treat", "Water", "-",
          "About Fennow", "-", "Quit Tovrin"}},
        {nullptr,
         false,
         false,
         {"Open Fennow", "-", "Hide Pet", "-", "About Fennow", "-", "Quit Tovrin"}},
    };
    for (const Case& c : cases) {
        Household household;
        if (c.breed) {
            // The companion is adopted a day before the fixture clock, in the breed the case
            // names.
            household = householdWith(makeCompanion(clockNow - kDay, QString::fromLatin1(c.breed)));
        }
        saveHousehold(household);
        launch();
        if (c.sleeping) {
            store().startNap();
            settle();
        }
        if (c.hidden) {
            delegate->toggle();
        }
        EXPECT_EQ(menuTitles(), c.items) << (c.breed ? c.breed : "none");
        delegate.reset();
    }
}

// Nap must put both the store and the scene to sleep, and Wake up must clear both.
TEST_F(MenuTest, ChoosingWakeUpWakesTheNappingKitten) {
    savePuppy(QStringLiteral("tabby"));
    launch();
    choose(QStringLiteral("Nap"));
    EXPECT_TRUE(store().isSleeping());
    EXPECT_TRUE(scene().isSleeping);
    choose(QStringLiteral("Wake up"));
    EXPECT_FALSE(store().isSleeping());
    EXPECT_FALSE(scene().isSleeping);
}

// The variable plays holds the happiness before the throws. Accepted throws alternate between
// ballVideo and ballVideoAlternate, nextFetchIsAlternate flips with each, and every throw raises
// happiness.
TEST_F(MenuTest, AcceptedThrowsAlternateTheBallClips) {
    savePuppy();
    launch();
    const double plays = store().household().active->happiness;
    delegate->tossBall();
    EXPECT_EQ(scene().motion, PetMotion::ballVideo);
    EXPECT_TRUE(delegate->nextFetchIsAlternate());
    delegate->tossBall(); // the preparation returns the pet to idle first
    EXPECT_EQ(scene().motion, PetMotion::ballVideoAlternate);
    EXPECT_FALSE(delegate->nextFetchIsAlternate());
    EXPECT_GT(store().household().active->happiness, plays) << "each throw is credited";
}

// Petting is accepted or refused according to the motion the scene is playing. A refusal must
// leave that motion unchanged.
TEST_F(MenuTest, PettingIsGatedByWhatThePetIsDoing) {
    struct Case {
        const char* breed;
        PetMotion busy; // what the scene plays when the click comes
        bool accepted;
    } cases[] = {
        {"golden", PetMotion::idle, true},       {"golden", PetMotion::hungry, true},
        {"golden", PetMotion::bubbles, false},   {"tabby", PetMotion::idle, true},
        {"tabby", PetMotion::kittenYarn, false},
    };
    for (const Case& c : cases) {
        savePuppy(QString::fromLatin1(c.breed));
        launch();
        if (c.busy != PetMotion::idle) {
            scene().react(c.busy);
        }
        const qint64 requests = store().affectionRequest();
        const PetMotion before = scene().motion;
        delegate->petCompanion();
        // Acceptance is observed differently per breed: for a golden, affectionRequest rises; for
        // a tabby, the scene switches to kittenChin.
        const bool accepted = QLatin1String(c.breed) == QLatin1String("golden")
                                  ? store().affectionRequest() > requests
                                  : scene().motion == PetMotion::kittenChin;
        EXPECT_EQ(accepted, c.accepted) << c.breed << " " << qPrintable(c.busy.rawValue());
        if (!c.accepted) {
            EXPECT_EQ(scene().motion, before);
        }
        delegate.reset();
    }
}

// Satiety rises with the accepted treat. The water that follows is refused while kittenTreat
// plays, so hydration stays exactly the same.
TEST_F(MenuTest, KittenCareIsCreditedOnlyWhenTheSceneTakesIt) {
    savePuppy(QStringLiteral("tabby"));
    launch();
    const double satiety = companion().satiety;
    delegate->treatKitten();
    EXPECT_EQ(scene().motion, PetMotion::kittenTreat);
    EXPECT_GT(companion().satiety, satiety);
    const double hydration = companion().hydration;
    delegate->waterKitten(); // busy with the treat: refused, no credit
    EXPECT_EQ(scene().motion, PetMotion::kittenTreat);
    EXPECT_EQ(companion().hydration, hydration);
}

TEST_F(MenuTest, WaterDuringBallPlayEndsPlayAndBringsThePetForward) {
    savePuppy();
    launch(false);
    delegate->startPlay();
    ASSERT_TRUE(scene().playMode);
    ASSERT_FALSE(delegate->homeWindow()->isVisible()) << "play puts Home away";
    delegate->openHome();
    // Hiding while playing ends play; startPlay afterwards shows the pet again and resumes play.
    delegate->toggle(); // hidden while playing: play ends
    EXPECT_FALSE(scene().playMode);
    delegate->startPlay(); // shows it again and plays
    delegate->openHome();
    // Water chosen during ball play ends play in both scene and store. The drink then runs as a
    // care animation on the visible panel, and Home is put away.
    choose(QStringLiteral("Give Water"));
    EXPECT_FALSE(scene().playMode);
    EXPECT_FALSE(store().isPlaying());
    EXPECT_TRUE(scene().care) << "the drink plays on the desktop";
    EXPECT_TRUE(delegate->panel()->isVisible());
    EXPECT_FALSE(delegate->homeWindow()->isVisible());
}

// Hiding ends play, hides the panel and pauses the renderer; showing resumes rendering.
TEST_F(MenuTest, HidingEndsPlayAndShowingRendersAgain) {
    savePuppy();
    launch();
    delegate->startPlay();
    choose(QStringLiteral("Hide Pet"));
    EXPECT_TRUE(delegate->isHidden());
    EXPECT_FALSE(scene().playMode);
    EXPECT_FALSE(delegate->panel()->isVisible());
    EXPECT_TRUE(delegate->pet()->isPaused());
    choose(QStringLiteral("Show Pet"));
    EXPECT_TRUE(delegate->panel()->isVisible());
    EXPECT_FALSE(delegate->pet()->isPaused());
}

TEST_F(MenuTest, QuitFromThePetsMenuSavesTheOrigin) {
    savePuppy();
    launch();
    delegate->panel()->move(delegate->panel()->pos() + QPoint(-300, -200));
    // The panel was moved 300 left and 200 up, and this Quit must save the moved origin, unlike
    // Quit in the main menu.
    choose(QStringLiteral("Quit Tovrin"));
    EXPECT_EQ(savedAnchor(), delegate->panelFrame().topLeft());
}

TEST_F(MenuTest, HomeButtonsDispatchByBreed) {
    struct Case {
        const char* breed;
        void (AppDelegate::*button)();
        PetMotion expected;
    } cases[] = {
        {"golden", &AppDelegate::homeTreats, PetMotion::treats},
        {"golden", &AppDelegate::homeWater, PetMotion::drink},
        {"golden", &AppDelegate::homePlay, PetMotion::ballVideo},
        {"tabby", &AppDelegate::homeTreats, PetMotion::kittenTreat},
        {"tabby", &AppDelegate::homeWater, PetMotion::kittenWater},
        {"tabby", &AppDelegate::homePlay, PetMotion::kittenYarn},
    };
    for (const Case& c : cases) {
        savePuppy(QString::fromLatin1(c.breed));
        launch();
        (delegate.get()->*c.button)();
        // Treats and water may run as a care animation rather than a motion, so care->kind is
        // compared when care is set.
        const PetMotion motion = scene().care ? scene().care->kind : scene().motion;
        EXPECT_EQ(motion, c.expected) << c.breed << " " << qPrintable(c.expected.rawValue());
        delegate.reset();
    }
}

// Satiety 99 with care just updated makes feedPet refuse the meal and show a notice. In desktop
// coordinates, y grows upward, so the bubble's bottom sits 8 points above the top of the rig's
// frame, centred on the rig's x.
TEST_F(MenuTest, ANoticeStandsAboveThePet) {
    // A meal refused because the pet is full.
    Companion full = makeCompanion(clockNow - 3 * kDay);
    full.satiety = 99;
    full.lastCareUpdate = clockNow;
    saveHousehold(householdWith(full));
    launch(false);
    delegate->feedPet();
    QWidget& bubble = *delegate->petNotice()->panel();
    ASSERT_TRUE(bubble.isVisible());
    const QRectF panel = delegate->panelFrame();
    const QRectF rig = scene().rig->calculateAccumulatedFrame();
    const QRectF shown = delegate->currentScreens().toDesktop(QRectF(bubble.geometry()));
    EXPECT_NEAR(shown.center().x(), panel.x() + scene().rig->position().x(), 1);
    EXPECT_NEAR(shown.y(), panel.y() + rig.y() + rig.height() + 8, 1);
}

// With no bed, a napping tabby sleeps on the "nest" style, and the nap hides an open Home window.
TEST_F(MenuTest, ANapWithoutABedSleepsOnTheNestAndPutsHomeAway) {
    savePuppy(QStringLiteral("tabby"));
    launch(false);
    ASSERT_TRUE(delegate->homeWindow()->isVisible());
    store().startNap();
    EXPECT_TRUE(scene().isSleeping);
    EXPECT_EQ(scene().bedStyle, QStringLiteral("nest"));
    EXPECT_FALSE(delegate->homeWindow()->isVisible());
    store().wake();
    EXPECT_FALSE(scene().isSleeping);
}

} // namespace
