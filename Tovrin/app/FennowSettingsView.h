#pragma once

#include <QColor>
#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class FennowPreferences;
class FennowUpdater;
class PetStore;
class QAbstractButton;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class SettingsCard;
class SettingsSwitch;

// The Settings page of the Home window: a header and four cards (desktop pet
// size, App, Updates, About). It keeps no state of its own: every control
// shows the value its owner (the store, the preferences, the update driver)
// publishes and calls that owner when changed, and the page follows each of
// them live. Its colours derive from the label colour of the palette its
// host gives it (the Home window's follows the light or dark appearance):
// primary text at 0.85 of it, secondary at 0.5; the background is the host's.
class FennowSettingsView : public QWidget {
    Q_OBJECT
public:
    // Over the shared preferences and update driver (tests install their own
    // with setShared first: the default ones read and write the user's
    // settings and autostart folder).
    explicit FennowSettingsView(PetStore& store, QWidget* parent = nullptr);
    // Over given preferences and update driver (tests).
    FennowSettingsView(PetStore& store, FennowPreferences& preferences, FennowUpdater& updater,
                       QWidget* parent = nullptr);

    // "Visit Website": the product's site, a setting of the build.
    static QUrl websiteUrl();
    // "Get Support": a mail link to the support address, a setting of the build.
    static QUrl supportMailUrl();
    static QString supportAddress();
    // The Updates card's line in a build without an update feed.
    static QString noFeedNotice();
    // The version of this build, or "0.1.0" when the build has none.
    static QString appVersionString();

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* header();
    QWidget* petSizePicker();
    QWidget* appCardContent();
    QWidget* updatesCardContent();
    QWidget* aboutCardContent();
    QWidget* toggleRow(const QString& title, const QString& detail, SettingsSwitch** toggle,
                       std::function<void(bool)> onChange);
    QFrame* divider();
    QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, bool secondary);

    void refresh();
    QColor labelColour() const;
    void applyColours();

    PetStore& m_store;
    FennowPreferences& m_preferences;
    FennowUpdater& m_updater;

    QButtonGroup* m_sizes = nullptr;
    SettingsSwitch* m_login = nullptr;
    SettingsSwitch* m_menuBar = nullptr;
    SettingsSwitch* m_startMinimized = nullptr;
    QLabel* m_loginNotice = nullptr;
    SettingsSwitch* m_automaticChecks = nullptr;
    SettingsSwitch* m_automaticDownloads = nullptr;
    QLabel* m_updateNotice = nullptr;
    QPushButton* m_checkButton = nullptr;
    QList<SettingsCard*> m_cards;
    QList<QLabel*> m_primaryLabels;
    QList<QLabel*> m_secondaryLabels;
    QList<QFrame*> m_dividers;
    QList<QFrame*> m_panels;  // the check row's faint panel
    QList<QLabel*> m_symbols; // symbols drawn in the secondary style
};
