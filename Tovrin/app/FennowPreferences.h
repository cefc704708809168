#pragma once

#include "model/SettingsStore.h"
#include "platform/desktop/LoginItemService.h"

#include <QObject>
#include <QString>

#include <memory>

// The application's preferences: two choices kept in the settings (show the
// status icon, start without opening the Home window), whether Fennow starts
// at login, which lives in the desktop's login-item service, and the message
// of the last login change.
//
// Every assignment emits changed(), also one that repeats the value;
// assigning menuBar also emits preferencesChanged ("fennow.preferences.changed")
// after it has been stored.
class FennowPreferences : public QObject {
    Q_OBJECT
public:
    static const QString menuBarKey;        // "fennow.menuBar"
    static const QString startMinimizedKey; // "fennow.startMinimized"
    static const QString approvalNotice;
    static const QString failurePrefix;

    // Reads both choices and the login state; writes and signals nothing.
    FennowPreferences(std::shared_ptr<SettingsStore> settings,
                      std::shared_ptr<desktop::LoginItemService> loginItems,
                      QObject* parent = nullptr);

    // The installed preferences, else the application's, made on first use
    // (its default settings and its autostart entry).
    static FennowPreferences& shared();
    // Installs the preferences shared() gives (not owned); nullptr goes back
    // to the application's.
    static void setShared(FennowPreferences* preferences);

    bool menuBar() const { return m_menuBar; }
    // Stores the choice, then emits preferencesChanged.
    void setMenuBar(bool show);
    bool startMinimized() const { return m_startMinimized; }
    // Stores the choice; it counts from the next launch.
    void setStartMinimized(bool minimized);
    bool login() const { return m_login; }
    // Registers or unregisters the login item, then publishes the state the
    // service reports and, when it differs from the wish or the call failed,
    // why.
    void setLogin(bool wanted);
    QString notice() const { return m_notice; }
    QString updateNotice() const { return m_updateNotice; }
    bool checking() const { return m_checking; }

signals:
    void changed();
    void preferencesChanged();

private:
    void store(const QString& key, bool value);

    std::shared_ptr<SettingsStore> m_settings;
    std::shared_ptr<desktop::LoginItemService> m_loginItems;
    bool m_menuBar;
    bool m_startMinimized;
    bool m_login;
    QString m_notice;
    QString m_updateNotice;
    bool m_checking = false;
};
