/*
 * Keeps the preferences in memory, reads and writes the two boolean choices through a
 * SettingsStore, and asks a LoginItemService for the login state. shared() returns an installed
 * instance while one is alive, else a default made once and parented to the QCoreApplication. Each
 * setter updates its field and emits changed before anything is written, so listeners that reread
 * the getters see the new value at once.
 */
#include "app/FennowPreferences.h"

#include "model/QSettingsStore.h"
#include "platform/desktop/AutostartLoginItem.h"

#include <QCoreApplication>
#include <QPointer>

const QString FennowPreferences::menuBarKey = QStringLiteral("fennow.menuBar");
const QString FennowPreferences::startMinimizedKey = QStringLiteral("fennow.startMinimized");
const QString FennowPreferences::approvalNotice =
    QStringLiteral("Approve Fennow in System Settings → Login Items.");
const QString FennowPreferences::failurePrefix =
    QStringLiteral("Login changes require an installed, signed Fennow app. ");

namespace {

// A QPointer, so an installed instance that has been destroyed reads as null and shared() falls
// back to the default instead of returning a dangling reference.
QPointer<FennowPreferences> installed;

} // namespace

FennowPreferences::FennowPreferences(std::shared_ptr<SettingsStore> settings,
                                     std::shared_ptr<desktop::LoginItemService> loginItems,
                                     QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_loginItems(std::move(loginItems)),
      m_menuBar(m_settings->boolean(menuBarKey).value_or(true)),
      m_startMinimized(m_settings->boolean(startMinimizedKey).value_or(false)),
      m_login(m_loginItems->status() == desktop::LoginItemService::Status::enabled),
      m_updateNotice(QStringLiteral("Check for the latest Fennow release.")) {}

FennowPreferences& FennowPreferences::shared() {
    if (installed) {
        return *installed;
    }
    // The default is owned by the application object and deleted with it; the QPointer then reads
    // null, and a later call builds a new one.
    static QPointer<FennowPreferences> standard;
    if (!standard) {
        standard = new FennowPreferences(std::make_shared<QSettingsStore>(),
                                         std::make_shared<desktop::AutostartLoginItem>(
                                             desktop::AutostartLoginItem::forThisApplication()),
                                         QCoreApplication::instance());
    }
    return *standard;
}

void FennowPreferences::setShared(FennowPreferences* preferences) {
    installed = preferences;
}

void FennowPreferences::store(const QString& key, bool value) {
    m_settings->setBoolean(key, value);
    // A failed write stays pending in the store and goes out with its next
    // sync; the choice holds for this run either way.
    m_settings->sync();
}

void FennowPreferences::setMenuBar(bool show) {
    m_menuBar = show;
    // changed comes before the write, and preferencesChanged only after it, so listeners of the
    // second signal find the value already stored.
    emit changed();
    store(menuBarKey, show);
    emit preferencesChanged();
}

void FennowPreferences::setStartMinimized(bool minimized) {
    m_startMinimized = minimized;
    emit changed();
    store(startMinimizedKey, minimized);
}

void FennowPreferences::setLogin(bool wanted) {
    const desktop::LoginItemService::Failure failure =
        wanted ? m_loginItems->registerItem() : m_loginItems->unregisterItem();
    // On a failure m_login keeps its previous value and only the notice changes, to the prefix
    // followed by the service's reason.
    if (failure) {
        m_notice = failurePrefix + *failure;
    } else {
        // Example: registration returns no failure, yet the service does not report enabled;
        // m_login stays false and the notice becomes approvalNotice.
        m_login = m_loginItems->status() == desktop::LoginItemService::Status::enabled;
        m_notice = m_login == wanted ? QString() : approvalNotice;
    }
    // Emitted on every path, so a switch that was clicked rereads login() and snaps back when the
    // state did not change.
    emit changed();
}
