// The Home window follows the desktop's colour scheme live, and every symbol
// it draws is in the symbol table.
#include "FakePortal.h"
#include "HomeFixture.h"
#include "PrivateBus.h"

#include "app/HomeWindow.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"
#include "home/PuppyRoom.h"
#include "home/RenamePopover.h"
#include "home/RoomPictures.h"
#include "model/ShopItem.h"
#include "platform/desktop/Symbols.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// This is the qWaitFor timeout, in milliseconds, for every wait on the private bus.
constexpr int patience = 10000; // ms the bus may take on a busy machine

// The watcher is waited on until settled before the fixture is built, so the window starts from
// the portal's scheme. HomeFixture::appearance is set only around construction, so later fixtures
// fall back to the palette appearance. The rows go 2 to light and day, 1 to dark and night, then
// back to 2, so the switch is seen in both directions. The pantry sidebar entry and the needs card
// stay dark in every row.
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
    // The shared appearance is cleared before the local watcher is destroyed at the end of the
    // test.
    desktop::Appearance::setShared(nullptr);
}

// This is the standard sRGB relative luminance. A channel of 255 gives 1.0 and a channel of 0
// gives 0, so white is 1.0 and black is 0.
double luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// What is wrong with how a control is drawn in a scheme, if anything: its
// background (the median of its pixels) must be the scheme's, dark or light,
// and its text (the farthest 1% of its pixels) must stand out from it.
std::string misdrawn(QWidget* widget, HomePalette::Scheme scheme, QRect part = {}) {
    // Drawn in place, over whatever lies behind it in its window.
    QWidget* window = widget->window();
    // An empty part means the whole widget.
    if (part.isNull()) {
        part = widget->rect();
    }
    // part is in the widget's coordinates. It is shifted by the widget's offset in its window, so
    // the window grab also takes what is painted behind the widget.
    const QImage image = window->grab(part.translated(widget->mapTo(window, QPoint(0, 0))))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    std::vector<double> levels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            levels.push_back(luminance(image.pixel(x, y)));
        }
    }
    if (levels.empty()) {
        return "nothing drawn";
    }
    // Sorting lets the median and the 1% tails be read by index. For 10000 pixels, the background
    // is levels[5000] and the ink is levels[9900] in dark or levels[100] in light.
    std::sort(levels.begin(), levels.end());
    const bool dark = scheme == HomePalette::Scheme::dark;
    const double background = levels[levels.size() / 2];
    const double ink = dark ? levels[levels.size() * 99 / 100] : levels[levels.size() / 100];
    // This is the WCAG contrast ratio. A background of 0.05 with ink of 0.8 gives 0.85 / 0.1 =
    // 8.5, which passes the limit of 3.
    const double contrast = (std::max(background, ink) + 0.05) / (std::min(background, ink) + 0.05);
    // A dark background must be at most 0.1, and a light one at least 0.5.
    if (dark ? background > 0.1 : background < 0.5) {
        return "background " + std::to_string(background);
    }
    if (contrast < 3) {
        return "text contrast " + std::to_string(contrast);
    }
    return {};
}

// The controls of the window that are not drawn by the Home window itself:
// the settings page's segments and update button, the rename popover's
// buttons, the Puppy studio's picker, and the menu bar of the window.
TEST(HomeAppearanceTest, StartedInEitherSchemeEveryControlFollowsIt) {
    // Each scheme gets its own bus, portal and window, so the window starts in that scheme instead
    // of switching into it.
    for (const uint portalScheme : {1u, 2u}) {
        const HomePalette::Scheme scheme =
            portalScheme == 1 ? HomePalette::Scheme::dark : HomePalette::Scheme::light;
        PrivateBus bus;
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        FakePortal portal(bus, portalScheme);
        ASSERT_TRUE(portal.registered());
        desktop::Appearance watcher(bus.connect(QStringLiteral("home-start")));
        HomeFixture::appearance = &watcher;
        HomeFixture f(householdWithPet(utcInstant("2027-01-01T10:00:00")));
        HomeFixture::appearance = nullptr;
        HomeWindow window(f.view.get(), [] { return QRect(0, 0, 1600, 1100); });
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Fennow"));
        menu->addAction(QStringLiteral("About"));
        window.present();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isSettled(); }, patience));
        f.settle();
        const std::string started = portalScheme == 1 ? "started dark: " : "started light: ";

        // Only the menu's own title area of the menu bar is grabbed, not the empty bar beside it.
        EXPECT_EQ(misdrawn(window.menuBar(), scheme,
                           window.menuBar()->actionGeometry(menu->menuAction())),
                  "")
            << started << "menu bar";
        EXPECT_EQ(menu->palette().color(QPalette::Window),
                  HomePalette::palette(scheme).color(QPalette::Window))
            << started << "menu";
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
                  HomePalette::palette(scheme).color(QPalette::ToolTipBase))
            << started << "tooltips";

        f.view->showPage(HomePage::settings);
        f.settle();
        for (QAbstractButton* segment : f.view->findChildren<QAbstractButton*>("sizeSegment")) {
            if (segment->isChecked()) {
                continue; // white on the accent colour in either scheme
            }
            EXPECT_EQ(misdrawn(segment, scheme), "") << started << segment->text().toStdString();
        }
        QAbstractButton* check = nullptr;
        // The button is found by its text. If several match, the last one is kept.
        for (QAbstractButton* button : f.view->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Check for updates")) {
                check = button;
            }
        }
        ASSERT_NE(check, nullptr);
        // NoUpdates reports that it cannot check for updates, so the button must be disabled. The
        // check proves that disabled text still stands out.
        ASSERT_FALSE(check->isEnabled());
        EXPECT_EQ(misdrawn(check, scheme), "") << started << "the disabled Check for updates";

        f.view->showPage(HomePage::studio);
        f.settle();
        EXPECT_EQ(misdrawn(f.find("animationPicker"), scheme), "") << started << "studio picker";

        f.view->showPage(HomePage::adopt);
        f.view->beginRenaming();
        f.settle();
        auto* popover = f.view->findChild<RenamePopover*>();
        ASSERT_NE(popover, nullptr);
        for (const char* name : {"cancelNameButton", "saveNameButton"}) {
            EXPECT_EQ(misdrawn(popover->findChild<QWidget*>(name), scheme), "") << started << name;
        }
        f.view->cancelRenaming();
        // HomeWindow now owns the view. Releasing it leaves the fixture's destructor nothing to
        // delete, so the view is not deleted twice.
        f.view.release(); // the window owns the view
        desktop::Appearance::setShared(nullptr);
    }
}

// The fixed names are joined by every page's icon and every shop item's icon. Symbols must be
// available, or HomeSymbol::exists would prove nothing.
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
