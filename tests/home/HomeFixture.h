#pragma once

#include "../model/StoreFixture.h"
#include "home/HomeView.h"
#include "scene/FrameSources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

// A Home window on an in-memory store with a clock moved by hand, a fixed
// user name and the test build's resources.
struct HomeFixture : StoreFixture {
    std::unique_ptr<PetStore> store;
    std::unique_ptr<HomeView> view;
    QString fullName = QStringLiteral("Ada Lovelace");

    explicit HomeFixture(std::optional<Household> household = Household(),
                         std::optional<bool> development = {}) {
        FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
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

inline Household householdWithPet(Instant adoptedAt, const QString& breed = "golden",
                                  const QString& name = "Cookie") {
    return householdWith(makeCompanion(adoptedAt, breed, name));
}
