/*
 * Launch-time tests for AppDelegate, each run through the ShellTest fixture: a household is saved,
 * launch() builds the delegate, and the assertions read back the panel, Home window, tray icon,
 * menus and saved anchor. Launch places the pet panel at a stored origin. When that origin is
 * absent or unreadable, it computes a bottom-right spot and saves it. Looping tests call
 * delegate.reset() at the end of each pass, so the next launch() builds a fresh delegate against
 * the same settings. Menu items are found by their visible text, with '&' mnemonic markers
 * stripped where menu bar titles are compared.
 */
#include "ShellFixture.h"

#include "app/HomeWindow.h"
#include "platform/stage/SceneView.h"
#include "scene/CompanionVisualSize.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

using LaunchTest = ShellTest;

// With no stored anchor, the right edge is expected at 1440 - 24 and y at the negated ground
// offset of a golden at scale 1.0. So for a panel width W from metrics(1.0), x is 1416 - W. That
// computed origin is written to settings at launch, unlike the clamped off-screen origin below.
TEST_F(LaunchTest, FirstLaunchSitsAtTheBottomRightAndSavesTheOrigin) {
    savePuppy();
    AppDelegate& app = launch();
    const QRectF frame = app.panelFrame();
    const auto m = CompanionVisualSize::metrics(1.0);
    EXPECT_DOUBLE_EQ(frame.width(), m.panelWidth);
    EXPECT_DOUBLE_EQ(frame.x() + frame.width(), 1440 - 24) << "right edge 24 inside";
    EXPECT_DOUBLE_EQ(frame.y(), -CompanionVisualSize::groundOffset("golden", 1.0))
        << "the feet on the screen's real bottom edge, over the dock";
    EXPECT_EQ(savedAnchor(), frame.topLeft());
    EXPECT_TRUE(app.panel()->isVisible());
    EXPECT_EQ(app.panel()->windowTitle(), QStringLiteral("Desktop Pet"));
    // A plain launch() yields no HomeWindow object at all, not merely a hidden one; launch(false)
    // in later tests opens it.
    EXPECT_FALSE(app.homeWindow()) << "started minimised";
}

// Each run must read (300, 120), quit, and find (300, 120) saved again. Any offset added on load
// or save would show up as drift across the three runs.
TEST_F(LaunchTest, ASavedOriginReopensExactlyAndRelaunchesDoNotCreep) {
    savePuppy();
    // A non-default size level shows that the stored origin is used as is, whatever the panel's
    // size.
    settings->setInteger(PetStore::sizeLevelKey, -1); // a stored size other than the default
    settings->setNumber(AppDelegate::anchorXKey, 300);
    settings->setNumber(AppDelegate::anchorYKey, 120);
    for (int run = 0; run < 3; ++run) {
        AppDelegate& app = launch();
        EXPECT_EQ(app.panelFrame().topLeft(), QPointF(300, 120)) << "run " << run;
        app.quit(); // saves the origin
        EXPECT_EQ(savedAnchor(), QPointF(300, 120)) << "run " << run;
        // Destroying the delegate makes the next launch() load the origin from settings rather
        // than keep it in memory.
        delegate.reset();
    }
}

// Each case leaves at least one coordinate unusable: y missing, x not a number, or x infinite with
// y NaN. Launch must then fall back to the bottom-right placement and save it over the unusable
// values.
TEST_F(LaunchTest, AnchorsThatCannotBeReadCountAsAbsent) {
    savePuppy();
    struct Case {
        const char* name;
        std::function<void()> store;
    } cases[] = {
        {"missing y", [&] { settings->setNumber(AppDelegate::anchorXKey, 300); }},
        {"not a number",
         [&] {
             settings->setData(AppDelegate::anchorXKey, "left");
             settings->setNumber(AppDelegate::anchorYKey, 120);
         }},
        {"not finite",
         [&] {
             settings->setNumber(AppDelegate::anchorXKey, INFINITY);
             settings->setNumber(AppDelegate::anchorYKey, NAN);
         }},
    };
    for (const Case& c : cases) {
        // Both keys are cleared first so that values stored by the previous case cannot leak into
        // this one.
        settings->remove(AppDelegate::anchorXKey);
        settings->remove(AppDelegate::anchorYKey);
        c.store();
        AppDelegate& app = launch();
        EXPECT_DOUBLE_EQ(app.panelFrame().right(), 1440 - 24) << c.name;
        EXPECT_EQ(savedAnchor(), app.panelFrame().topLeft()) << c.name;
        delegate.reset();
    }
}

