#include "ShellFixture.h"

#include "platform/desktop/FloatingPanel.h"

namespace {

using TickTest = ShellTest;

TEST_F(TickTest, ClicksPassThroughExceptOverThePetOrDuringAGesture) {
    savePuppy();
    launch();
    AppDelegate& app = *delegate;
    const QPoint corner = app.panel()->mapToGlobal(QPoint(3, 3));
    struct Step {
        const char* name;
        QPoint at;
        bool buttonDown;
        std::optional<bool> gesture; // what the pet view reports, if anything
        bool clickThrough;
    } steps[] = {
        {"over an empty corner", corner, false, {}, true},
        {"over the pet", petOnScreen(), false, {}, false},
        {"a gesture starts on the pet", petOnScreen(), true, true, false},
        {"dragged off the pet, button held", corner, true, {}, false},
        {"button let go outside our windows", corner, false, {}, true},
    };
    for (const Step& s : steps) {
        if (s.gesture) {
            app.pet()->onDragState(*s.gesture);
        }
        // Each step a moment later, so no earlier, farther pointer has put
        // off the next look (frames during launch may have ticked already).
        seconds += 1;
        pointer->now = {s.at, s.buttonDown};
        app.tick();
        EXPECT_EQ(app.panel()->isClickThrough(), s.clickThrough) << s.name;
    }
    EXPECT_FALSE(app.isDragging());
}

TEST_F(TickTest, AFarPointerIsAskedAgainOnlyWhenItCouldHaveArrived) {
    savePuppy();
    launch();
    AppDelegate& app = *delegate;
    const QRect panel = app.panel()->geometry();
    // 1000 points left of the panel: a quarter second before it could be there.
    pointer->now = {QPoint(panel.left() - 1000, panel.center().y()), false};
    seconds += 1; // past any pause a tick during launch left
    app.tick();
    const int asked = pointer->asked;
    seconds += 0.1;
    app.tick();
    EXPECT_EQ(pointer->asked, asked) << "too soon to be near";
    seconds += 0.2;
    app.tick();
    EXPECT_EQ(pointer->asked, asked + 1);
    // Over the panel it is asked at every tick, and a gesture keeps it asked.
    pointer->now = {petOnScreen(), false};
    seconds += 0.3;
    app.tick();
    app.tick();
    EXPECT_EQ(pointer->asked, asked + 3);
    EXPECT_FALSE(app.panel()->isClickThrough());
}

TEST_F(TickTest, HungerShowsOnlyWhenThePetCanShowIt) {
    struct Case {
        const char* name;
        bool hidden;
        PetMotion expected;
    } cases[] = {
        {"idle and shown", false, PetMotion::hungry},
        {"hidden: the moment is used up", true, PetMotion::idle},
    };
    for (const Case& c : cases) {
        clockNow = localInstant(QStringLiteral("2027-01-05T08:59:50"), zone);
        saveHousehold(householdWith(makeCompanion(clockNow - 3 * kDay)));
        launch();
        if (c.hidden) {
            delegate->toggle();
        }
        clockNow = clockNow + 15; // 09:00:05
        delegate->tick();
        if (c.hidden) {
            delegate->toggle();
            delegate->tick();
        }
        EXPECT_EQ(scene().motion, c.expected) << c.name;
        EXPECT_TRUE(store().companion()->lastHungerSlot) << c.name;
        delegate.reset();
    }
}

} // namespace
