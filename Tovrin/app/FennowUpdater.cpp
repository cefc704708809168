/*
 * Implements the update driver. The constructor subscribes three mirrored flags to the framework
 * through queued calls, then carries the older release's automatic-check choice over once.
 * shared() returns an updater installed by a test, or else builds the application's own from the
 * build settings over QSettingsStore and AppcastUpdater. The remaining methods forward to the
 * framework, and each framework report comes back through mirror() as a changed() signal.
 */
#include "app/FennowUpdater.h"

#include "app/update/AppcastUpdater.h"
#include "app/update/UpdateWindow.h"
#include "model/QSettingsStore.h"

#include "AppBuildSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>

const QString FennowUpdater::legacyAutoUpdatesKey = QStringLiteral("fennow.autoUpdates");
const QString FennowUpdater::migratedKey = QStringLiteral("fennow.updaterMigrated");

namespace {

// The updater installed by setShared(). Being a QPointer, it turns null when that updater is
// destroyed, so shared() then falls back to the application's own.
QPointer<FennowUpdater> installed;

} // namespace

FennowUpdater::FennowUpdater(std::shared_ptr<UpdateFramework> framework,
                             std::shared_ptr<SettingsStore> settings, QObject* parent)
    : QObject(parent), m_framework(std::move(framework)),
      m_notice(QStringLiteral("Updates are verified before installation.")) {
    // Each value reaches its mirror on a later pass of the event loop: the
    // one at subscription first, then every change the framework reports,
    // from whichever thread it reports it.
    const auto observe = [this](bool FennowUpdater::*field, bool current, auto changeSignal) {
        // Queues the value read now, so even the first mirror is set on a later pass of the event
        // loop and every flag stays false until then.
        QMetaObject::invokeMethod(
            this, [this, field, current] { mirror(field, current); }, Qt::QueuedConnection);
        // The queued connection runs the lambda on this object's thread whichever thread emits the
        // signal, and after the initial value queued just above.
        connect(
            m_framework.get(), changeSignal, this,
            [this, field](bool value) { mirror(field, value); }, Qt::QueuedConnection);
    };
    observe(&FennowUpdater::m_canCheck, m_framework->canCheckForUpdates(),
            &UpdateFramework::canCheckForUpdatesChanged);
    observe(&FennowUpdater::m_automaticChecks, m_framework->automaticallyChecksForUpdates(),
            &UpdateFramework::automaticallyChecksForUpdatesChanged);
    observe(&FennowUpdater::m_automaticDownloads, m_framework->automaticallyDownloadsUpdates(),
            &UpdateFramework::automaticallyDownloadsUpdatesChanged);

    // The older release's choice, carried over once.
    if (settings->contains(migratedKey)) {
        // Once the marker exists the legacy key is never read again, so later changes the user
        // makes in the framework are not overwritten at the next start.
        return;
    }
    // When the legacy key has no value, nothing is passed on, but the marker below is still
    // written, so the carry-over is attempted only once.
    if (const auto legacy = settings->boolean(legacyAutoUpdatesKey)) {
        m_framework->setAutomaticallyChecksForUpdates(*legacy);
    }
    settings->setBoolean(migratedKey, true);
    // Writes the marker to storage now rather than at some later flush.
    settings->sync();
}

FennowUpdater& FennowUpdater::shared() {
    if (installed) {
        return *installed;
    }
    // Also a QPointer: after aboutToQuit deletes it, a later call builds a fresh updater instead
    // of returning a dangling one.
    static QPointer<FennowUpdater> standard;
    if (!standard) {
        auto settings = std::make_shared<QSettingsStore>();
        AppcastUpdater::Configuration configuration;
        configuration.feedUrl = QUrl(QString::fromUtf8(buildSettings::updateFeedUrl));
        configuration.publicKey = QString::fromLatin1(buildSettings::updatePublicKey);
        configuration.currentVersion = QString::fromLatin1(buildSettings::version);
        // Downloads go to an "updates" subfolder of the application's cache location.
        configuration.downloadFolder =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
            QStringLiteral("/updates");
        AppcastUpdater::Environment environment;
        environment.settings = settings;
        environment.presenter = std::make_unique<UpdateWindow>();
        auto framework =
            std::make_shared<AppcastUpdater>(std::move(configuration), std::move(environment));
        standard = new FennowUpdater(framework, settings, QCoreApplication::instance());
        // Its window must go before the application object does.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, standard,
                         [] { delete standard; });
    }
    return *standard;
}

void FennowUpdater::setShared(FennowUpdater* updater) {
    installed = updater;
}

// One function serves all three flags through the pointer to member. It emits changed() on every
// report, even when the value is unchanged.
void FennowUpdater::mirror(bool FennowUpdater::*field, bool value) {
    this->*field = value;
    emit changed();
}

void FennowUpdater::start() {
    // Guards against a second startUpdater() call on the framework.
    if (m_started) {
        return;
    }
    m_started = true;
    m_framework->startUpdater();
}

void FennowUpdater::setAutomaticChecks(bool on) {
    m_framework->setAutomaticallyChecksForUpdates(on);
}

void FennowUpdater::setAutomaticDownloads(bool on) {
    m_framework->setAutomaticallyDownloadsUpdates(on);
}

void FennowUpdater::checkForUpdates() {
    // Silently skipped while the mirror is false, which includes the time before the first queued
    // report arrives.
    if (m_canCheck) {
        m_framework->checkForUpdates();
    }
}
