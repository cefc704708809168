// Runs under dbus-run-session: the session bus is the test's own, and stands
// in for the system bus too.
#include "platform/desktop/ScreenSleepWatcher.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using desktop::ScreenSleepWatcher;

namespace {

// Where one watched signal comes from: the bus name that must send it, and the object path,
// interface and member it is sent on.
struct Source {
    QString service;
    QString path;
    QString interface;
    QString member;
};

const Source freedesktop{
    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
    QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged")};
const Source gnome{QStringLiteral("org.gnome.ScreenSaver"),
                   QStringLiteral("/org/gnome/ScreenSaver"),
                   QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged")};
const Source logind{
    QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep")};

// A peer on the bus that sends a source's signal; it owns the source's name
// unless it is an impostor.
class Peer {
public:
    // Each peer gets a connection name of its own from the shared counter, so every peer is a
    // separate client of the same session bus. A peer that does not own the source's name still
    // sends from its own unique address, which is what the watcher must reject.
    Peer(const Source& source, bool ownsName)
        : m_source(source), m_name(QStringLiteral("peer-%1").arg(++s_peers)),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name)) {
        if (ownsName) {
            // registerService reports whether the name was obtained. The test asserts this only
            // for the three owners.
            m_owns = m_bus.registerService(source.service);
        }
    }
    // Dropping the named connection also releases any bus name it held.
    ~Peer() { QDBusConnection::disconnectFromBus(m_name); }

    bool ready() const { return m_bus.isConnected(); }
    bool owns() const { return m_owns; }

    // Sends the signal, then makes sure the watcher has handled it: the
    // peer's round trip to the bus puts the signal ahead of the watcher's
    // own round trip, after which the delivery is a posted event.
    void send(bool value) {
        QDBusMessage signal =
            QDBusMessage::createSignal(m_source.path, m_source.interface, m_source.member);
        signal << value;
        m_bus.send(signal);
        // The two calls block, and their answers are thrown away. Only their round trips are
        // wanted.
        m_bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.DBus"));
        // The signal reaches the watcher as a posted event, so it is delivered here, before the
        // step's assertions read the watcher's state.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

private:
    static inline int s_peers = 0;
    Source m_source;
    QString m_name;
    QDBusConnection m_bus;
    bool m_owns = false;
};

} // namespace

TEST(ScreenSleepWatcher, SourcesCoalesceIntoOneStateFromTheirOwnersOnly) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    // The same session connection is passed as both of the watcher's buses, so every source is
    // reached through it.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The services appear after the watcher started listening.
    ScreenSleepWatcher watcher(bus, bus);
    ASSERT_TRUE(watcher.isListening());
    // The spy keeps every asleepChanged emission with its argument. The steps below compare that
    // whole history.
    QSignalSpy changes(&watcher, &ScreenSleepWatcher::asleepChanged);

    Peer saver(freedesktop, true);
    Peer gnomeSaver(gnome, true);
    Peer login(logind, true);
    Peer impostor(freedesktop, false);
    Peer gnomeImpostor(gnome, false);
    // Only the owners are checked, because the impostors were made without asking for a name.
    for (const Peer* peer : {&saver, &gnomeSaver, &login}) {
        ASSERT_TRUE(peer->ready() && peer->owns());
    }

    struct Step {
        const char* what;
        Peer& peer;
        bool value;
        bool asleep;
        std::vector<bool> signalled; // every change so far
    };
    // The steps run in order, and each one starts from the state the previous steps left. The
    // expected state is asleep while the sleep source or any screen saver whose owner reports true
    // says so. A signal is expected only when that combined state flips, and never for impostors
    // or repeats.
    const Step steps[] = {
        {"an impostor's screen saver", impostor, true, false, {}},
        {"the screen saver starts", saver, true, true, {true}},
        {"GNOME's starts too", gnomeSaver, true, true, {true}},
        {"a repeat", saver, true, true, {true}},
        {"one of the two stops", saver, false, true, {true}},
        {"an impostor of the other", gnomeImpostor, false, true, {true}},
        {"both have stopped", gnomeSaver, false, false, {true, false}},
        {"the machine sleeps", login, true, true, {true, false, true}},
        {"the screen saver starts asleep", saver, true, true, {true, false, true}},
        {"the screen saver stops asleep", saver, false, true, {true, false, true}},
        {"the machine wakes", login, false, false, {true, false, true, false}},
        {"an impostor's stop when awake", impostor, false, false, {true, false, true, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.peer.send(step.value);
        EXPECT_EQ(watcher.isAsleep(), step.asleep);
        std::vector<bool> signalled;
        // The history is rebuilt from the whole spy each time, so an extra emission at any step
        // makes this and every later comparison fail.
        for (const QList<QVariant>& change : changes) {
            signalled.push_back(change.at(0).toBool());
        }
        EXPECT_EQ(signalled, step.signalled);
    }
}

TEST(ScreenSleepWatcher, WithoutABusNothingIsWatched) {
    // A connection object made from a name that was never connected is not connected. The watcher
    // must then report neither listening nor asleep.
    const QDBusConnection none(QStringLiteral("no such connection"));
    ScreenSleepWatcher watcher(none, none);
    EXPECT_FALSE(watcher.isListening());
    EXPECT_FALSE(watcher.isAsleep());
}
