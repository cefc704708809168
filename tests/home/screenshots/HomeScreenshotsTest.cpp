// The real Home window on the X server it is given (xvfb-run, no window
// manager), on prepared households and a loopback weather answer. Every page
// and variant is shown in both appearances, the desktop's scheme switched
// through a portal on a private bus, and written to
// <screenshots>/<page>[-<variant>]-<light|dark>.png. The adoption alert and
// the rename popover are windows of their own, so each picture is taken from
// the screen, over the Home window and every window shown above it.
#include "FakePortal.h"
#include "HomeFixture.h"
#include "PrivateBus.h"
#include "WeatherTestServer.h"

#include "app/HomeWindow.h"
#include "home/HomePalette.h"
#include "home/HomeWeatherCard.h"
#include "home/RenamePopover.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int patience = 15000; // ms a busy machine may take to show or answer

struct Shot {
    QString name; // <page>[-<variant>]
    std::function<Household(Instant now)> household;
    HomePage page = HomePage::pet;
    // Run once the page shows (opens the alert or the popover).
    std::function<void(HomeView&)> prepare;
    bool weatherFails = false;
    QSize size{1180, 850};
};

Companion companion(Instant now, const QString& breed, const QString& name) {
    Companion pet = makeCompanion(now - 12 * kDay, breed, name);
    pet.lastCareUpdate = now - kHour;
    pet.lastFoodAt = now - 3 * kHour;
    pet.satiety = 64;
    pet.hydration = 38;
    pet.happiness = 86;
    return pet;
}

Household puppy(Instant now) {
    Household household = householdWith(companion(now, "golden", "Cookie"));
    household.shop->coins = 420;
    household.shop->inventory.insert(QStringLiteral("mouse"), 1);
    household.shop->inventory.insert(QStringLiteral("nest"), 1);
    household.shop->selectedBed = QStringLiteral("nest");
    return household;
}

Household kitten(Instant now) {
    return householdWith(companion(now, "tabby", "Doodle"));
}

Household nobody(Instant) {
    Household household;
    household.shop = ShopState();
    return household;
}

// The longest name the store keeps.
Household longName(Instant now) {
    return householdWith(companion(now, "golden", "WWWWWWWWWWWWWWWWWWWWWWWW"));
}

Household remembered(Instant now) {
    Household household = puppy(now);
    household.memories = {
        {QUuid::createUuid(), "Biscuit", "tabby", now - 700 * kDay, now - 21 * kDay, 600, true},
        {QUuid::createUuid(), "Maple", "golden", now - 90 * kDay, now - 40 * kDay, 50.4, {}},
        {QUuid::createUuid(), "Pepper", "tabby", now - 300 * kDay, now - 200 * kDay, 100, {}},
    };
    return household;
}

Shot shot(const QString& name, std::function<Household(Instant)> household,
          HomePage page = HomePage::pet, std::function<void(HomeView&)> prepare = nullptr,
          bool weatherFails = false) {
    return Shot{name, std::move(household), page, std::move(prepare), weatherFails};
}

Shot smallest(Shot shot);

QList<Shot> shots() {
    return {
        shot("home-puppy", puppy),
        shot("home-kitten", kitten),
        shot("home-none", nobody),
        shot("home-weather-failed", puppy, HomePage::pet, nullptr, true),
        shot("pantry", puppy, HomePage::kitchen),
        shot("shop", puppy, HomePage::shop),
        shot("my-things", puppy, HomePage::inventory),
        shot("memories-empty", puppy, HomePage::memories),
        shot("memories-rows", remembered, HomePage::memories),
        shot("adopt", puppy, HomePage::adopt),
        shot("adopt-popover", puppy, HomePage::adopt, [](HomeView& view) { view.beginRenaming(); }),
        shot("adopt-alert", puppy, HomePage::adopt,
             [](HomeView& view) {
                 view.setSelected(Breed::tabby());
                 view.adoptSelected();
             }),
        shot("adopt-long-name", longName, HomePage::adopt),
        smallest(shot("adopt-long-name-smallest", longName, HomePage::adopt)),
        shot("puppy-studio", puppy, HomePage::studio),
        shot("settings", puppy, HomePage::settings),
    };
}

Shot smallest(Shot shot) {
    shot.size = HomeView::minimumWindowSize;
    return shot;
}

// After a start in the dark appearance: the pages with stock controls, in
// the window with its menu bar.
QList<Shot> startedDarkShots() {
    return {
        shot("settings", puppy, HomePage::settings),
        shot("adopt-popover", puppy, HomePage::adopt, [](HomeView& view) { view.beginRenaming(); }),
    };
}

// The windows shown above the Home window (the alert, the popover).
QList<QWidget*> windowsAbove(const HomeView& view) {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &view && widget->isVisible() && widget->windowHandle()) {
            windows << widget;
        }
    }
    return windows;
}

// Lets the window paint what a person would see: pictures decoded, the
// weather answered, and a few frames of anything that moves.
void letItSettle() {
    QTest::qWait(900);
}

class HomeScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        portal = std::make_unique<FakePortal>(bus, initialScheme);
        ASSERT_TRUE(portal->registered());
        appearance = std::make_unique<desktop::Appearance>(bus.connect("home-screenshots"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return appearance->isSettled(); }, patience));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < 200; ++i) {
            weather.queue(200, WeatherTestServer::body(7.6, 3, 1));
            failingWeather.queue(500, WeatherTestServer::body(7.6, 3, 1));
        }
    }
    void TearDown() override { desktop::Appearance::setShared(nullptr); }
    void save(const Shot& shot, const QImage& image, const QString& suffix) const;

    // The shot as the screen shows it; `inWindow` hosts the view in the
    // Home window with its menu bar.
    QImage take(const Shot& shot, bool dark, bool inWindow = false) {
        HomeFixture::appearance = appearance.get();
        HomeFixture f(shot.household(utcInstant("2027-01-05T15:00:00")));
        HomeFixture::appearance = nullptr;
        std::unique_ptr<HomeWindow> window;
        if (inWindow) {
            window =
                std::make_unique<HomeWindow>(f.view.get(), [] { return QRect(0, 0, 1600, 1100); });
            QMenu* menu = window->menuBar()->addMenu(QStringLiteral("&Fennow"));
            menu->addAction(QStringLiteral("About Fennow"));
            window->menuBar()->addMenu(QStringLiteral("&Edit"));
        }
        QWidget* shown = inWindow ? static_cast<QWidget*>(window.get()) : f.view.get();
        WeatherTestServer& server = shot.weatherFails ? failingWeather : weather;
        f.view->setWeatherCardFactory([&server] {
            WeatherEnvironment environment;
            environment.settings.baseUrl = server.baseUrl();
            environment.settings.placeName = QStringLiteral("Berlin");
            return new HomeWeatherCard(environment);
        });
        f.view->setWindowTitle(QStringLiteral("Fennow"));
        f.view->showPage(shot.page);
        if (inWindow) {
            window->present();
        } else {
            f.view->resize(shot.size);
            f.view->show();
        }
        shown->move(40, 40);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return HomePalette::scheme(f.view.get()) ==
                       (dark ? HomePalette::Scheme::dark : HomePalette::Scheme::light);
            },
            patience));
        if (shot.prepare) {
            shot.prepare(*f.view);
            f.settle();
        }
        if (auto* card = f.view->findChild<HomeWeatherCard*>()) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return card->failed() == shot.weatherFails &&
                           card->current().has_value() != shot.weatherFails;
                },
                patience))
                << shot.name.toStdString();
        }
        letItSettle();

        QRect area = shown->frameGeometry();
        const QList<QWidget*> above = windowsAbove(*f.view);
        for (QWidget* window : above) {
            area |= window->frameGeometry();
        }
        if (shot.name == "adopt-alert") {
            EXPECT_TRUE(std::any_of(above.begin(), above.end(), [](QWidget* w) {
                return qobject_cast<QMessageBox*>(w);
            })) << "the alert is on screen";
        }
        if (shot.name == "adopt-popover") {
            EXPECT_TRUE(std::any_of(above.begin(), above.end(), [](QWidget* w) {
                return qobject_cast<RenamePopover*>(w);
            })) << "the popover is on screen";
        }
        const QImage image = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                 .toImage();
        f.view->setConfirming(false);
        f.view->setEditingName(false);
        if (window) {
            window->hide();
            f.view.release(); // the window owns the view
        }
        return image;
    }

    uint initialScheme = 2; // the portal's scheme at start: light
    PrivateBus bus;
    std::unique_ptr<FakePortal> portal;
    std::unique_ptr<desktop::Appearance> appearance;
    WeatherTestServer weather;
    WeatherTestServer failingWeather;
    const QString folder = QStringLiteral(TOVRIN_SCREENSHOT_DIR);
};

void HomeScreenshots::save(const Shot& shot, const QImage& image, const QString& suffix) const {
    ASSERT_GE(image.width(), shot.size.width()) << shot.name.toStdString();
    ASSERT_GE(image.height(), shot.size.height());
    // Something is drawn: a blank or single-colour grab means no picture.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 16; y += 17) {
        for (int x = 0; x < image.width(); x += 13) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GE(colours.size(), 16) << shot.name.toStdString();
    const QString path = QDir(folder).filePath(shot.name + suffix);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(HomeScreenshots, EveryPageInBothAppearances) {
    for (const bool dark : {false, true}) {
        portal->setColorScheme(dark ? 1 : 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return appearance->isDark() == dark; }, patience));
        for (const Shot& shot : shots()) {
            const QImage image = take(shot, dark);
            save(shot, image, dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
        }
    }
}

class HomeScreenshotsStartedDark : public HomeScreenshots {
protected:
    HomeScreenshotsStartedDark() { initialScheme = 1; }
};

TEST_F(HomeScreenshotsStartedDark, PagesWithStockControls) {
    ASSERT_TRUE(appearance->isDark());
    for (const Shot& shot : startedDarkShots()) {
        save(shot, take(shot, true, true), QStringLiteral("-dark-start.png"));
    }
}

} // namespace