// The stored (5000, -400) is pulled onto the screen: the right edge lands flush at 1440, with no
// 24 inset, and y at the resting bottom. Settings keep the stored values, because launch only
// corrects the frame and does not write it.
TEST_F(LaunchTest, AnOffscreenOriginIsBroughtBackButNotWrittenAtLaunch) {
    savePuppy();
    settings->setNumber(AppDelegate::anchorXKey, 5000);
    settings->setNumber(AppDelegate::anchorYKey, -400);
    AppDelegate& app = launch();
    EXPECT_DOUBLE_EQ(app.panelFrame().right(), 1440);
    EXPECT_DOUBLE_EQ(app.panelFrame().y(), -CompanionVisualSize::groundOffset("golden", 1.0));
    EXPECT_EQ(savedAnchor(), QPointF(5000, -400));
}

// An empty household leaves the panel hidden and the renderer paused, and revealPet does nothing
// because there is no companion to show.
TEST_F(LaunchTest, WithoutACompanionThePanelStaysHidden) {
    saveHousehold(Household());
    AppDelegate& app = launch();
    EXPECT_FALSE(app.panel()->isVisible());
    EXPECT_TRUE(app.pet()->isPaused());
    app.revealPet();
    EXPECT_FALSE(app.panel()->isVisible()) << "nothing to reveal";
    EXPECT_TRUE(app.pet()->isPaused());
}

// Closing Home only hides it. reopen() must show the same HomeWindow with the same content widget,
// and homeViewsMade staying at 1 proves the view was built once.
TEST_F(LaunchTest, HomeOpensAtLaunchUnlessMinimisedAndIsKeptWhenClosed) {
    savePuppy();
    AppDelegate& app = launch(false);
    HomeWindow* home = app.homeWindow();
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->windowTitle(), QStringLiteral("Fennow"));
    QWidget* content = home->content();
    home->close();
    EXPECT_FALSE(home->isVisible());
    app.reopen(); // a second launch
    EXPECT_EQ(app.homeWindow(), home);
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->content(), content) << "the page state is kept";
    EXPECT_EQ(homeViewsMade, 1);
}

// The content view keeps a 1100 x 760 minimum. The window's minimum adds the menu bar height and
// its default size is 1180 x (850 + bar), both bounded by the work area. On the 1366 x 768 area
// the window is capped at 768 high, too short for 760 plus the bar, so the 760-high view scrolls.
TEST_F(LaunchTest, TheViewGetsItsSizesAndTheWindowAddsItsMenuBar) {
    savePuppy();
    struct Case {
        const char* screen;
        QRect workArea;
        bool scrolls; // the view scrolls inside the window at its minimum height
    };
    const Case cases[] = {
        {"1920 x 1080", QRect(0, 27, 1920, 1053), false},
        {"1440 x 900, short of the default", QRect(0, 25, 1440, 805), false},
        {"1366 x 768, short of the minimum", QRect(0, 0, 1366, 768), true},
    };
    for (const Case& c : cases) {
        // The screen rect spans from the origin to the work area's bottom-right, so the work area
        // sits at the screen's bottom with its top inset by 27, 25 or 0.
        screens->list = {{QRect(QPoint(0, 0), c.workArea.bottomRight()), c.workArea}};
        AppDelegate& app = launch(false);
        HomeWindow* home = app.homeWindow();
        ASSERT_TRUE(home);
        // Pending events are handled so that layout and show have run before the menu bar's size
        // hint and the widget sizes are read.
        QApplication::processEvents();
        const int bar = home->menuBar()->sizeHint().height();
        ASSERT_GT(bar, 0);
        QWidget* view = home->content();
        EXPECT_EQ(view->minimumSize(), QSize(1100, 760)) << c.screen;
        EXPECT_EQ(home->minimumSize(), QSize(1100, 760 + bar).boundedTo(c.workArea.size()))
            << c.screen;
        EXPECT_EQ(home->size(), QSize(1180, 850 + bar).boundedTo(c.workArea.size())) << c.screen;
        EXPECT_EQ(home->contentScroll()->verticalScrollBar()->isVisible(), c.scrolls) << c.screen;
        if (c.scrolls) {
            EXPECT_EQ(view->height(), 760) << c.screen;
        } else {
            // Without scrolling, the view fills the window exactly, minus the menu bar.
            EXPECT_EQ(view->size(), QSize(home->width(), home->height() - bar)) << c.screen;
        }
        delegate.reset();
    }
}

