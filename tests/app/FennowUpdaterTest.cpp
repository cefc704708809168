/*
 * Tests FennowUpdater against a fake framework and an in-memory settings store. The updater's
 * mirrored values for checking and the automatic choices start false and only take on the
 * framework's values once posted reports are delivered. Its setters forward to the framework and
 * leave the mirror unchanged until the framework's report comes back. Further tests cover checking
 * only while allowed, starting once, carrying an older automatic-updates choice over once behind a
 * marker key, and destroying an updater before its report arrives.
 */
#include "FakeUpdateFramework.h"

#include "app/FennowUpdater.h"
#include "model/MemorySettingsStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Each make() builds a new updater over the same framework and settings, so a second make() sees
// whatever the first one stored.
struct Fixture {
    std::shared_ptr<FakeUpdateFramework> framework = std::make_shared<FakeUpdateFramework>();
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    std::unique_ptr<FennowUpdater> make() {
        return std::make_unique<FennowUpdater>(framework, settings);
    }
};

void deliver() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

TEST(FennowUpdater, MirrorsFollowTheFrameworkOnlyThroughTheEventLoop) {
    Fixture f;
    // Setting the marker first keeps any carry-over call out of the calls checked below.
    f.settings->setBoolean(FennowUpdater::migratedKey, true);
    f.framework->canCheck = true;
    f.framework->checks = true;
    f.framework->downloads = true;
    const auto updater = f.make();
    EXPECT_FALSE(updater->canCheck());
    EXPECT_FALSE(updater->automaticChecks());
    EXPECT_FALSE(updater->automaticDownloads());
    EXPECT_EQ(updater->notice(), QStringLiteral("Updates are verified before installation."));
    deliver();
    EXPECT_TRUE(updater->canCheck());
    EXPECT_TRUE(updater->automaticChecks());
    EXPECT_TRUE(updater->automaticDownloads());

    // The setters change the framework; the mirror follows its report.
    QSignalSpy changed(updater.get(), &FennowUpdater::changed);
    updater->setAutomaticChecks(false);
    updater->setAutomaticDownloads(false);
    EXPECT_TRUE(updater->automaticChecks());
    EXPECT_EQ(f.framework->calls, (QStringList{"checks 0", "downloads 0"}));
    deliver();
    EXPECT_FALSE(updater->automaticChecks());
    EXPECT_FALSE(updater->automaticDownloads());
    // Two setter calls followed by one delivery are expected to give two changed signals.
    EXPECT_EQ(changed.count(), 2);
    f.framework->setCanCheck(false);
    deliver();
    EXPECT_FALSE(updater->canCheck());
}

TEST(FennowUpdater, ChecksOnlyWhileTheFrameworkAllowsAndStartsOnce) {
    Fixture f;
    f.framework->canCheck = true;
    const auto updater = f.make();
    // Clears anything recorded during construction, so only the calls below are counted.
    f.framework->calls.clear();
    updater->checkForUpdates(); // before the first report: nothing
    EXPECT_TRUE(f.framework->calls.isEmpty());
    deliver();
    updater->checkForUpdates();
    f.framework->setCanCheck(false);
    deliver();
    updater->checkForUpdates();
    // Only the check made between the two deliveries, while checking was allowed, reaches the
    // framework.
    EXPECT_EQ(f.framework->calls, QStringList{"check"});

    f.framework->calls.clear();
    EXPECT_FALSE(updater->started());
    updater->start();
    // A second start() sends nothing more.
    updater->start();
    EXPECT_TRUE(updater->started());
    EXPECT_EQ(f.framework->calls, QStringList{"start"});
}

// Only a stored false or the string "true" is carried over, as "checks 0" or "checks 1"; an absent
// entry or "yes" sends nothing. Any stored marker, even false, blocks the carry-over. After
// construction the marker exists, is true if it was absent, and the older entry is left unchanged.
TEST(FennowUpdater, OlderAutomaticChoiceIsCarriedOverOnce) {
    struct Case {
        const char* what;
        QVariant legacy; // "fennow.autoUpdates"; invalid: absent
        QVariant marker; // "fennow.updaterMigrated"; invalid: absent
        QStringList calls;
    };
    const Case cases[] = {
        {"off carried over", false, {}, {"checks 0"}},
        {"on carried over", QStringLiteral("true"), {}, {"checks 1"}},
        {"nothing older", {}, {}, {}},
        {"older of another kind", QStringLiteral("yes"), {}, {}},
        {"already done", false, true, {}},
        {"a false marker still counts", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.framework->checks = true;
        if (c.legacy.isValid()) {
            f.settings->setRaw(FennowUpdater::legacyAutoUpdatesKey, c.legacy);
        }
        if (c.marker.isValid()) {
            f.settings->setRaw(FennowUpdater::migratedKey, c.marker);
        }
        // The updater returned here is destroyed at once; only the calls it made while being built
        // are checked.
        f.make();
        EXPECT_EQ(f.framework->calls, c.calls);
        EXPECT_TRUE(f.settings->contains(FennowUpdater::migratedKey));
        if (!c.marker.isValid()) {
            EXPECT_EQ(f.settings->boolean(FennowUpdater::migratedKey), true);
        }
        // The older entry itself is left as it was.
        EXPECT_EQ(f.settings->raw(FennowUpdater::legacyAutoUpdatesKey), c.legacy);
        // The next creation carries nothing over.
        f.framework->calls.clear();
        f.make();
        EXPECT_TRUE(f.framework->calls.isEmpty());
    }
}

// The updater is destroyed before its first report is delivered; the test passes if delivering
// that report afterwards does not fail.
TEST(FennowUpdater, AMirrorOutlivedByItsReportIsLeftAlone) {
    Fixture f;
    f.framework->canCheck = true;
    f.make(); // gone before its first report arrives
    deliver();
    SUCCEED();
}
