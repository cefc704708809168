// The Home window follows the desktop's colour scheme live, and every symbol
// it draws is in the symbol table.
#include "FakePortal.h"
#include "HomeFixture.h"
#include "PrivateBus.h"

#include "home/HomePalette.h"
#include "home/HomeSymbol.h"
#include "home/PuppyRoom.h"
#include "home/RoomPictures.h"
#include "model/ShopItem.h"
#include "platform/desktop/Symbols.h"

#include <gtest/gtest.h>

namespace {

constexpr int patience = 10000; // ms the bus may take on a busy machine

TEST(HomeAppearanceTest, ThePortalSwitchesGreysAndRoomLiveButNotTheDarkParts) {
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    FakePortal portal(bus, 2);
    ASSERT_TRUE(portal.registered());
    desktop::Appearance watcher(bus.connect(QStringLiteral("home-window")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isSettled(); }, patience));
    HomeFixture::appearance = &watcher;
    HomeFixture f(householdWithPet(utcInstant("2027-01-01T10:00:00")));
    HomeFixture::appearance = nullptr;
    f.view->show();

    struct Row {
        uint portalScheme;
        HomePalette::Scheme window;
        const char* room;
    };
    for (const Row& row :
         {Row{2, HomePalette::Scheme::light, "day"}, Row{1, HomePalette::Scheme::dark, "night"},
          Row{2, HomePalette::Scheme::light, "day"}}) {
        portal.setColorScheme(row.portalScheme);
        ASSERT_TRUE(QTest::qWaitFor([&] { return HomePalette::scheme(f.view.get()) == row.window; },
                                    patience));
        EXPECT_EQ(HomePalette::color(HomePalette::Color::pageBackground, f.find("pageTop")),
                  HomePalette::color(HomePalette::Color::pageBackground, row.window));
        EXPECT_EQ(
            RoomPictures::slotName(f.view->roomView()->isKitten(), f.view->roomView()->isDark()),
            row.room);
        EXPECT_EQ(HomePalette::scheme(f.find("sidebar-Pantry")), HomePalette::Scheme::dark);
        EXPECT_EQ(HomePalette::scheme(f.find("needsCard")), HomePalette::Scheme::dark);
    }
    desktop::Appearance::setShared(nullptr);
}

TEST(HomeSymbolTest, EverySymbolTheWindowDrawsIsInTheTable) {
    QStringList names{"bolt.fill",
                      "book.closed",
                      "checkmark.circle.fill",
                      "drop.fill",
                      "heart",
                      "pencil",
                      "sparkle",
                      "star.circle.fill",
                      "fork.knife",
                      "face.smiling",
                      "takeoutbag.and.cup.and.straw",
                      "drop",
                      "play",
                      "tennisball",
                      "arrow.clockwise"};
    for (const HomePage page : HomePage::allCases()) {
        names << page.icon();
    }
    for (const ShopItem& item : ShopItem::catalog()) {
        names << item.icon;
    }
    ASSERT_TRUE(desktop::Symbols::isAvailable());
    for (const QString& name : names) {
        EXPECT_TRUE(HomeSymbol::exists(name)) << name.toStdString();
    }
}

} // namespace
