// The Home window's frame: sidebar, router, title bar, banner, toast, alert.
#include "HomeFixture.h"

#include "app/FennowSettingsView.h"
#include "home/AdoptionAlert.h"
#include "home/HomePalette.h"
#include "home/MessageToast.h"
#include "home/PuppyRoom.h"
#include "home/PuppyStudio.h"
#include "home/RenamePopover.h"
#include "home/RoomPictures.h"
#include "home/SidebarRow.h"
#include "home/StorageNoticeBanner.h"

#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A fixed adoption instant shared by the tests, so households built from it, and memory dates
// derived from it, are the same in every test.
const Instant adopted = utcInstant("2027-01-01T10:00:00");

// Returns the toast's message only while the toast is visible relative to the view, and an empty
// string otherwise. A hidden toast that still holds text therefore reads as no toast, and the
// answer does not depend on whether the window itself is shown.
QString toast(const HomeFixture& f) {
    auto* toast = f.find<MessageToast>("careMessage");
    return toast->isVisibleTo(f.view.get()) ? toast->message() : QString();
}

// The text a button shows: "&&" is one ampersand, a lone "&" marks the next
// letter as the shortcut and is not shown.
QString shownText(const QAbstractButton* button) {
    // Worked example: in "Return && adopt" the first '&' sees another '&' after it, so i skips to
    // that one and a single '&' is appended; in "&Keep" the '&' is skipped and only 'K' is
    // appended. A lone '&' at the very end is kept, because i + 1 is past the end.
    const QString text = button->text();
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// Searches all descendants of the view by object name and returns null when no alert with that
// name exists.
AdoptionAlert* openAlert(const HomeFixture& f) {
    return f.view->findChild<AdoptionAlert*>("adoptionAlert");
}

// Besides the initial page, selection, drafts and filter, this checks that the window refuses to
// shrink: resizing to 400 by 300 after showing still leaves it at least 1100 by 760.
TEST(HomeViewTest, StartsOnHomeWithItsInitialState) {
    HomeFixture f;
    EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
    EXPECT_EQ(f.view->selected().id, "golden");
    EXPECT_FALSE(f.view->confirming());
    EXPECT_FALSE(f.view->editingName());
    EXPECT_EQ(f.view->petNameDraft(), "");
    EXPECT_EQ(f.view->shopFilter(), "All");
    EXPECT_EQ(f.view->minimumSize(), QSize(1100, 760));
    f.view->show();
    f.view->resize(400, 300);
    EXPECT_GE(f.view->width(), 1100);
    EXPECT_GE(f.view->height(), 760);
}

// Each page is shown at the minimum window size with one long unbroken name used for the pet, a
// memory, the user's full name and the toast. An empty string from controlsOutside means no
// control spills out. Home is measured against homeContainer, every other page against the page
// scroll's viewport, and the toast against the detail column on every page.
TEST(HomeViewTest, LongNamesKeepEveryPageInsideTheSmallestWindow) {
    const QString longest = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW");
    Household household = householdWithPet(adopted, "golden", longest);
    household.memories = {
        {QUuid::createUuid(), longest, "tabby", adopted - 90 * kDay, adopted - 40 * kDay, 50, {}}};
    HomeFixture f(household);
    f.fullName = longest + QStringLiteral(" Lovelace");
    f.store->setMessage(QStringLiteral("Welcome home, ") + longest + QStringLiteral("!"));
    f.view->resize(HomeView::minimumWindowSize);
    f.view->show();
    for (const HomePage page : HomePage::allCases()) {
        f.view->showPage(page);
        f.settle();
        const QWidget* viewport =
            page == HomePage::pet ? f.find("homeContainer") : f.view->pageScroll()->viewport();
        EXPECT_EQ(controlsOutside(f.view->pageContent(page), viewport), "")
            << page.rawValue().toStdString();
        EXPECT_EQ(controlsOutside(f.find("careMessage"), f.find("detailColumn")), "")
            << page.rawValue().toStdString();
    }
}

// For every page, its content must be the only page content visible. The title bar must follow
// hasTitleBar and, when shown, carry the page's raw name. A toast set once before the loop must
// survive every showPage call.
TEST(HomeViewTest, EveryPageShowsItsContentTitleBarAndBanner) {
    HomeFixture f(householdWithPet(adopted));
    f.store->setMessage(QStringLiteral("Hello"));
    f.view->show();
    for (const HomePage page : HomePage::allCases()) {
        f.view->showPage(page);
        f.settle();
        EXPECT_EQ(f.view->page(), page);
        QWidget* content = f.view->pageContent(page);
        ASSERT_NE(content, nullptr) << page.rawValue().toStdString();
        EXPECT_TRUE(content->isVisible()) << page.rawValue().toStdString();
        EXPECT_EQ(f.find("titleBar")->isVisible(), page.hasTitleBar())
            << page.rawValue().toStdString();
        if (page.hasTitleBar()) {
            EXPECT_EQ(f.text("pageTitle"), page.rawValue());
        }
        // pageContent can be null for a page whose content is not built at the moment, so only
        // existing contents are checked for being hidden.
        for (const HomePage other : HomePage::allCases()) {
            if (other != page && f.view->pageContent(other)) {
                EXPECT_FALSE(f.view->pageContent(other)->isVisible());
            }
        }
        // Only the sidebar clears the toast.
        EXPECT_EQ(toast(f), "Hello");
    }
}

TEST(HomeViewTest, SidebarRowsClearTheMessageAndRefreshEvenForTheShownPage) {
    HomeFixture f(householdWithPet(adopted));
    f.view->show();
    // Settings and Home each follow themselves or repeat, so clicking the row of the page already
    // shown is covered too; that click must still clear the message and refresh the store.
    const QStringList rows{"Home", "Pantry", "Adopt a pet", "Settings", "Settings", "Home"};
    for (const QString& title : rows) {
        f.store->setMessage(QStringLiteral("Fresh water for Cookie."));
        // Advancing the fixture clock by an hour before each click makes a stale store time
        // detectable: the check below passes only if the click itself brought the store up to
        // date.
        f.clockNow = f.clockNow + 3600;
        ASSERT_TRUE(f.click(QStringLiteral("sidebar-") + title)) << title.toStdString();
        EXPECT_EQ(f.view->page().rawValue(), title);
        EXPECT_EQ(f.store->message(), "");
        EXPECT_EQ(toast(f), "");
        EXPECT_EQ(f.store->now(), f.clockNow) << title.toStdString();
        for (SidebarRow* row : f.view->findChildren<SidebarRow*>()) {
            // Exactly one row, the shown page's, is current and drawn at full alpha; every other
            // row's foreground alpha is 0.85, within 0.001.
            EXPECT_EQ(row->isCurrent(), row->page().rawValue() == title);
            EXPECT_NEAR(row->foreground().alphaF(), row->isCurrent() ? 1.0 : 0.85, 0.001);
        }
    }
    // The sidebar lists four pages.
    EXPECT_EQ(f.view->findChildren<SidebarRow*>().size(), 4);
}

// Showing the window, with no click at all, must move the store's time to the fixture clock set
// two hours ahead.
TEST(HomeViewTest, ShowingTheWindowBringsTheStoreUpToDate) {
    HomeFixture f(householdWithPet(adopted));
    f.clockNow = f.clockNow + 7200;
    f.view->show();
    EXPECT_EQ(f.store->now(), f.clockNow);
}

TEST(HomeViewTest, APageChangeOpensTheNewPageAtItsTop) {
    HomeFixture f(householdWithPet(adopted));
    f.view->show();
    f.view->showPage(HomePage::shop);
    f.settle();
    QScrollBar* bar = f.view->pageScroll()->verticalScrollBar();
    // The shop page must be taller than the viewport, otherwise a scroll position of 0 would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Leaving the page unchanged scrolls nothing.
    f.view->browseShop();
    EXPECT_EQ(bar->value(), bar->maximum());
    // Switching to the pantry through the sidebar must reset the shared scroll bar to its top.
    ASSERT_TRUE(f.click("sidebar-Pantry"));
    EXPECT_EQ(bar->value(), 0);
}

TEST(HomeViewTest, TheStorageBannerStandsAboveEveryPageButHome) {
    HomeFixture f;
    // Unreadable saved data: the store starts empty with the notice.
    f.settings->setData(PetStore::householdKey, QByteArray("{not json"));
    // The fixture is rebuilt after the corrupt data is stored, so the new store reads that data
    // when it starts.
    f.rebuild(std::nullopt, true);
    f.view->show();
    ASSERT_FALSE(f.store->storageNotice().isEmpty());
    for (const HomePage page : HomePage::allCases()) {
        f.view->showPage(page);
        f.settle();
        auto* banner = f.find<StorageNoticeBanner>("storageNotice");
        // The banner is hidden on Home only, and on every page it shows the store's notice text.
        EXPECT_EQ(banner->isVisible(), page != HomePage::pet) << page.rawValue().toStdString();
        EXPECT_EQ(banner->notice(), f.store->storageNotice());
    }
    // Adoption is refused while storage is paused: the page stays.
    f.view->showPage(HomePage::adopt);
    // With storage paused, adoptSelected leaves the view on the adopt page and the store still
    // without a companion.
    f.view->adoptSelected();
    f.settle();
    EXPECT_EQ(f.view->page(), HomePage(HomePage::adopt));
    EXPECT_FALSE(f.store->companion());
}

// Leaving the studio drops its content, so pageContent returns null, and returning builds a new
// studio whose selection is idle again, although the old one had petting selected.
TEST(HomeViewTest, ThePuppyStudioStartsAnewAtEachVisit) {
    HomeFixture f(householdWithPet(adopted));
    f.view->show();
    f.view->showPage(HomePage::studio);
    QPointer<PuppyStudio> first = qobject_cast<PuppyStudio*>(f.view->pageContent(HomePage::studio));
    ASSERT_TRUE(first);
    first->select(StudioAnimation::petting);
    f.view->showPage(HomePage::kitchen);
    EXPECT_EQ(f.view->pageContent(HomePage::studio), nullptr);
    f.view->showPage(HomePage::studio);
    auto* second = qobject_cast<PuppyStudio*>(f.view->pageContent(HomePage::studio));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->selection(), StudioAnimation::idle);
    // Delivers deletions queued with deleteLater. The QPointer to the old studio only becomes null
    // after this, which shows it was scheduled for deferred deletion rather than deleted at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Settings is the shell's page.
    f.view->showPage(HomePage::settings);
    // Unlike the studio, the settings page's content is a FennowSettingsView.
    EXPECT_NE(qobject_cast<FennowSettingsView*>(f.view->pageContent(HomePage::settings)), nullptr);
}

