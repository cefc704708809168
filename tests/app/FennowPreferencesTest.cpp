/*
 * Checks how the preferences object reads, stores and announces its choices, over an in-memory
 * settings store and a fake login-item service whose status and failure each test sets. Creation
 * only reads stored values and the login status; setters store, sync and then emit, and setLogin
 * turns the service's reported status and any failure into the login flag and a notice. One test
 * points HOME and XDG_CONFIG_HOME at a temporary folder to make the real autostart writer fail,
 * and the last installs and removes the shared instance.
 */
#include "FakeLoginItems.h"

#include "app/FennowPreferences.h"
#include "model/MemorySettingsStore.h"
#include "platform/desktop/AutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Status = desktop::LoginItemService::Status;

namespace {

// Both members are shared, so every make() builds an instance over the same store and service, and
// a later one reads what an earlier one stored.
struct Fixture {
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    std::shared_ptr<FakeLoginItems> logins = std::make_shared<FakeLoginItems>();
    std::unique_ptr<FennowPreferences> make() {
        return std::make_unique<FennowPreferences>(settings, logins);
    }
};

} // namespace

TEST(FennowPreferences, StoredChoicesAndLoginStateAreReadAtCreation) {
    struct Case {
        const char* what;
        // An invalid QVariant leaves the key absent rather than storing anything.
        QVariant menuBar; // invalid: absent
        QVariant startMinimized;
        Status login;
        bool expectMenuBar;
        bool expectStartMinimized;
        bool expectLogin;
    };
    // Menu bar defaults to on and start minimised to off: booleans and the text 'true' or 'false'
    // are read, while 'no' and the numbers 0 and 1 fall back to the defaults. Login counts as on
    // only for Status::enabled, not requiresApproval or notFound.
    const Case cases[] = {
        {"first launch", {}, {}, Status::notRegistered, true, false, false},
        {"explicit false", false, true, Status::enabled, false, true, true},
        {"INI text", QStringLiteral("false"), QStringLiteral("true"), Status::enabled, false, true,
         true},
        {"menu bar of another kind",
         QStringLiteral("no"),
         {},
         Status::requiresApproval,
         true,
         false,
         false},
        {"a number", 0, 1, Status::notFound, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.menuBar.isValid()) {
            f.settings->setRaw(FennowPreferences::menuBarKey, c.menuBar);
        }
        if (c.startMinimized.isValid()) {
            f.settings->setRaw(FennowPreferences::startMinimizedKey, c.startMinimized);
        }
        f.logins->current = c.login;
        // Taken before creation so the comparison shows creation adds no sync.
        const int syncs = f.settings->syncCount;
        const auto preferences = f.make();
        EXPECT_EQ(preferences->menuBar(), c.expectMenuBar);
        EXPECT_EQ(preferences->startMinimized(), c.expectStartMinimized);
        EXPECT_EQ(preferences->login(), c.expectLogin);
        EXPECT_TRUE(preferences->notice().isEmpty());
        EXPECT_EQ(preferences->updateNotice(),
                  QStringLiteral("Check for the latest Fennow release."));
        EXPECT_FALSE(preferences->checking());
        // Creating writes nothing.
        EXPECT_EQ(f.settings->syncCount, syncs);
        // No default is written back either: the key exists only when the case stored it.
        EXPECT_EQ(f.settings->contains(FennowPreferences::menuBarKey), c.menuBar.isValid());
    }
}

TEST(FennowPreferences, MenuBarIsStoredThenAnnouncedEveryTime) {
    Fixture f;
    const auto preferences = f.make();
    QSignalSpy announced(preferences.get(), &FennowPreferences::preferencesChanged);
    bool storedWhenAnnounced = false;
    // Runs during the emission, so it sees whether the value was already stored when the signal
    // fired.
    QObject::connect(preferences.get(), &FennowPreferences::preferencesChanged, [&] {
        storedWhenAnnounced = f.settings->boolean(FennowPreferences::menuBarKey) == false;
    });
    preferences->setMenuBar(false);
    EXPECT_TRUE(storedWhenAnnounced);
    EXPECT_EQ(announced.count(), 1);
    // Two sets, two syncs: each set syncs even when the value is unchanged, and creation added
    // none.
    preferences->setMenuBar(false); // a repeat still stores and announces
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(f.settings->syncCount, 2);
    // A new instance over the same store reads the stored false.
    EXPECT_FALSE(f.make()->menuBar());

    QSignalSpy changed(preferences.get(), &FennowPreferences::changed);
    preferences->setStartMinimized(true);
    // Start minimised emits changed but not preferencesChanged, whose count stays at 2.
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.settings->boolean(FennowPreferences::startMinimizedKey), true);
}

