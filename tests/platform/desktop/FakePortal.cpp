/*
 * Carries out the fake portal on its own named connection to a private bus. The constructor
 * exports this object's slots and signals at the portal's path and then claims the portal's
 * service name, and the destructor releases both in reverse order. Read counts every call, failed
 * ones included, and answers according to the Answer mode chosen at construction.
 */
#include "FakePortal.h"

#include "PrivateBus.h"

#include "platform/desktop/Appearance.h"

FakePortal::FakePortal(PrivateBus& bus, uint scheme, Answer answer)
    : m_connection(bus.connect(QStringLiteral("portal"))), m_scheme(scheme), m_answer(answer) {
    // Because of &&, the service name is claimed only if the object was exported; registered() is
    // true only when both steps succeed.
    m_registered = m_connection.registerObject(desktop::Appearance::portalPath, this,
                                               QDBusConnection::ExportAllSlots |
                                                   QDBusConnection::ExportAllSignals) &&
                   m_connection.registerService(desktop::Appearance::portalService);
}

FakePortal::~FakePortal() {
    m_connection.unregisterService(desktop::Appearance::portalService);
    m_connection.unregisterObject(desktop::Appearance::portalPath);
}

void FakePortal::setColorScheme(uint scheme) {
    m_scheme = scheme;
    emit SettingChanged(desktop::Appearance::schemeNamespace, desktop::Appearance::schemeKey,
                        QDBusVariant(scheme));
}

QDBusVariant FakePortal::Read(const QString& nameSpace, const QString& key) {
    ++m_reads;
    // In the error mode, and for any namespace or key other than the colour scheme, the caller
    // gets a NotFound D-Bus error instead of a value.
    if (nameSpace != desktop::Appearance::schemeNamespace ||
        key != desktop::Appearance::schemeKey || m_answer == Answer::error) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    // The default case serves wrappedTwice by nesting the scheme in a second variant; text nests a
    // string where the scheme's number belongs.
    switch (m_answer) {
    case Answer::wrappedOnce:
        return QDBusVariant(m_scheme);
    case Answer::text:
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QStringLiteral("dark"))));
    default:
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme)));
    }
}