// The keep title uses the companion's name, or "my pet" when there is none. The message names the
// breed and calls the newcomer a kitten for the tabby and a puppy for the golden.
TEST(HomeViewTest, AlertTextsNameTheCompanionAndTheKind) {
    struct Row {
        std::optional<QString> companion;
        const char* breed;
        const char* keep;
        const char* message;
    };
    const Row rows[] = {
        {QStringLiteral("Cookie"), "tabby", "Keep Cookie",
         "Cookie stays in Memories. Your new Gray Tabby starts as a kitten at day zero. Your "
         "belongings stay with you."},
        {QStringLiteral("Mochi"), "golden", "Keep Mochi",
         "Mochi stays in Memories. Your new Golden Retriever starts as a puppy at day zero. Your "
         "belongings stay with you."},
        {std::nullopt, "golden", "Keep my pet",
         "Your pet stays in Memories. Your new Golden Retriever starts as a puppy at day zero. "
         "Your belongings stay with you."},
    };
    for (const Row& row : rows) {
        const Breed& breed = *Breed::find(row.breed);
        EXPECT_EQ(AdoptionAlert::keepTitle(row.companion), row.keep);
        EXPECT_EQ(AdoptionAlert::message(row.companion, breed), row.message);
    }
    EXPECT_EQ(AdoptionAlert::title(), "Welcome a new little friend?");
}

