#pragma once

#include "../model/StoreFixture.h"
#include "app/FennowPreferences.h"
#include "app/FennowUpdater.h"
#include "app/update/UpdateFramework.h"
#include "home/HomeView.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/LoginItemService.h"
#include "scene/FrameSources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

// The appearance the Home window follows in tests: no portal can be reached,
// so the application palette's lightness decides, whatever session the tests
// run in.
inline desktop::Appearance& paletteAppearance() {
    static auto* appearance = new desktop::Appearance(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/home-tests"), QStringLiteral("home-tests-no-bus")));
    return *appearance;
}

// The Settings page's owners, kept off the user's own settings, login items
// and update service.
class NoLoginItems : public desktop::LoginItemService {
public:
    Status status() const override { return Status::notRegistered; }
    Failure registerItem() override { return {}; }
    Failure unregisterItem() override { return {}; }
};
class NoUpdates : public UpdateFramework {
public:
    bool canCheckForUpdates() const override { return false; }
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyDownloadsUpdates() const override { return false; }
    void setAutomaticallyDownloadsUpdates(bool) override {}
    void startUpdater() override {}
    void checkForUpdates() override {}
};
inline void keepSettingsInMemory() {
    static auto settings = std::make_shared<MemorySettingsStore>();
    static FennowPreferences preferences(settings, std::make_shared<NoLoginItems>());
    static FennowUpdater updater(std::make_shared<NoUpdates>(), settings);
    FennowPreferences::setShared(&preferences);
    FennowUpdater::setShared(&updater);
}

// A Home window on an in-memory store with a clock moved by hand, a fixed
// user name and the test build's resources.
struct HomeFixture : StoreFixture {
    std::unique_ptr<PetStore> store;
    std::unique_ptr<HomeView> view;
    QString fullName = QStringLiteral("Ada Lovelace");
    // The appearance the next fixtures' windows follow; none: the palette's.
    static inline desktop::Appearance* appearance = nullptr;

    explicit HomeFixture(std::optional<Household> household = Household(),
                         std::optional<bool> development = {}) {
        FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
        desktop::Appearance::setShared(appearance ? appearance : &paletteAppearance());
        keepSettingsInMemory();
        rebuild(std::move(household), false, development);
    }
    ~HomeFixture() { view.reset(); }

    // A new store (loading the saved household when `household` is empty)
    // and a new window on it.
    void rebuild(std::optional<Household> household, bool persist = false,
                 std::optional<bool> development = {}) {
        view.reset();
        store = make(std::move(household), clockNow, persist, development);
        view = std::make_unique<HomeView>(*store);
        view->setFullNameSource([this] { return fullName; });
        // No test reaches the Internet: the weather card is left out unless
        // a test gives one that asks a loopback server.
        view->setWeatherCardFactory(nullptr);
    }

    // Lets queued refreshes run.
    void settle() {
        QCoreApplication::sendPostedEvents();
        view->refreshNow();
    }
    template <typename T = QWidget> T* find(const QString& name) const {
        return view->findChild<T*>(name);
    }
    QAbstractButton* button(const QString& name) const {
        return view->findChild<QAbstractButton*>(name);
    }
    // Clicks a button by object name; false when it is missing or disabled.
    bool click(const QString& name) {
        QAbstractButton* b = button(name);
        if (!b || !b->isEnabled()) {
            return false;
        }
        b->click();
        settle();
        return true;
    }
    QString text(const QString& labelName) const {
        auto* label = view->findChild<QLabel*>(labelName);
        return label ? label->text() : QStringLiteral("<missing>");
    }
};

// Sets the application palette to a light or dark window colour and restores
// the one it found when it goes.
struct PaletteSwitch {
    QPalette saved = QApplication::palette();
    void set(bool dark) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        QApplication::setPalette(palette);
    }
    ~PaletteSwitch() { QApplication::setPalette(saved); }
};

// The visible controls under `root` that reach past the left or right edge
// of `viewport` (pages scroll down, never sideways), by object name or class,
// in one line; empty when all lie inside.
inline std::string controlsOutside(const QWidget* root, const QWidget* viewport) {
    QStringList outside;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget);
        if (!control || !widget->isVisibleTo(viewport->window()) || widget->size().isEmpty()) {
            continue;
        }
        const QRect rect(widget->mapTo(viewport->window(), QPoint(0, 0)), widget->size());
        const QRect area(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size());
        if (rect.left() < area.left() || rect.right() > area.right()) {
            const QString name = widget->objectName().isEmpty()
                                     ? QString::fromLatin1(widget->metaObject()->className())
                                     : widget->objectName();
            const auto* label = qobject_cast<const QLabel*>(widget);
            outside << name + (label ? " \"" + label->text() + "\"" : QString());
        }
    }
    return outside.join(QStringLiteral(", ")).toStdString();
}

inline Household householdWithPet(Instant adoptedAt, const QString& breed = "golden",
                                  const QString& name = "Cookie") {
    return householdWith(makeCompanion(adoptedAt, breed, name));
}
