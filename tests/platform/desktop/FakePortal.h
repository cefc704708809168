#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>

class PrivateBus;

// The desktop portal's Settings interface as far as the colour scheme goes,
// served on a private bus under the portal's own name. It answers Read with
// the scheme it holds (wrapped in one variant, or two as portal version 1
// does), or with an error, and signals SettingChanged when the scheme is set.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    enum class Answer { wrappedOnce, wrappedTwice, error, text };

    // Serves on its own connection to the bus; check registered().
    FakePortal(PrivateBus& bus, uint scheme, Answer answer = Answer::wrappedTwice);
    ~FakePortal() override;

    bool registered() const { return m_registered; }
    // Changes the scheme and signals it, as the portal does when the user
    // switches the desktop between light and dark.
    void setColorScheme(uint scheme);
    int readCount() const { return m_reads; }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key);

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection m_connection;
    uint m_scheme;
    Answer m_answer;
    bool m_registered = false;
    int m_reads = 0;
};
