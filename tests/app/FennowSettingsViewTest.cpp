/*
 * Tests the settings page by building it over an in-memory pet store, in-memory settings, fake
 * login items and a fake update framework, finding its controls by their visible text and clicking
 * them. Each test checks both directions: clicks write into the store, preferences or updater, and
 * changes made to those from elsewhere show up on the page. Update tests call deliver() between
 * steps, because the updater's view of the framework only changes once posted events are
 * dispatched. The moc include at the end is needed because UrlRecorder declares Q_OBJECT slots
 * inside this .cpp file.
 */
#include "FakeLoginItems.h"
#include "FakeUpdateFramework.h"

#include "app/FennowPreferences.h"
#include "app/FennowSettingsView.h"
#include "app/FennowUpdater.h"
#include "app/SettingsCard.h"
#include "app/SettingsSwitch.h"
#include "model/MemorySettingsStore.h"
#include "model/PetStore.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using Status = desktop::LoginItemService::Status;

namespace {

// Registered below as the QDesktopServices handler for web and mail schemes, so links the page
// opens are recorded here instead of being launched; QDesktopServices calls it by the name "open",
// so it has to stay a slot.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order the page opened them.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A settings page over an in-memory store, fake login items and a fake
// update framework.
class SettingsViewTest : public ::testing::Test {
protected:
    // preferences and updater are built from settings, logins and framework, which works only
    // because those members are declared above them; moving the declarations below would hand them
    // empty pointers.
    SettingsViewTest()
        : store(PetStoreEnvironment::inMemory(), Household(), Instant(800000000.0), false),
          preferences(settings, logins), updater(framework, settings) {}

    // Returns the first child of type T whose text() matches exactly. If none matches it records a
    // non-fatal failure naming the text and returns nullptr, so the test keeps going and reports
    // which control was missing.
    template <typename T> T* control(FennowSettingsView& view, const QString& text) {
        for (T* widget : view.findChildren<T*>()) {
            if (widget->text() == text) {
                return widget;
            }
        }
        ADD_FAILURE() << "no control " << text.toStdString();
        return nullptr;
    }
    // Dispatches the events already posted, including queued signal calls, so reports the fakes
    // have posted reach the page.
    static void deliver() { QCoreApplication::sendPostedEvents(); }

    PetStore store;
    std::shared_ptr<MemorySettingsStore> settings = std::make_shared<MemorySettingsStore>();
    std::shared_ptr<FakeLoginItems> logins = std::make_shared<FakeLoginItems>();
    std::shared_ptr<FakeUpdateFramework> framework = std::make_shared<FakeUpdateFramework>();
    FennowPreferences preferences;
    FennowUpdater updater;
};

} // namespace

// The expected list fixes both the wording and the order of the cards as findChildren returns
// them. The version label is found by object name and must show the build's
// TOVRIN_PROJECT_VERSION.
TEST_F(SettingsViewTest, HeaderAndCardsReadAsDesigned) {
    FennowSettingsView view(store, preferences, updater);
    QStringList cards;
    for (const SettingsCard* card : view.findChildren<SettingsCard*>()) {
        cards << card->title() + " / " + card->subtitle();
    }
    EXPECT_EQ(cards, (QStringList{
                         "Desktop pet size / Choose a size that fits your screen.",
                         "App / Control how Fennow starts and runs.",
                         "Updates / Keep Fennow up to date for the best experience.",
                         "About / Version and ways to reach us.",
                     }));
    EXPECT_NE(control<QLabel>(view, "Settings"), nullptr);
    EXPECT_NE(control<QLabel>(view, "Make Fennow feel just right for you."), nullptr);
    EXPECT_EQ(view.findChild<QLabel*>("version")->text(), QStringLiteral(TOVRIN_PROJECT_VERSION));
}

TEST_F(SettingsViewTest, SizePickerShowsAndSetsTheStoresLevel) {
    struct Case {
        int level;
        const char* segment;
    };
    // Pairs each store level with its segment: -2 is Small, -1 is Standard, 0 is Large.
    const Case cases[] = {{-2, "Small"}, {-1, "Standard"}, {0, "Large"}};
    FennowSettingsView view(store, preferences, updater);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        store.setPuppySizeLevel(c.level); // changed elsewhere: the page follows
        for (const Case& other : cases) {
            // Comparing addresses expects only the segment of the current case to be checked, and
            // every other one unchecked.
            EXPECT_EQ(control<QPushButton>(view, other.segment)->isChecked(), &other == &c);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        // Clicking a segment must write its level into the store and leave that segment checked.
        control<QPushButton>(view, c.segment)->click();
        EXPECT_EQ(store.puppySizeLevel(), c.level);
        EXPECT_TRUE(control<QPushButton>(view, c.segment)->isChecked());
    }
}

