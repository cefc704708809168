/*
 * Shows each updater state in one dialog-style window that implements UpdatePresenter. Every show
 * method goes through present, which resets the texts, hides the notes and the progress bar,
 * stores the action callback and brings the window forward. The show method then adds only what
 * its own state needs, such as the busy bar, the release notes or the download progress. The
 * action button runs the stored callback, and the other button only hides the window.
 */
#include "app/update/UpdateWindow.h"

#include "platform/desktop/Symbols.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Release notes longer than this many characters are cut before they are shown.
constexpr int notesLimit = 2000;

} // namespace

UpdateWindow::UpdateWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_headline(new QLabel(this)), m_detail(new QLabel(this)),
      m_notes(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_action(new QPushButton(this)), m_close(new QPushButton(this)) {
    setWindowTitle(tr("Software Update"));
    setMinimumWidth(440);

    auto* icon = new QLabel(this);
    icon->setPixmap(desktop::Symbols::pixmap(QStringLiteral("arrow.triangle.2.circlepath"), 40,
                                             palette().color(QPalette::WindowText)));
    icon->setAlignment(Qt::AlignTop);

    QFont headlineFont = font();
    headlineFont.setPixelSize(15);
    headlineFont.setBold(true);
    m_headline->setFont(headlineFont);
    m_headline->setWordWrap(true);
    // Plain text makes strings such as release notes show as written and never be read as markup.
    for (QLabel* label : {m_headline, m_detail, m_notes}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_progress->setTextVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(m_action);
    m_action->setDefault(true);
    // Closing only hides the window; it keeps its state until the next present shows it again.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // A copy: the answer moves the window on, which replaces m_onAction.
        if (const std::function<void()> action = m_onAction) {
            action();
        }
    });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(m_headline);
    texts->addWidget(m_detail);
    texts->addWidget(m_notes);
    texts->addWidget(m_progress);
    texts->addStretch();
    texts->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(icon);
    layout->addLayout(texts, 1);
}

QString UpdateWindow::headline() const {
    return m_headline->text();
}

QString UpdateWindow::detail() const {
    return m_detail->text();
}

void UpdateWindow::present(const QString& headline, const QString& detail, const QString& action,
                           std::function<void()> onAction, const QString& close) {
    m_headline->setText(headline);
    m_detail->setText(detail);
    // An empty detail hides its label so that it takes no blank space.
    m_detail->setVisible(!detail.isEmpty());
    m_notes->clear();
    m_notes->hide();
    m_progress->hide();
    m_action->setText(action);
    m_action->setVisible(!action.isEmpty());
    // Replacing the callback drops the previous state's answer, so a click runs only the current
    // state's action; a null callback makes the click do nothing.
    m_onAction = std::move(onAction);
    m_close->setText(close);
    // Every state except downloading clears this flag, so the next showDownloading builds its view
    // anew.
    m_showingDownload = false;
    // The window is resized to the new texts before it is shown, raised and activated.
    adjustSize();
    show();
    raise();
    activateWindow();
}

void UpdateWindow::showChecking() {
    present(tr("Checking for updates…"), QString(), QString(), nullptr, tr("Hide"));
    // A range of 0 to 0 turns the bar into a busy indicator with no value.
    m_progress->setRange(0, 0);
    m_progress->show();
}

void UpdateWindow::showUpToDate(const QString& currentVersion) {
    present(tr("You’re up to date."),
            tr("Fennow %1 is the newest version available.").arg(currentVersion), QString(),
            nullptr, tr("OK"));
}

void UpdateWindow::showOffer(const AppcastItem& release, const QString& currentVersion,
                             std::function<void()> download) {
    present(tr("A new version of Fennow is available."),
            tr("Fennow %1 is available; you have %2. It is verified after downloading, "
               "then waits in its folder for you to install it.")
                .arg(release.displayVersion, currentVersion),
            tr("Download"), std::move(download), tr("Not Now"));
    if (!release.notes.isEmpty()) {
        m_notes->setText(release.notes.left(notesLimit));
        m_notes->show();
    }
}

void UpdateWindow::showDownloading(const AppcastItem& release, qint64 received) {
    // Only the first progress report calls present. Later reports just move the bar, so they do
    // not raise the window again.
    if (!m_showingDownload) {
        present(tr("Downloading Fennow %1…").arg(release.displayVersion), QString(), QString(),
                nullptr, tr("Hide"));
        m_progress->show();
        m_showingDownload = true;
    }
    // Scaled to per-mille: a progress bar counts in int.
    m_progress->setRange(0, 1000);
    // For example, 3,000,000 of 12,000,000 bytes gives 250, a quarter of the bar; a release length
    // of 0 leaves the bar empty.
    m_progress->setValue(release.length > 0 ? int(received * 1000 / release.length) : 0);
}

void UpdateWindow::showReady(const AppcastItem& release, const QString& path,
                             std::function<void()> showInFolder) {
    present(tr("Fennow %1 is downloaded and verified.").arg(release.displayVersion),
            tr("It is in %1. Install it from there when you are ready.")
                .arg(QDir::toNativeSeparators(path)),
            tr("Show in Folder"), std::move(showInFolder), tr("Close"));
}

void UpdateWindow::showFailure(const QString& message) {
    // There is no action button, so a failure can only be dismissed.
    present(tr("Updating failed."), message, QString(), nullptr, tr("OK"));
}
