/*
 * Builds the settings page, a header and four cards, and keeps its controls in step with PetStore,
 * FennowPreferences and FennowUpdater. Each control calls its owner and then refresh() reads every
 * state back, so the widgets show what the owners hold rather than what was clicked. Labels,
 * dividers, switches, panels and symbols are collected into member lists as they are made, so
 * applyColours can recolour them all from the page's palette whenever it changes. The constructor
 * builds every card before it connects signals and calls applyColours and refresh, because both
 * touch widgets the cards create.
 */
#include "app/FennowSettingsView.h"

#include "app/FennowPreferences.h"
#include "app/FennowUpdater.h"
#include "app/SettingsCard.h"
#include "app/SettingsSwitch.h"
#include "model/PetStore.h"
#include "platform/desktop/Symbols.h"

#include "AppBuildSettings.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// The desktop pet's size levels, smallest first.
struct SizeChoice {
    const char* title;
    // The value passed to PetStore::setPuppySizeLevel and compared with puppySizeLevel(); the
    // title goes through tr when the button is made.
    int level;
};
// The levels are -2, -1 and 0, but the buttons' ids are the indexes 0 to 2, which refresh and the
// click handler map back through this table.
constexpr SizeChoice sizeChoices[] = {{"Small", -2}, {"Standard", -1}, {"Large", 0}};

constexpr int captionSize = 10;

QColor withAlpha(QColor colour, double alpha) {
    // Replaces the colour's alpha rather than scaling it: any alpha above 1 becomes the given
    // fraction.
    colour.setAlphaF(float(alpha));
    return colour;
}

// Gives a widget a new style sheet. Qt keeps the rules the widget's children
// were first drawn with when the sheet changes before they are shown, so the
// old sheet is taken off first.
void restyle(QWidget* widget, const QString& sheet) {
    if (widget->styleSheet() == sheet) {
        return;
    }
    widget->setStyleSheet(QString());
    widget->setStyleSheet(sheet);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // Both roles are set, so labels and widgets that draw with Text take the same colour.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace

// Uses the shared preferences and updater, which live beyond this page.
FennowSettingsView::FennowSettingsView(PetStore& store, QWidget* parent)
    : FennowSettingsView(store, FennowPreferences::shared(), FennowUpdater::shared(), parent) {}

FennowSettingsView::FennowSettingsView(PetStore& store, FennowPreferences& preferences,
                                       FennowUpdater& updater, QWidget* parent)
    : QWidget(parent), m_store(store), m_preferences(preferences), m_updater(updater) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(14);
    page->addWidget(header());
    // Each card is kept in m_cards so applyColours can give it the page's colours.
    const auto card = [this, page](const QString& title, const QString& subtitle,
                                   const char* symbol, QWidget* content) {
        auto* settingsCard =
            new SettingsCard(title, subtitle, QString::fromLatin1(symbol), content, this);
        m_cards << settingsCard;
        page->addWidget(settingsCard);
        return settingsCard;
    };
    card(tr("Desktop pet size"), tr("Choose a size that fits your screen."), "pawprint.fill",
         petSizePicker());
    card(tr("App"), tr("Control how Fennow starts and runs."), "app.badge.fill", appCardContent());
    card(tr("Updates"), tr("Keep Fennow up to date for the best experience."),
         "arrow.triangle.2.circlepath", updatesCardContent());
    SettingsCard* about =
        card(tr("About"), tr("Version and ways to reach us."), "info", aboutCardContent());
    about->setObjectName(QStringLiteral("aboutCard"));
    page->addStretch();

    // Only a change of the size level refreshes the page; other store fields do not affect it.
    connect(&m_store, &PetStore::changed, this, [this](PetStore::Field field) {
        if (field == PetStore::Field::puppySizeLevel) {
            refresh();
        }
    });
    connect(&m_preferences, &FennowPreferences::changed, this, &FennowSettingsView::refresh);
    connect(&m_updater, &FennowUpdater::changed, this, &FennowSettingsView::refresh);
    // Colours come first, then refresh sets the checked states and texts from the owners.
    applyColours();
    refresh();
}

QString FennowSettingsView::noFeedNotice() {
    return tr("This build of Fennow does not check for updates.");
}

QUrl FennowSettingsView::websiteUrl() {
    // Parsed once in strict mode on the first call, then returned as a copy each time.
    static const QUrl url(QString::fromUtf8(buildSettings::websiteUrl), QUrl::StrictMode);
    return url;
}

