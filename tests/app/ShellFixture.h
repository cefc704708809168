#pragma once

#include "app/AppDelegate.h"
#include "app/FennowPreferences.h"
#include "app/FennowUpdater.h"
#include "app/PetView.h"
#include "model/HouseholdCodec.h"
#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/Pointer.h"
#include "platform/desktop/ScreenSleepWatcher.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/TrayHost.h"

#include "../model/StoreFixture.h"
#include "../scene/ClipFixtures.h"
#include "FakeLoginItems.h"
#include "FakeUpdateFramework.h"
#include "ManualScheduler.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLabel>

#include <gtest/gtest.h>

// Made-up screens: by default one 1440 x 900 screen with a 25-point bar at
// the top and a 70-point dock at the bottom.
class FakeScreens : public desktop::Screens {
public:
    QList<desktop::ScreenGeometry> list{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 805)}};
    int primary = 0;
    QList<desktop::ScreenGeometry> screens() const override { return list; }
    int primaryIndex() const override { return list.isEmpty() ? -1 : primary; }
    void announce() { emit changed(); }
};

class FakePointer : public desktop::Pointer {
public:
    State now;
    mutable int asked = 0;
    State state() const override {
        ++asked;
        return now;
    }
};

// A tray the test starts and stops.
class FakeTrayHost : public desktop::TrayHost {
public:
    bool available = false;
    bool isAvailable() const override { return available; }
    void set(bool on) {
        available = on;
        emit availableChanged(on);
    }
};

// A delegate on made-up surroundings: settings in memory, a clock, screens,
// pointer, screen power and scheduler the test moves, no tray unless asked,
// its own preferences (a fake login item) and update driver (a fake framework).
class ShellTest : public ::testing::Test, public StoreFixture {
protected:
    void SetUp() override {
        clipfixtures::useClipFixtures();
        updater = std::make_unique<FennowUpdater>(updates, settings);
        FennowUpdater::setShared(updater.get());
    }
    void TearDown() override {
        delegate.reset();
        FennowPreferences::setShared(nullptr);
        FennowUpdater::setShared(nullptr);
    }

    void saveHousehold(const Household& household) {
        settings->setData(PetStore::householdKey, *HouseholdCodec::encode(household));
    }
    void savePuppy(const QString& breed = QStringLiteral("golden")) {
        saveHousehold(householdWith(makeCompanion(clockNow - 3 * kDay, breed)));
    }

    AppDelegate& launch(bool startMinimized = true, bool tray = false) {
        settings->setBoolean(FennowPreferences::startMinimizedKey, startMinimized);
        // Preferences read the settings when made, as at a real launch.
        auto fresh = std::make_unique<FennowPreferences>(settings, loginItems);
        FennowPreferences::setShared(fresh.get());
        delegate.reset();
        preferences = std::move(fresh);
        AppDelegate::Environment env;
        env.store = environment();
        env.screens = screens;
        env.pointer = pointer;
        env.scheduler = scheduler;
        env.screenSleep = screenSleep;
        trayHost->available = tray;
        env.tray = trayHost;
        env.logo = logo;
        env.monotonic = [this] { return seconds; };
        delegate = std::make_unique<AppDelegate>(env, [this](PetStore&) {
            ++homeViewsMade;
            return new QLabel(QStringLiteral("home"));
        });
        delegate->launch();
        settle();
        return *delegate;
    }
    // Runs the renders the store's changes queued.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    LivingPetScene& scene() { return *delegate->pet()->scene(); }
    PetStore& store() { return *delegate->store(); }
    QPointF savedAnchor() const {
        return QPointF(settings->number(AppDelegate::anchorXKey).value_or(NAN),
                       settings->number(AppDelegate::anchorYKey).value_or(NAN));
    }
    // The pet's centre on the screen (Qt's global coordinates).
    QPoint petOnScreen() {
        const QRectF frame = scene().rig->calculateAccumulatedFrame();
        PetView& pet = *delegate->pet();
        return pet.mapToGlobal(QPointF(frame.center().x(), pet.height() - frame.center().y()))
            .toPoint();
    }

    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakePointer> pointer = std::make_shared<FakePointer>();
    std::shared_ptr<FakeTrayHost> trayHost = std::make_shared<FakeTrayHost>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    // On no bus: the test sends its signal.
    std::shared_ptr<desktop::ScreenSleepWatcher> screenSleep =
        std::make_shared<desktop::ScreenSleepWatcher>(QDBusConnection(QStringLiteral("none")),
                                                      QDBusConnection(QStringLiteral("none")));
    std::shared_ptr<FakeLoginItems> loginItems = std::make_shared<FakeLoginItems>();
    std::shared_ptr<FakeUpdateFramework> updates = std::make_shared<FakeUpdateFramework>();
    std::unique_ptr<FennowPreferences> preferences;
    std::unique_ptr<FennowUpdater> updater;
    QImage logo; // none unless the test draws one
    std::unique_ptr<AppDelegate> delegate;
    int homeViewsMade = 0;
    double seconds = 100; // the monotonic clock the shell paces the pointer by
};
