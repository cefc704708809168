#pragma once

#include <QObject>

// The self-update framework the update driver stands on: whether a check the
// user asks for may start now, the two automatic settings (kept by the
// framework) and a check the user asked for, which the framework runs and
// shows in its own window. Each property sends its change signal whenever
// its value changes, from whatever thread the framework runs on.
class UpdateFramework : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdateFramework() override = default;

    // Whether this build can check at all (it has somewhere to look and a
    // key to verify with); fixed for the framework's life.
    virtual bool isConfigured() const { return true; }
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;

    // Starts the updater (its schedule of automatic checks).
    virtual void startUpdater() = 0;
    // A check the user asked for.
    virtual void checkForUpdates() = 0;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);
    void automaticallyDownloadsUpdatesChanged(bool on);
};