QString FennowSettingsView::supportAddress() {
    return QString::fromUtf8(buildSettings::supportEmail);
}

QUrl FennowSettingsView::supportMailUrl() {
    static const QUrl url(QStringLiteral("mailto:") + supportAddress(), QUrl::StrictMode);
    return url;
}

QString FennowSettingsView::appVersionString() {
    const QString version = QString::fromLatin1(buildSettings::version);
    // A build with an empty version string shows "0.1.0".
    return version.isEmpty() ? QStringLiteral("0.1.0") : version;
}

QLabel* FennowSettingsView::label(const QString& text, int pixelSize, QFont::Weight weight,
                                  bool secondary) {
    auto* label = new QLabel(text);
    // Plain text, so a title or notice containing markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // A size of 0 keeps the widget's default font size, as the header's subtitle does.
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    font.setWeight(weight);
    label->setFont(font);
    (secondary ? m_secondaryLabels : m_primaryLabels) << label;
    return label;
}

QWidget* FennowSettingsView::header() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(7);
    layout->addWidget(label(tr("Settings"), 32, QFont::Bold, false));
    layout->addWidget(label(tr("Make Fennow feel just right for you."), 0, QFont::Normal, true));
    return block;
}

QWidget* FennowSettingsView::petSizePicker() {
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("petSizePicker"));
    picker->setAccessibleName(tr("Desktop pet size"));
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sizes = new QButtonGroup(picker);
    m_sizes->setExclusive(true);
    // Button ids are indexes: a group gives -1 a meaning of its own.
    for (int index = 0; index < int(std::size(sizeChoices)); ++index) {
        const SizeChoice& choice = sizeChoices[index];
        auto* segment = new QPushButton(tr(choice.title), picker);
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("sizeSegment"));
        // The style sheet in applyColours reads this property to round the outer corners and to
        // drop the overlap margin on the first segment.
        segment->setProperty("segment", &choice == sizeChoices                 ? "first"
                                        : &choice == std::end(sizeChoices) - 1 ? "last"
                                                                               : "middle");
        m_sizes->addButton(segment, index);
        layout->addWidget(segment);
    }
    layout->addStretch();
    connect(m_sizes, &QButtonGroup::idClicked, this, [this](int index) {
        // idClicked passes the index given in addButton, 0 to 2, so it indexes the table directly;
        // refresh then shows the level the store kept.
        m_store.setPuppySizeLevel(sizeChoices[index].level);
        refresh();
    });
    return picker;
}

QWidget* FennowSettingsView::toggleRow(const QString& title, const QString& detail,
                                       SettingsSwitch** toggle,
                                       std::function<void(bool)> onChange) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(label(title, 13, QFont::Medium, false));
    QLabel* detailLabel = label(detail, 12, QFont::Normal, true);
    detailLabel->setWordWrap(true);
    texts->addWidget(detailLabel);
    layout->addLayout(texts, 1);
    *toggle = new SettingsSwitch(title, row);
    layout->addWidget(*toggle, 0, Qt::AlignVCenter);
    // The switch calls its owner, then shows what the owner holds now.
    connect(*toggle, &QAbstractButton::clicked, this, [this, onChange](bool on) {
        onChange(on);
        refresh();
    });
    return row;
}

QFrame* FennowSettingsView::divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    m_dividers << line;
    return line;
}

QWidget* FennowSettingsView::appCardContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The login switch asks the service and shows what it answers, so a
    // refused change snaps back; the other two are plain choices.
    layout->addWidget(toggleRow(tr("Start Fennow at login"),
                                tr("Automatically launch Fennow when you start your computer."),
                                &m_login,
                                std::bind_front(&FennowPreferences::setLogin, &m_preferences)));
    layout->addWidget(divider());
    layout->addWidget(toggleRow(
        tr("Show in menu bar"), tr("Keep a Fennow icon in the menu bar for quick access."),
        &m_menuBar, std::bind_front(&FennowPreferences::setMenuBar, &m_preferences)));
    layout->addWidget(divider());
    layout->addWidget(
        toggleRow(tr("Start minimised"), tr("Launch Fennow in the background."), &m_startMinimized,
                  std::bind_front(&FennowPreferences::setStartMinimized, &m_preferences)));
    // Empty at first; refresh fills it and hides it whenever the preferences' notice is empty.
    m_loginNotice = label(QString(), captionSize, QFont::Normal, true);
    m_loginNotice->setObjectName(QStringLiteral("loginNotice"));
    m_loginNotice->setWordWrap(true);
    layout->addWidget(m_loginNotice);
    return content;
}