// Each case starts the fake at notRegistered, sets the status it reports after a registration
// attempt and an optional failure. The switch ends up on only when the status is enabled and
// nothing failed; for example, "refused" reports enabled but fails with "No room.", so the switch
// stays off and the notice is the fixed sentence followed by that failure.
TEST_F(SettingsViewTest, LoginSwitchShowsWhatTheServiceReports) {
    struct Case {
        const char* what;
        Status after;
        std::optional<QString> failure;
        bool on;
        QString notice;
    };
    const Case cases[] = {
        {"enabled", Status::enabled, std::nullopt, true, QString()},
        {"approval needed", Status::requiresApproval, std::nullopt, false,
         "Approve Fennow in System Settings → Login Items."},
        {"refused", Status::enabled, QStringLiteral("No room."), false,
         "Login changes require an installed, signed Fennow app. No room."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logins->current = Status::notRegistered;
        logins->statusAfter = c.after;
        logins->failure = c.failure;
        // A new FennowPreferences per case, so login state from the previous case is not reused;
        // the shared settings store does carry over between cases.
        FennowPreferences fresh(settings, logins);
        FennowSettingsView view(store, fresh, updater);
        QLabel* notice = view.findChild<QLabel*>("loginNotice");
        EXPECT_TRUE(notice->isHidden()); // the card ends with "Start minimised"
        SettingsSwitch* login = control<SettingsSwitch>(view, "Start Fennow at login");
        login->click();
        EXPECT_EQ(login->isChecked(), c.on);
        EXPECT_EQ(notice->text(), c.notice);
        // The notice is shown exactly when it has text.
        EXPECT_EQ(notice->isHidden(), c.notice.isEmpty());
    }
}

// The menu bar switch starts on and start minimised starts off. Two clicks must flip both
// preferences, save them under their keys, and the test expects a single preferencesChanged for
// the pair.
TEST_F(SettingsViewTest, AppSwitchesAssignThePreferences) {
    FennowSettingsView view(store, preferences, updater);
    int announced = 0;
    QObject::connect(&preferences, &FennowPreferences::preferencesChanged, [&] { ++announced; });
    SettingsSwitch* menuBar = control<SettingsSwitch>(view, "Show in menu bar");
    SettingsSwitch* minimised = control<SettingsSwitch>(view, "Start minimised");
    EXPECT_TRUE(menuBar->isChecked());
    EXPECT_FALSE(minimised->isChecked());
    menuBar->click();
    minimised->click();
    EXPECT_FALSE(preferences.menuBar());
    EXPECT_TRUE(preferences.startMinimized());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(settings->boolean(FennowPreferences::menuBarKey), false);
    EXPECT_EQ(settings->boolean(FennowPreferences::startMinimizedKey), true);
    // Changing the preference directly must move the switch, with no click.
    preferences.setMenuBar(true); // from elsewhere: the switch follows
    EXPECT_TRUE(menuBar->isChecked());
}

// Follows the framework through the updater: until setCanCheck(true) has been delivered the button
// stays disabled and a click on it sends nothing. After delivery one click sends "check". The
// switch clicks are forwarded at once as "checks 1" and "downloads 1", but the switches only turn
// on once the framework's report is delivered.
TEST_F(SettingsViewTest, UpdateControlsFollowTheFrameworkThroughTheDriver) {
    FennowSettingsView view(store, preferences, updater);
    QPushButton* check = control<QPushButton>(view, "Check for updates");
    SettingsSwitch* checks = control<SettingsSwitch>(view, "Automatically check for updates");
    SettingsSwitch* downloads = control<SettingsSwitch>(view, "Download and install updates");
    EXPECT_NE(control<QLabel>(view, "Updates are verified before installation."), nullptr);

    // Until the framework's report has come through, nothing can be checked.
    framework->setCanCheck(true);
    EXPECT_FALSE(check->isEnabled());
    check->click();
    EXPECT_TRUE(framework->calls.isEmpty());
    deliver();
    EXPECT_TRUE(check->isEnabled());
    check->click();
    EXPECT_EQ(framework->calls, QStringList{"check"});

    checks->click();
    downloads->click();
    EXPECT_EQ(framework->calls, (QStringList{"check", "checks 1", "downloads 1"}));
    EXPECT_FALSE(checks->isChecked()); // the owner's value has not come back yet
    deliver();
    EXPECT_TRUE(checks->isChecked());
    EXPECT_TRUE(downloads->isChecked());

    // Withdrawing permission disables the button again, once delivered.
    framework->setCanCheck(false);
    deliver();
    EXPECT_FALSE(check->isEnabled());
}

// With the framework not configured, values saved as on are ignored: both switches stay disabled
// and unchecked, clicking them sends nothing to the framework, the check button is disabled, and
// the verification notice is replaced by a sentence saying this build does not check.
TEST_F(SettingsViewTest, ABuildWithoutAFeedOffersNoUpdateSwitches) {
    framework->configured = false;
    framework->checks = true; // stored on by an earlier build
    framework->downloads = true;
    FennowSettingsView view(store, preferences, updater);
    deliver();
    SettingsSwitch* checks = control<SettingsSwitch>(view, "Automatically check for updates");
    SettingsSwitch* downloads = control<SettingsSwitch>(view, "Download and install updates");
    for (SettingsSwitch* toggle : {checks, downloads}) {
        SCOPED_TRACE(toggle->text().toStdString());
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(toggle->isChecked()) << "no check ever runs";
        toggle->click();
    }
    EXPECT_TRUE(framework->calls.isEmpty()) << "nothing is turned on or saved";
    EXPECT_FALSE(control<QPushButton>(view, "Check for updates")->isEnabled());
    EXPECT_NE(control<QLabel>(view, "This build of Fennow does not check for updates."), nullptr);
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), QStringLiteral("Updates are verified before installation."));
    }
}

