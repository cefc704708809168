/*
 * Tests of how the pet panel's frame moves and resizes: size changes, widening for play, drags and
 * screen changes during play, adoption during play, and the renderer pausing. Coordinates are
 * desktop points with y growing upward. placeAt stores an origin before launch, and feet() adds
 * the rig position to the panel's top-left. restingBottom gives the y at which the panel rests on
 * the screen's bottom edge for the current size.
 */
#include "ShellFixture.h"

#include "app/HomeWindow.h"
#include "platform/stage/SceneView.h"
#include "scene/CompanionVisualSize.h"

namespace {

class PanelTest : public ShellTest {
protected:
    // The pet's feet in desktop points.
    QPointF feet() { return delegate->panelFrame().topLeft() + scene().rig->position(); }
    void placeAt(QPointF origin) {
        settings->setNumber(AppDelegate::anchorXKey, origin.x());
        settings->setNumber(AppDelegate::anchorYKey, origin.y());
    }
    double restingBottom(const char* breed = "golden") {
        return -CompanionVisualSize::groundOffset(breed, store().puppyScale());
    }
};

// Going from level -2 to 0 grows the panel to metrics(1.0) and shifts its origin so that the feet
// stay within a point. The shifted origin is saved.
TEST_F(PanelTest, ASizeChangeKeepsThePetsFeetAndSavesTheOrigin) {
    savePuppy();
    settings->setInteger(PetStore::sizeLevelKey, -2);
    placeAt(QPointF(400, 300));
    launch();
    const QPointF before = feet();
    store().setPuppySizeLevel(0);
    settle();
    const auto m = CompanionVisualSize::metrics(1.0);
    EXPECT_EQ(delegate->panelFrame().size(), QSizeF(m.panelWidth, m.panelHeight));
    // The pet widget's size is the metrics size truncated to whole pixels.
    EXPECT_EQ(delegate->pet()->size(), QSize(int(m.panelWidth), int(m.panelHeight)));
    EXPECT_NEAR(feet().x(), before.x(), 1);
    EXPECT_NEAR(feet().y(), before.y(), 1);
    EXPECT_EQ(savedAnchor(), delegate->panelFrame().topLeft()) << "the resize is saved";
}

// A panel resized at the default bottom-right spot must keep its right edge within 1440 and stay
// on the resting bottom.
TEST_F(PanelTest, ASizeChangeAtTheBottomRightStaysOnScreen) {
    savePuppy();
    settings->setInteger(PetStore::sizeLevelKey, -2);
    launch();
    store().setPuppySizeLevel(0);
    settle();
    const QRectF frame = delegate->panelFrame();
    EXPECT_LE(frame.right(), 1440);
    EXPECT_DOUBLE_EQ(frame.y(), restingBottom());
    EXPECT_EQ(savedAnchor(), frame.topLeft());
}

// A size change made during play is held back: the play frame stays as it was, and only after
// finishPlay does the panel take the level -2 size of metrics(0.8).
TEST_F(PanelTest, ASizeChangeDuringPlayWaitsForItsEnd) {
    savePuppy();
    placeAt(QPointF(400, 300));
    launch();
    delegate->startPlay();
    const QRectF play = delegate->panelFrame();
    store().setPuppySizeLevel(-2);
    settle();
    EXPECT_EQ(delegate->panelFrame(), play);
    delegate->finishPlay();
    settle();
    const auto m = CompanionVisualSize::metrics(0.8);
    EXPECT_EQ(delegate->panelFrame().size(), QSizeF(m.panelWidth, m.panelHeight));
}

// Play widens the panel to 580 x 270 at the same y while the feet stay within half a point. For
// the right-edge case, origin 1030 plus 580 would reach 1610, so the frame is clamped to a right
// edge of 1440. Finishing play must restore the resting frame exactly and save nothing.
TEST_F(PanelTest, PlayWidensThePanelWithoutMovingThePet) {
    struct Case {
        const char* name;
        QPointF origin; // resting origin; the second entry rests at the real bottom
        bool clampsRight;
    } cases[] = {
        {"middle", {400, 300}, false},
        {"resting on the bottom edge", {700, -13}, false},
        {"right edge", {1440 - 410, 300}, true},
    };
    for (const Case& c : cases) {
        savePuppy();
        placeAt(c.origin);
        launch();
        const QRectF resting = delegate->panelFrame();
        ASSERT_EQ(resting.topLeft(), c.origin) << c.name;
        const QPointF before = feet();
        delegate->startPlay();
        // settle() runs any renders queued after the start; the play frame must be the same after
        // them.
        settle(); // renders after the start must not lift or shift the play frame
        const QRectF play = delegate->panelFrame();
        EXPECT_TRUE(scene().playMode) << c.name;
        EXPECT_TRUE(store().isPlaying()) << c.name;
        EXPECT_EQ(play.size(), QSizeF(580, 270)) << c.name;
        EXPECT_DOUBLE_EQ(play.y(), resting.y()) << c.name;
        if (c.clampsRight) {
            EXPECT_DOUBLE_EQ(play.right(), 1440) << c.name;
        }
        EXPECT_NEAR(feet().x(), before.x(), 0.5) << c.name;
        EXPECT_NEAR(feet().y(), before.y(), 0.5) << c.name;
        delegate->finishPlay();
        settle();
        EXPECT_EQ(delegate->panelFrame(), resting) << c.name;
        EXPECT_EQ(savedAnchor(), c.origin) << c.name << ": nothing moved, nothing saved";
        delegate.reset();
    }
}

TEST_F(PanelTest, ADragDuringPlayCarriesOverAndSavesTheRestingOrigin) {
    savePuppy();
    placeAt(QPointF(400, 300));
    launch();
    delegate->startPlay();
    // The user drags the widened panel 50 left and 40 up (Qt's y is down).
    delegate->panel()->move(delegate->panel()->pos() + QPoint(-50, -40));
    // onMove is called by hand, as a real move would trigger it. The saved anchor is the resting
    // origin shifted by the drag (400 - 50, 300 + 40), not the wider play frame's origin.
    delegate->pet()->onMove();
    EXPECT_EQ(savedAnchor(), QPointF(350, 340)) << "where the resting panel will be";
    delegate->finishPlay();
    EXPECT_EQ(delegate->panelFrame().topLeft(), QPointF(350, 340));
    EXPECT_EQ(savedAnchor(), QPointF(350, 340));
}

TEST_F(PanelTest, AScreenChangeDuringPlaySavesTheRestingOrigin) {
    savePuppy();
    placeAt(QPointF(1000, 300));
    launch();
    delegate->startPlay();
    // The screen shrinks under the widened panel.
    screens->list = {{QRect(0, 0, 1200, 900), QRect(0, 25, 1200, 805)}};
    screens->announce();
    EXPECT_LE(delegate->panelFrame().right(), 1200);
    delegate->finishPlay();
    EXPECT_LE(delegate->panelFrame().right(), 1200);
    EXPECT_EQ(savedAnchor(), delegate->panelFrame().topLeft());
}

// Adopting a tabby during play ends play and shows the new pet at the original resting frame, with
// the new pet's accessible name.
TEST_F(PanelTest, AdoptionDuringPlayEndsPlayAndShowsTheNewPetAtRest) {
    savePuppy();
    placeAt(QPointF(400, 300));
    launch();
    const QRectF resting = delegate->panelFrame();
    delegate->startPlay();
    store().adopt(Breed::tabby(), QString(), clockNow);
    settle();
    EXPECT_FALSE(scene().playMode);
    EXPECT_FALSE(store().isPlaying());
    EXPECT_EQ(scene().breed().id, QStringLiteral("tabby"));
    EXPECT_EQ(delegate->panelFrame(), resting);
    EXPECT_EQ(delegate->pet()->accessibleName(),
              QStringLiteral("Doodle, Gray Tabby. Click to pet your companion."));
}

TEST_F(PanelTest, AHiddenPetStaysHiddenAcrossRenders) {
    savePuppy();
    launch();
    delegate->toggle();
    // Setting a message causes a render, and that render must not re-show a hidden panel or
    // restart its renderer.
    store().setMessage(QStringLiteral("anything")); // a change: a render follows
    settle();
    EXPECT_FALSE(delegate->panel()->isVisible());
    EXPECT_TRUE(delegate->pet()->isPaused());
}

// While the screens sleep, the renderer stays paused whatever happens meanwhile, including
// renders, play, or asked-for reveals. When they wake, it runs only if there is a companion and
// the pet is not hidden.
TEST_F(PanelTest, TheRendererRunsOnlyWhileThereIsSomethingToSee) {
    struct Case {
        const char* name;
        bool companion;
        bool hidden;
        std::function<void(AppDelegate&)> meanwhile; // while the screens sleep
    } cases[] = {
        {"shown", true, false, [](AppDelegate&) {}},
        {"hidden", true, true, [](AppDelegate&) {}},
        {"no companion", false, false, [](AppDelegate&) {}},
        {"a render between", true, false, [](AppDelegate& app) { app.renderPet(); }},
        {"play between", true, false,
         [](AppDelegate& app) {
             app.startPlay();
             app.finishPlay();
         }},
        {"hidden, reveal asked", true, true, [](AppDelegate& app) { app.chaseButterfly(); }},
        {"no companion, reveal asked", false, false, [](AppDelegate& app) { app.revealPet(); }},
    };
    for (const Case& c : cases) {
        if (c.companion) {
            savePuppy();
        } else {
            saveHousehold(Household());
        }
        launch();
        if (c.hidden) {
            delegate->toggle();
        }
        emit screenSleep->asleepChanged(true);
        EXPECT_TRUE(delegate->pet()->isPaused()) << c.name;
        c.meanwhile(*delegate);
        settle();
        EXPECT_TRUE(delegate->pet()->isPaused()) << c.name << ": nothing draws while screens sleep";
        emit screenSleep->asleepChanged(false);
        const bool shown = c.companion && !delegate->isHidden();
        EXPECT_EQ(delegate->pet()->isPaused(), !shown) << c.name;
        EXPECT_EQ(delegate->pet()->renderer()->isRunningFrames(), shown) << c.name;
        delegate.reset();
    }
}

} // namespace