// In this setup there is no tray icon, so the menu bar gains a Pet menu next to the Fennow and
// Edit menus.
TEST_F(LaunchTest, WithoutATrayThePetMenuLivesInTheHomeWindow) {
    savePuppy();
    AppDelegate& app = launch(false);
    QStringList titles;
    QMenu* petMenu = nullptr;
    for (QAction* action : app.homeWindow()->menuBar()->actions()) {
        titles << action->text().remove(QLatin1Char('&'));
        if (titles.back() == QLatin1String("Pet")) {
            petMenu = action->menu();
        }
    }
    EXPECT_EQ(titles, (QStringList{"Fennow", "Edit", "Pet"}));
    ASSERT_TRUE(petMenu);
    // Hidden from there, and shown again.
    const auto trigger = [&](const char* title) {
        // aboutToShow is emitted by hand before each search, as a real popup would, so the item
        // titles reflect whether the pet is currently hidden.
        emit petMenu->aboutToShow();
        for (QAction* action : petMenu->actions()) {
            if (action->text() == QLatin1String(title)) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(trigger("Hide Pet"));
    EXPECT_FALSE(app.panel()->isVisible());
    ASSERT_TRUE(trigger("Show Pet"));
    EXPECT_TRUE(app.panel()->isVisible());
}

// Quit from the main menu leaves the saved anchor as it was at launch, even though the panel was
// moved 200 left and 100 up. The pet menu's Quit in the menu tests does save the origin.
TEST_F(LaunchTest, TheMainMenusQuitDoesNotSaveTheOrigin) {
    savePuppy();
    AppDelegate& app = launch(false);
    const QPointF saved = savedAnchor();
    app.panel()->move(app.panel()->pos() + QPoint(-200, -100));
    // Every menu bar action is searched, and each is expected to carry a submenu, since
    // menu->menu() is used unchecked.
    for (QAction* menu : app.homeWindow()->menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == QLatin1String("Quit Fennow")) {
                EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
                item->trigger();
            }
        }
    }
    EXPECT_EQ(savedAnchor(), saved);
}

// Each pass opens one menu from the keyboard (Alt+F, then Alt+P), closes it with Escape, then
// presses Ctrl+Q inside a running event loop. exec() returning 0 means the shortcut quit; the
// queued exit(1) only runs if it did not.
TEST_F(LaunchTest, CtrlQQuitsFromTheHomeWindowAfterItsMenusWereOpened) {
    savePuppy();
    AppDelegate& app = launch(false);
    HomeWindow* home = app.homeWindow();
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    // Collects the enabled actions under Home bound to Ctrl+Q. Exactly one must exist, since two
    // enabled owners would make the shortcut ambiguous.
    const auto owners = [&] {
        QStringList texts;
        for (QAction* action : home->findChildren<QAction*>()) {
            if (action->isEnabled() && action->shortcuts().contains(quitKey)) {
                texts << action->text();
            }
        }
        return texts;
    };
    // Without a tray the pet's menu is in this window too: open each menu
    // from the keyboard, close it, then press Ctrl+Q.
    for (const Qt::Key menuKey : {Qt::Key_F, Qt::Key_P}) {
        SCOPED_TRACE(QKeySequence(menuKey).toString().toStdString());
        // Reopened on every pass, because the previous pass's quit closed the windows.
        app.openHome(); // a quit closes the windows
        QApplication::setActiveWindow(home);
        // Both the timer callback and the queued exit(1) use guard as their context object. When
        // guard is destroyed at the end of the pass, an exit(1) that never ran is dropped instead
        // of ending a later loop.
        QObject guard; // takes the fallback exit with it
        QTimer::singleShot(0, &guard, [&] {
            QTest::keyClick(home, menuKey, Qt::AltModifier);
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
            EXPECT_EQ(owners(), QStringList{"Quit Fennow"}) << "one action owns the key";
            QTest::keyClick(home, Qt::Key_Q, Qt::ControlModifier);
            // Reached only when the key did not end the loop.
            QMetaObject::invokeMethod(
                &guard, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        });
        EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q quit";
    }
}

// With the menu bar preference off at launch, the tray icon is created but hidden. Changing the
// preference later only toggles its visibility.
TEST_F(LaunchTest, TheTrayIconFollowsTheMenuBarPreference) {
    savePuppy();
    settings->setBoolean(FennowPreferences::menuBarKey, false);
    logo = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::darkYellow);
    AppDelegate& app = launch(true, true);
    ASSERT_TRUE(app.trayIcon());
    EXPECT_FALSE(app.trayIcon()->isVisible()) << "made, but not shown";
    preferences->setMenuBar(true);
    EXPECT_TRUE(app.trayIcon()->isVisible());
    preferences->setMenuBar(false);
    EXPECT_FALSE(app.trayIcon()->isVisible());
}

