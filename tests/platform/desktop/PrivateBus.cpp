/*
 * Runs a dbus-daemon of its own under a temporary folder and hands out named connections to it.
 * start() writes the bus configuration, launches the daemon and reads the bus address from the
 * daemon's first line of output. It must succeed before connect() is used, because connect() dials
 * that address. Each connection name is recorded, so the destructor can close every connection
 * before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QFile>
#include <QUuid>

PrivateBus::PrivateBus() = default;

PrivateBus::~PrivateBus() {
    // The connections are closed before the daemon is stopped.
    for (const QString& name : m_connections) {
        QDBusConnection::disconnectFromBus(name);
    }
    // The daemon is asked to terminate first and is killed only if it has not finished within five
    // seconds.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

// On failure this returns false and sets m_error, except when the address line turns out empty,
// which also returns false but leaves m_error as it was.
bool PrivateBus::start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // A session bus without <servicedir>: a call to a missing name fails at
    // once instead of starting the real service.
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The daemon listens in the temporary folder, and anyone on the bus may own any name and send
    // to anyone; the path is escaped because it is embedded in XML.
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:dir=%1</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n")
                   .arg(m_dir.path().toHtmlEscaped())
                   .toUtf8());
    file.close();

    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // --nofork keeps the daemon as the child that QProcess tracks, and --print-address=1 has it
    // write its address to standard output.
    m_daemon.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    // Standard error goes straight to the console, so only the daemon's address line appears on
    // the channel read below.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000)) {
        m_error = m_daemon.errorString();
        return false;
    }
    // The loop waits until a whole line is available, allowing up to ten seconds for each new
    // chunk of output.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(10000)) {
            m_error = QStringLiteral("dbus-daemon printed no address");
            return false;
        }
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // A random suffix keeps names unique, because QDBusConnection returns the existing connection
    // when a name is already in use.
    const QString unique = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128);
    // Each name is kept so the destructor can disconnect it.
    m_connections << unique;
    return QDBusConnection::connectToBus(m_address, unique);
}