TEST(FennowPreferences, SetLoginShowsWhatTheServiceReports) {
    struct Case {
        const char* what;
        Status before;
        bool wanted;
        Status after;
        std::optional<QString> failure;
        bool login;
        QString notice;
    };
    const QString approval = QStringLiteral("Approve Fennow in System Settings → Login Items.");
    const QString failed = QStringLiteral("Login changes require an installed, signed Fennow app. "
                                          "The folder is a file.");
    // Login follows the status the service reports after the call, not the request: approval still
    // needed reads as off, and an item still enabled after unregistering reads as on, both with
    // the approval notice. On failure the fake keeps the old status, so login keeps its previous
    // value and the notice joins the fixed prefix with the service's message.
    const Case cases[] = {
        {"on", Status::notRegistered, true, Status::enabled, std::nullopt, true, QString()},
        {"on, approval needed", Status::notRegistered, true, Status::requiresApproval, std::nullopt,
         false, approval},
        {"off", Status::enabled, false, Status::notRegistered, std::nullopt, false, QString()},
        {"off, still on", Status::enabled, false, Status::enabled, std::nullopt, true, approval},
        {"on, failed", Status::notRegistered, true, Status::enabled,
         QStringLiteral("The folder is a file."), false, failed},
        {"off, failed", Status::enabled, false, Status::notRegistered,
         QStringLiteral("The folder is a file."), true, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.logins->current = c.before;
        f.logins->statusAfter = c.after;
        f.logins->failure = c.failure;
        const auto preferences = f.make();
        QSignalSpy changed(preferences.get(), &FennowPreferences::changed);
        preferences->setLogin(c.wanted);
        EXPECT_EQ(f.logins->calls, QStringList{c.wanted ? QStringLiteral("register")
                                                        : QStringLiteral("unregister")});
        EXPECT_EQ(preferences->login(), c.login);
        EXPECT_EQ(preferences->notice(), c.notice);
        // Exactly one change signal per setLogin, whatever the outcome.
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(FennowPreferences, AnAutostartEntryThatCannotBeWrittenIsNamedWithTheReason) {
    // A home of its own, whose autostart folder is a file: even root cannot
    // write into it.
    QTemporaryDir home;
    // A null saved value means the variable was unset, which the restore below relies on.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    // An ordinary empty file where the autostart folder belongs, so creating the entry inside it
    // must fail.
    QFile blocker(home.filePath(QStringLiteral(".config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto item = std::make_shared<desktop::AutostartLoginItem>(
        desktop::AutostartLoginItem::forThisApplication());
    FennowPreferences preferences(std::make_shared<MemorySettingsStore>(), item);
    preferences.setLogin(true);
    // Restored right after the only call that needs the temporary home.
    qputenv("HOME", savedHome);
    if (savedConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    EXPECT_FALSE(preferences.login());
    // The message names the path under the temporary home with ~ in place of the home folder.
    EXPECT_EQ(preferences.notice(),
              QStringLiteral("Login changes require an installed, signed Fennow app. Could not "
                             "write ~/.config/autostart/fennow.desktop: ~/.config/autostart is "
                             "not a folder."));
}

TEST(FennowPreferences, AnInstalledInstanceIsTheSharedOne) {
    Fixture f;
    const auto mine = f.make();
    FennowPreferences::setShared(mine.get());
    EXPECT_EQ(&FennowPreferences::shared(), mine.get());
    // Cleared before mine is destroyed at the end of the test, so no later test sees a pointer to
    // it.
    FennowPreferences::setShared(nullptr);
}