QWidget* FennowSettingsView::updatesCardContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The switches call the driver; they follow the framework's value once
    // it has come back through the driver's mirrors.
    layout->addWidget(toggleRow(tr("Automatically check for updates"),
                                tr("Let Fennow check for new versions in the background."),
                                &m_automaticChecks,
                                std::bind_front(&FennowUpdater::setAutomaticChecks, &m_updater)));
    layout->addWidget(divider());
    layout->addWidget(toggleRow(
        tr("Download and install updates"),
        tr("Automatically download verified updates when available."), &m_automaticDownloads,
        std::bind_front(&FennowUpdater::setAutomaticDownloads, &m_updater)));

    auto* checkRow = new QFrame;
    checkRow->setObjectName(QStringLiteral("checkRow"));
    // Listed so applyColours gives this styled panel and its button the page's colours.
    m_panels << checkRow;
    auto* row = new QHBoxLayout(checkRow);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* symbol = new QLabel;
    // The object name is the symbol name applyColours draws into this label's pixmap.
    symbol->setObjectName(QStringLiteral("info.circle.fill"));
    m_symbols << symbol;
    row->addWidget(symbol);
    // The starting text; refresh replaces it with the updater's notice or the no-feed notice.
    m_updateNotice = label(m_updater.notice(), captionSize, QFont::Normal, false);
    row->addWidget(m_updateNotice, 1);
    m_checkButton = new QPushButton(tr("Check for updates"));
    m_checkButton->setDefault(true);
    row->addWidget(m_checkButton);
    layout->addWidget(checkRow);

    // The button goes straight to the updater; what the check changes returns through the
    // updater's changed signal and refresh.
    connect(m_checkButton, &QPushButton::clicked, &m_updater, &FennowUpdater::checkForUpdates);
    return content;
}

QWidget* FennowSettingsView::aboutCardContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(label(tr("Version"), 13, QFont::Normal, false));
    versionRow->addStretch();
    QLabel* version = label(appVersionString(), 13, QFont::Normal, true);
    version->setObjectName(QStringLiteral("version"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    versionRow->addWidget(version);
    layout->addLayout(versionRow);

    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    const auto link = [this, links](const QString& title, const QString& symbol,
                                    const QUrl& target) {
        auto* button = new QPushButton(title);
        QFont font = button->font();
        font.setPixelSize(13);
        button->setFont(font);
        // applyColours reads this property to give the button its icon in the primary colour.
        button->setProperty("symbol", symbol);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The URL is captured by value, so each button opens its own target.
        connect(button, &QPushButton::clicked, this,
                [target] { QDesktopServices::openUrl(target); });
        links->addWidget(button, 1);
        return button;
    };
    link(tr("Visit Website"), QStringLiteral("arrow.up.right.square"), websiteUrl());
    QPushButton* support = link(tr("Get Support"), QStringLiteral("envelope"), supportMailUrl());
    support->setToolTip(QStringLiteral("Email ") + supportAddress());
    layout->addLayout(links);
    return content;
}

void FennowSettingsView::refresh() {
    // Looks up the store's level among the three choices; its offset in the table is the button
    // id.
    const auto* choice =
        std::find_if(std::begin(sizeChoices), std::end(sizeChoices),
                     [&](const SizeChoice& c) { return c.level == m_store.puppySizeLevel(); });
    if (choice != std::end(sizeChoices)) {
        m_sizes->button(int(choice - sizeChoices))->setChecked(true);
    } else if (QAbstractButton* checked = m_sizes->checkedButton()) {
        // A level outside the three selects none of them.
        m_sizes->setExclusive(false);
        checked->setChecked(false);
        m_sizes->setExclusive(true);
    }
    m_login->setChecked(m_preferences.login());
    m_menuBar->setChecked(m_preferences.menuBar());
    m_startMinimized->setChecked(m_preferences.startMinimized());
    m_loginNotice->setText(m_preferences.notice());
    m_loginNotice->setVisible(!m_preferences.notice().isEmpty());
    // A build without a feed never checks: its switches cannot be turned on
    // (and show off, whatever an earlier build stored), and the check row
    // says why its button stays grey.
    const bool configured = m_updater.isConfigured();
    m_automaticChecks->setEnabled(configured);
    m_automaticDownloads->setEnabled(configured);
    m_automaticChecks->setChecked(configured && m_updater.automaticChecks());
    m_automaticDownloads->setChecked(configured && m_updater.automaticDownloads());
    m_updateNotice->setText(configured ? m_updater.notice() : noFeedNotice());
    // The button follows canCheck() alone, so it can be greyed out even in a configured build.
    m_checkButton->setEnabled(m_updater.canCheck());
}

QColor FennowSettingsView::labelColour() const {
    QColor label = palette().color(QPalette::WindowText);
    // The palette's text colour with full opacity, so each alpha below is a plain fraction of one
    // solid colour.
    label.setAlphaF(1.0f);
    return label;
}

void FennowSettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A widget under a style sheet takes no palette from its parent: the
    // colours are set again whenever the page's palette changes or the page
    // moves into the window, where it may find another palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        applyColours();
    }
}