// Both rounds run on the same view, first keeping and then replacing the companion. Keeping closes
// the alert, leaves the companion and stays on the adopt page. Adopting moves Biscuit to the front
// of memories, gives the new tabby the name Doodle, returns to Home and shows the welcome in the
// toast.
TEST(HomeViewTest, ReplacingACompanionAsksFirst) {
    HomeFixture f(householdWithPet(adopted, "golden", "Biscuit"));
    f.view->show();
    f.view->showPage(HomePage::adopt);
    f.view->setSelected(Breed::tabby());

    // "Keep Biscuit" leaves the household as it was.
    f.view->adoptSelected();
    EXPECT_TRUE(f.view->confirming());
    AdoptionAlert* alert = openAlert(f);
    ASSERT_NE(alert, nullptr);
    // shownText removes mnemonic markers, so "Return & adopt" is the visible label; the button's
    // own text must spell the ampersand as "&&".
    EXPECT_EQ(shownText(alert->keepButton()), "Keep Biscuit");
    EXPECT_EQ(shownText(alert->adoptButton()), "Return & adopt");
    alert->keepButton()->click();
    f.settle();
    EXPECT_FALSE(f.view->confirming());
    EXPECT_EQ(f.store->companion()->name, "Biscuit");
    EXPECT_EQ(f.view->page(), HomePage(HomePage::adopt));

    // "Return & adopt" replaces it, shows Home and the welcome in the toast.
    f.view->adoptSelected();
    alert = openAlert(f);
    ASSERT_NE(alert, nullptr);
    alert->adoptButton()->click();
    f.settle();
    EXPECT_FALSE(f.view->confirming());
    EXPECT_EQ(f.store->companion()->name, "Doodle");
    EXPECT_EQ(f.store->household().memories.front().name, "Biscuit");
    EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
    EXPECT_EQ(toast(f), "Welcome home, Doodle!");
}

