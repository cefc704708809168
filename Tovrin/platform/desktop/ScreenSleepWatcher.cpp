/*
 * Listens for three D-Bus signals: the two screen savers' ActiveChanged on the session bus and
 * logind's PrepareForSleep on the system bus. Each slot stores its own source's flag and calls
 * update. update ORs the three flags and emits asleepChanged only when the result differs from the
 * last one. A source that could not be subscribed never sets its flag, so it counts as awake.
 */
#include "platform/desktop/ScreenSleepWatcher.h"

namespace desktop {

const QString ScreenSleepWatcher::freedesktopScreenSaver =
    QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSleepWatcher::gnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString ScreenSleepWatcher::login = QStringLiteral("org.freedesktop.login1");

ScreenSleepWatcher::ScreenSleepWatcher(QObject* parent)
    : ScreenSleepWatcher(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent) {}

ScreenSleepWatcher::ScreenSleepWatcher(const QDBusConnection& session,
                                       const QDBusConnection& system, QObject* parent)
    : QObject(parent) {
    // Naming the service makes the bus connection accept the signal only
    // from the current owner of that name, never from another peer.
    QDBusConnection sessionBus = session;
    QDBusConnection systemBus = system;
    if (sessionBus.isConnected()) {
        // The results are ORed, so m_listening becomes true when at least one of the three
        // subscriptions succeeds; a disconnected bus adds none.
        m_listening |= sessionBus.connect(freedesktopScreenSaver,
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          freedesktopScreenSaver, QStringLiteral("ActiveChanged"),
                                          this, SLOT(freedesktopActiveChanged(bool)));
        m_listening |= sessionBus.connect(
            gnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver"), gnomeScreenSaver,
            QStringLiteral("ActiveChanged"), this, SLOT(gnomeActiveChanged(bool)));
    }
    if (systemBus.isConnected()) {
        m_listening |=
            systemBus.connect(login, QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    }
}

void ScreenSleepWatcher::freedesktopActiveChanged(bool active) {
    m_freedesktopActive = active;
    update();
}

void ScreenSleepWatcher::gnomeActiveChanged(bool active) {
    m_gnomeActive = active;
    update();
}

void ScreenSleepWatcher::prepareForSleep(bool sleeping) {
    m_sleeping = sleeping;
    update();
}

void ScreenSleepWatcher::update() {
    // For example, if PrepareForSleep(true) arrives while the saver is off, asleep becomes true;
    // the saver turning on afterwards changes nothing and sends no signal.
    const bool asleep = m_freedesktopActive || m_gnomeActive || m_sleeping;
    if (asleep != m_asleep) {
        m_asleep = asleep;
        emit asleepChanged(asleep);
    }
}

} // namespace desktop
