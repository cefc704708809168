#pragma once

#include "app/update/UpdateFramework.h"

#include <QStringList>

// An update framework whose properties the test sets; it reports each change
// the way a real one does and records what it is asked to do.
class FakeUpdateFramework : public UpdateFramework {
    Q_OBJECT
public:
    bool configured = true;
    bool canCheck = false;
    bool checks = false;
    bool downloads = false;
    QStringList calls;

    bool isConfigured() const override { return configured; }
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return checks; }
    void setAutomaticallyChecksForUpdates(bool on) override {
        calls << QStringLiteral("checks %1").arg(on);
        checks = on;
        emit automaticallyChecksForUpdatesChanged(on);
    }
    bool automaticallyDownloadsUpdates() const override { return downloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override {
        calls << QStringLiteral("downloads %1").arg(on);
        downloads = on;
        emit automaticallyDownloadsUpdatesChanged(on);
    }
    void startUpdater() override { calls << QStringLiteral("start"); }
    void checkForUpdates() override { calls << QStringLiteral("check"); }

    void setCanCheck(bool value) {
        canCheck = value;
        emit canCheckForUpdatesChanged(value);
    }
};
