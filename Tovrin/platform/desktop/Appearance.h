#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <optional>

class QDBusPendingCallWatcher;
class QDBusVariant;

namespace desktop {

// Whether the desktop wants dark or light windows, followed live.
//
// The desktop portal's "color-scheme" setting decides: 1 is dark, 2 is light.
// With no preference (0), without a portal or when it answers with an error
// or a value of the wrong kind, the application palette's lightness decides,
// and palette changes are followed. A SettingChanged signal of the portal
// switches at once. The first answer arrives asynchronously, so nothing
// waits for the portal at start-up; until it arrives the palette decides.
class Appearance : public QObject {
    Q_OBJECT
public:
    // Follows the portal on the user's session bus.
    explicit Appearance(QObject* parent = nullptr);
    // Follows the portal on the given bus (tests use a private one).
    explicit Appearance(const QDBusConnection& bus, QObject* parent = nullptr);
    ~Appearance() override;

    // The process's watcher: the one installed with setShared, else one on
    // the session bus made on first use (owned by the application object).
    static Appearance& shared();
    // Installs a watcher for shared() (not owned); nullptr goes back to the
    // default one.
    static void setShared(Appearance* appearance);

    bool isDark() const { return m_dark; }
    // True once the portal's first answer, an error or its absence is known.
    bool isSettled() const { return m_settled; }
    // The scheme the portal last gave (0, 1 or 2); nothing before it answered
    // or when it could not.
    std::optional<uint> portalScheme() const { return m_portalScheme; }

    // The colour scheme in a portal value wrapped in one or two variants;
    // nothing unless it is an unsigned or signed integer from 0 to 2.
    static std::optional<uint> schemeFromPortalValue(const QVariant& value);
    // Whether a palette looks dark: its window colour is darker than its text.
    static bool paletteIsDark();

    static const QString portalService;   // "org.freedesktop.portal.Desktop"
    static const QString portalPath;      // "/org/freedesktop/portal/desktop"
    static const QString portalInterface; // "org.freedesktop.portal.Settings"
    static const QString schemeNamespace; // "org.freedesktop.appearance"
    static const QString schemeKey;       // "color-scheme"

signals:
    // Sent whenever isDark() changes, with its new value.
    void changed(bool dark);
    // Sent once, when isSettled() becomes true.
    void settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& nameSpace, const QString& key,
                              const QDBusVariant& value);
    void firstAnswer(QDBusPendingCallWatcher* call);

private:
    void settle();
    void update();

    QDBusConnection m_bus;
    std::optional<uint> m_portalScheme;
    bool m_dark = false;
    bool m_settled = false;
};

} // namespace desktop
