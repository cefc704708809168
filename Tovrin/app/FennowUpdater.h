#pragma once

#include "app/update/UpdateFramework.h"
#include "model/SettingsStore.h"

#include <QObject>
#include <QString>

#include <memory>

// The update driver: the program's only contact with the self-update
// framework. It mirrors three of the framework's properties (whether a check
// may start now, automatic checks, automatic downloads) for the settings
// page, passes the page's two settings on to the framework, starts the
// framework once, and runs the check the user asks for.
//
// Mirrors change only when the framework's report has travelled through the
// event loop, so right after creation all three read false. On its first
// creation in a user's settings it carries the automatic-update choice of an
// older release ("fennow.autoUpdates") over into the framework, once.
class FennowUpdater : public QObject {
    Q_OBJECT
public:
    static const QString legacyAutoUpdatesKey; // "fennow.autoUpdates"
    static const QString migratedKey;          // "fennow.updaterMigrated"

    FennowUpdater(std::shared_ptr<UpdateFramework> framework,
                  std::shared_ptr<SettingsStore> settings, QObject* parent = nullptr);

    // The installed updater, else the application's, made on first use over
    // its default settings and Fennow's own update framework.
    static FennowUpdater& shared();
    // Installs the updater shared() gives (not owned); nullptr goes back to
    // the application's.
    static void setShared(FennowUpdater* updater);

    // Starts the framework the first time; later calls do nothing.
    void start();
    bool started() const { return m_started; }

    // False in a build without an update feed: no check, asked for or
    // automatic, can ever run.
    bool isConfigured() const { return m_framework->isConfigured(); }
    bool canCheck() const { return m_canCheck; }
    bool automaticChecks() const { return m_automaticChecks; }
    bool automaticDownloads() const { return m_automaticDownloads; }
    QString notice() const { return m_notice; }

    // Change the framework's setting; the mirror follows its report.
    void setAutomaticChecks(bool on);
    void setAutomaticDownloads(bool on);

    const UpdateFramework& framework() const { return *m_framework; }

public slots:
    // Asks the framework for a check, only while canCheck is true (also the
    // target of the "Check for Updates…" menu item).
    void checkForUpdates();

signals:
    void changed();

private:
    void mirror(bool FennowUpdater::*field, bool value);

    std::shared_ptr<UpdateFramework> m_framework;
    bool m_started = false;
    bool m_canCheck = false;
    bool m_automaticChecks = false;
    bool m_automaticDownloads = false;
    QString m_notice;
};
