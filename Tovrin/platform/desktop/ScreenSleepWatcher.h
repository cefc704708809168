#pragma once

#include <QDBusConnection>
#include <QObject>

namespace desktop {

// Tells when the screens go to sleep and wake. The screen saver's
// ActiveChanged (freedesktop's or GNOME's, on the session bus) and logind's
// PrepareForSleep (on the system bus) are coalesced into one state: asleep
// while any of them says so. Signals count only from the owner of the
// service's well-known name. Without a bus nothing is ever reported and the
// screens count as awake.
class ScreenSleepWatcher : public QObject {
    Q_OBJECT
public:
    // Listens on the user's session bus and the system bus.
    explicit ScreenSleepWatcher(QObject* parent = nullptr);
    // Listens for the screen savers on `session` and for logind on `system`.
    ScreenSleepWatcher(const QDBusConnection& session, const QDBusConnection& system,
                       QObject* parent = nullptr);

    bool isAsleep() const { return m_asleep; }
    // Whether any of the three sources could be listened to.
    bool isListening() const { return m_listening; }

    static const QString freedesktopScreenSaver; // "org.freedesktop.ScreenSaver"
    static const QString gnomeScreenSaver;       // "org.gnome.ScreenSaver"
    static const QString login;                  // "org.freedesktop.login1"

signals:
    // Sent when the coalesced state changes: true as the screens go to
    // sleep, false as they wake.
    void asleepChanged(bool asleep);

private slots:
    void freedesktopActiveChanged(bool active);
    void gnomeActiveChanged(bool active);
    void prepareForSleep(bool sleeping);

private:
    void update();

    bool m_freedesktopActive = false;
    bool m_gnomeActive = false;
    bool m_sleeping = false;
    bool m_asleep = false;
    bool m_listening = false;
};

} // namespace desktop