// The recorder takes https, http and mailto, so both buttons' links are captured in click order:
// website first, then the support mail URL.
TEST_F(SettingsViewTest, SupportLinksOpenTheBuildsAddresses) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    FennowSettingsView view(store, preferences, updater);
    control<QPushButton>(view, "Visit Website")->click();
    QPushButton* support = control<QPushButton>(view, "Get Support");
    support->click();
    EXPECT_EQ(recorder.urls, (QList<QUrl>{FennowSettingsView::websiteUrl(),
                                          FennowSettingsView::supportMailUrl()}));
    EXPECT_TRUE(FennowSettingsView::websiteUrl().isValid());
    EXPECT_EQ(FennowSettingsView::supportMailUrl().scheme(), QStringLiteral("mailto"));
    // The mailto URL's path must be exactly the support address, and the button's tooltip is
    // "Email " followed by it.
    EXPECT_EQ(FennowSettingsView::supportMailUrl().path(), FennowSettingsView::supportAddress());
    EXPECT_EQ(support->toolTip(), "Email " + FennowSettingsView::supportAddress());
    // Unregisters the handlers so later tests' URLs do not reach this recorder after it is
    // destroyed at the end of the test.
    for (const char* scheme : {"https", "http", "mailto"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

// For a dark label on a light window and for the reverse, titles and switch labels must use the
// palette's label colour at alpha 0.85, and subtitles the same colour at alpha 0.5; for example, a
// black label gives black at 0.85 for "Settings".
TEST_F(SettingsViewTest, ColoursDeriveFromTheHostsLabelColour) {
    FennowSettingsView view(store, preferences, updater);
    struct Case {
        QColor label;
        QColor window;
    };
    for (const Case& c :
         {Case{Qt::black, QColor(250, 250, 250)}, Case{Qt::white, QColor(23, 23, 23)}}) {
        QPalette palette = view.palette();
        palette.setColor(QPalette::WindowText, c.label);
        palette.setColor(QPalette::Window, c.window);
        view.setPalette(palette); // as the Home window does when the appearance switches
        const auto colour = [&](const char* text) {
            return control<QLabel>(view, text)->palette().color(QPalette::WindowText);
        };
        QColor primary = c.label;
        primary.setAlphaF(0.85f);
        QColor secondary = c.label;
        secondary.setAlphaF(0.5f);
        EXPECT_EQ(colour("Settings"), primary);
        EXPECT_EQ(colour("Start minimised"), primary);
        EXPECT_EQ(colour("Make Fennow feel just right for you."), secondary);
        EXPECT_EQ(colour("Launch Fennow in the background."), secondary);
    }
}

#include "FennowSettingsViewTest.moc"