// At login the desktop's panel, and its tray, often start after us; a
// panel that restarts takes its tray away for a while.
TEST_F(LaunchTest, ThePetMenuMovesBetweenTheHomeWindowAndATrayAsItComesAndGoes) {
    savePuppy();
    settings->setBoolean(FennowPreferences::menuBarKey, true);
    AppDelegate& app = launch(false, false);
    const auto menuTitles = [&] {
        QStringList titles;
        for (QAction* action : app.homeWindow()->menuBar()->actions()) {
            titles << action->text().remove(QLatin1Char('&'));
        }
        return titles;
    };
    // At first no tray host exists, so no icon is made and the Pet menu lives in the menu bar.
    ASSERT_FALSE(app.trayIcon());
    EXPECT_EQ(menuTitles(), (QStringList{"Fennow", "Edit", "Pet"}));

    // When a tray appears, the icon is created with app.menu() as its context menu and the Pet
    // menu leaves the menu bar. When the tray goes, the icon is destroyed (trayIcon() is null) and
    // the Pet menu returns.
    trayHost->set(true);
    ASSERT_TRUE(app.trayIcon()) << "a tray that came later gets the icon";
    EXPECT_TRUE(app.trayIcon()->isVisible());
    EXPECT_EQ(app.trayIcon()->contextMenu(), app.menu());
    EXPECT_EQ(menuTitles(), (QStringList{"Fennow", "Edit"}));

    trayHost->set(false);
    EXPECT_FALSE(app.trayIcon());
    EXPECT_EQ(menuTitles(), (QStringList{"Fennow", "Edit", "Pet"}));

    trayHost->set(true);
    ASSERT_TRUE(app.trayIcon()) << "and again when it comes back";
    EXPECT_EQ(menuTitles(), (QStringList{"Fennow", "Edit"}));
}

// The updater receives exactly one "start" at launch. Check for Updates is disabled until the
// updater reports it can check, and settle() lets that change reach the action before it is
// triggered.
TEST_F(LaunchTest, TheUpdaterStartsOnceAndChecksFromTheMainMenu) {
    savePuppy();
    AppDelegate& app = launch(false);
    EXPECT_EQ(updates->calls, QStringList{"start"});
    QAction* check = nullptr;
    QStringList titles;
    for (QAction* item : app.homeWindow()->menuBar()->actions().front()->menu()->actions()) {
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
        if (item->text() == QStringLiteral("Check for Updates…")) {
            check = item;
        }
    }
    EXPECT_EQ(titles, (QStringList{"Check for Updates…", "-", "Quit Fennow"}));
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isEnabled()) << "nothing to check with yet";
    updates->setCanCheck(true);
    settle();
    EXPECT_TRUE(check->isEnabled());
    check->trigger();
    EXPECT_EQ(updates->calls, (QStringList{"start", "check"}));
}

// Select All must act on whichever widget has focus: a standalone QLineEdit outside the Home
// window, made the active window so that its focus counts.
TEST_F(LaunchTest, EditCommandsActOnTheFocusedField) {
    savePuppy();
    AppDelegate& app = launch(false);
    QLineEdit field(QStringLiteral("Cookie"));
    field.show();
    field.activateWindow();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    for (QAction* menu : app.homeWindow()->menuBar()->actions()) {
        if (menu->text() != QLatin1String("&Edit")) {
            continue;
        }
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == QLatin1String("Select All")) {
                item->trigger();
            }
        }
    }
    EXPECT_EQ(field.selectedText(), QStringLiteral("Cookie"));
}

} // namespace