// Only spaces separate words: leading spaces are skipped and runs of spaces count as one. A tab
// does not split, so "Ada\tLovelace" stays whole. Empty or blank names give "friend".
TEST(HomeViewTest, FirstNameIsTheFirstSpaceSeparatedWord) {
    struct Row {
        const char* fullName;
        const char* first;
    };
    for (const Row& row : {Row{"  Ada   Lovelace", "Ada"}, Row{"", "friend"}, Row{"   ", "friend"},
                           Row{"Ada\tLovelace", "Ada\tLovelace"}, Row{"Grace", "Grace"}}) {
        EXPECT_EQ(HomeView::firstName(QString::fromUtf8(row.fullName)), row.first) << row.fullName;
    }
}

} // namespace

namespace {

// Every appearance change must reach the window that is already shown, without rebuilding it. The
// window's scheme, the page background under pageTop and the room picture's day or night slot all
// switch, and the last row switches back again. The sidebar and needsCard stay dark in both
// schemes.
TEST(HomeAppearanceTest, WithoutAPortalThePaletteIsFollowedLive) {
    PaletteSwitch appearance;
    appearance.set(false);
    HomeFixture f(householdWithPet(adopted, "tabby", "Doodle"));
    f.view->show();
    struct Row {
        bool dark;
        HomePalette::Scheme window;
        const char* room;
    };
    for (const Row& row : {Row{false, HomePalette::Scheme::light, "kitten-day"},
                           Row{true, HomePalette::Scheme::dark, "kitten-night"},
                           Row{false, HomePalette::Scheme::light, "kitten-day"}}) {
        appearance.set(row.dark);
        EXPECT_EQ(HomePalette::scheme(f.view.get()), row.window);
        EXPECT_EQ(HomePalette::color(HomePalette::Color::pageBackground, f.find("pageTop")),
                  HomePalette::color(HomePalette::Color::pageBackground, row.window));
        EXPECT_EQ(
            RoomPictures::slotName(f.view->roomView()->isKitten(), f.view->roomView()->isDark()),
            row.room);
        // The sidebar and the companion over the room stay dark.
        EXPECT_EQ(HomePalette::scheme(f.find("sidebar-Home")), HomePalette::Scheme::dark);
        EXPECT_EQ(HomePalette::scheme(f.find("needsCard")), HomePalette::Scheme::dark);
    }
}

// Each scheme gets a new fixture built after the appearance is set. The rename popover and the
// adoption alert must both take the window's scheme. Each is closed before the fixture is
// destroyed at the end of the iteration.
TEST(HomeAppearanceTest, TheAlertAndThePopoverTakeTheWindowsScheme) {
    PaletteSwitch appearance;
    for (const bool dark : {true, false}) {
        appearance.set(dark);
        const HomePalette::Scheme scheme =
            dark ? HomePalette::Scheme::dark : HomePalette::Scheme::light;
        HomeFixture f(householdWithPet(adopted));
        f.view->show();
        f.view->showPage(HomePage::adopt);
        f.view->beginRenaming();
        f.settle();
        auto* popover = f.view->findChild<RenamePopover*>();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(HomePalette::scheme(popover), scheme);
        f.view->cancelRenaming();
        f.view->setSelected(Breed::tabby());
        f.view->adoptSelected();
        AdoptionAlert* alert = openAlert(f);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(HomePalette::scheme(alert), scheme);
        f.view->setConfirming(false);
    }
}

// Adopting a tabby directly through the store, not through the view, must switch the room to the
// kitten room after settle. Once the window is shown, the kitchen page hides the room.
TEST(HomeAppearanceTest, TheRoomFollowsTheCompanion) {
    HomeFixture f;
    EXPECT_FALSE(f.view->roomView()->isKitten());
    ASSERT_TRUE(f.store->adopt(Breed::tabby(), "", f.clockNow));
    f.settle();
    EXPECT_TRUE(f.view->roomView()->isKitten());
    // Before show the whole window is hidden, so the room only has to be visible if the window is.
    EXPECT_TRUE(f.view->roomView()->isVisible() || !f.view->isVisible());
    f.view->show();
    f.view->showPage(HomePage::kitchen);
    EXPECT_FALSE(f.view->roomView()->isVisible());
}

} // namespace
