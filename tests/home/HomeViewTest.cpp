// The Home window's frame: sidebar, router, title bar, banner, toast, alert.
#include "HomeFixture.h"

#include "home/AdoptionAlert.h"
#include "home/HomePalette.h"
#include "home/MessageToast.h"
#include "home/SidebarRow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

TEST(HomeViewTest, StartsOnHomeWithItsInitialState) {
    HomeFixture f;
    EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
    EXPECT_EQ(f.view->selected().id, "golden");
    EXPECT_FALSE(f.view->confirming());
    EXPECT_FALSE(f.view->editingName());
    EXPECT_EQ(f.view->petNameDraft(), "");
    EXPECT_EQ(f.view->shopFilter(), "All");
    EXPECT_EQ(f.view->minimumSize(), QSize(1100, 760));
}

TEST(HomeViewTest, EveryPageShowsItsContentTitleBarAndBanner) {
    Household household = householdWithPet(utcInstant("2027-01-01T10:00:00"));
    HomeFixture f(household);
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
        for (const HomePage other : HomePage::allCases()) {
            if (other != page && f.view->pageContent(other)) {
                EXPECT_FALSE(f.view->pageContent(other)->isVisible());
            }
        }
        // Showing a page keeps the message.
        EXPECT_EQ(f.find<MessageToast>("careMessage")->message(), "Hello");
    }
}

} // namespace
