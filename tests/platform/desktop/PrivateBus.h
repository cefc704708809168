#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A message bus of the test's own: a dbus-daemon started on a socket in a
// temporary folder, with no service activation, so nothing of the user's
// session is reached and no real service is started by a call. Stopped, with
// every connection made here, when the object goes.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon; false (with error() saying why) when it cannot.
    bool start();
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // A new connection to the bus under a name of its own (each peer of a
    // test, the service and the client, takes its own).
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};