void FennowSettingsView::applyColours() {
    const QColor label = labelColour();
    // Primary text at 85% opacity, secondary at 50%; dividers below get 10% and the switches' off
    // colour 16%.
    const QColor primary = withAlpha(label, 0.85);
    const QColor secondary = withAlpha(label, 0.5);
    for (QLabel* text : m_primaryLabels) {
        setTextColour(text, primary);
    }
    for (QLabel* text : m_secondaryLabels) {
        setTextColour(text, secondary);
    }
    for (SettingsCard* card : m_cards) {
        card->setColours(primary, secondary);
    }
    for (QFrame* line : m_dividers) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, withAlpha(label, 0.1));
        line->setPalette(palette);
    }
    for (SettingsSwitch* toggle :
         {m_login, m_menuBar, m_startMinimized, m_automaticChecks, m_automaticDownloads}) {
        toggle->setOffColour(withAlpha(label, 0.16));
    }
    for (QLabel* symbol : m_symbols) {
        // Each symbol is drawn at 14 pixels in the secondary colour, at the page's device pixel
        // ratio, so a move to another screen redraws it sharply.
        symbol->setPixmap(desktop::Symbols::pixmap(symbol->objectName(), 14, secondary,
                                                   desktop::Symbols::Rendering::monochrome,
                                                   devicePixelRatioF()));
    }
    // Example: opaque black at alpha 0.85 gives "rgba(0, 0, 0, 0.850)", with alpha always written
    // with three decimals.
    const auto rgba = [](const QColor& colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alphaF(), 0, 'f', 3);
    };
    // The update button sits in the styled panel, where the page's palette
    // does not reach it: the sheet gives it the page's colours, enabled or not.
    for (QFrame* panel : m_panels) {
        restyle(panel,
                QStringLiteral(
                    "QFrame#checkRow { background: %1; border-radius: 10px; }"
                    "QFrame#checkRow QPushButton { color: %2; background: %3; border: 1px solid %4;"
                    " border-radius: 6px; padding: 4px 12px; }"
                    "QFrame#checkRow QPushButton:pressed { background: %4; }"
                    "QFrame#checkRow QPushButton:disabled { color: %5; background: %1; }")
                    .arg(rgba(withAlpha(label, 0.85 * 0.04)), rgba(primary),
                         rgba(withAlpha(label, 0.08)), rgba(withAlpha(label, 0.15)),
                         rgba(secondary)));
    }
    // The picker is reached as the parent of the group's first button; the group always holds the
    // three segments built in petSizePicker.
    restyle(
        m_sizes->buttons().first()->parentWidget(),
        QStringLiteral(
            "QPushButton#sizeSegment { font-size: 13px; color: %1; background: %2;"
            " border: 1px solid %3; padding: 4px 16px; margin-left: -1px; }"
            "QPushButton#sizeSegment:checked { color: white; background: %4; border-color: %4; }"
            "QPushButton#sizeSegment[segment=\"first\"] { margin-left: 0px;"
            " border-top-left-radius: 7px; border-bottom-left-radius: 7px; }"
            "QPushButton#sizeSegment[segment=\"last\"] {"
            " border-top-right-radius: 7px; border-bottom-right-radius: 7px; }")
            .arg(rgba(primary), rgba(withAlpha(label, 0.04)), rgba(withAlpha(label, 0.15)),
                 rgba(SettingsSwitch::accentColour())));
    // Only buttons given a "symbol" property, the About card's links, get an icon here; the others
    // are skipped.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QString symbol = button->property("symbol").toString();
        if (!symbol.isEmpty()) {
            button->setIcon(desktop::Symbols::icon(symbol, primary));
        }
    }
    // Repaints the page so the new colours show at once.
    update();
}
