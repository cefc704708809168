/*
 * Builds the studio's browser window: a fixed-width list of titles on the left and a scroll area
 * on the right. The entries are the studio pages in their order, then two bare preview panels. A
 * row change calls showEntry, which makes a fresh page inside a margined host and deletes the
 * previous host.
 */
#include "studio/StudioWindow.h"

#include "studio/ButterflyPreview.h"
#include "studio/GoldenSniffPreview.h"
#include "studio/StudioPages.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/PawButton.h"
#include "home/RoundedFill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A preview without a page: its title, the preview at its own 760 × 360
// points on the studio card's fill, and a Replay button of the window's.
template <class Preview> QWidget* previewPanel(const QString& title) {
    auto* panel = new QWidget();
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(HomeText::label(title, HomeFont::rounded(32, QFont::Bold)));
    auto* card = new RoundedFill(HomeFill(HomePalette::Color::panelFill, 0.4), 24);
    card->setFixedSize(760, 360);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    auto* preview = new Preview();
    cardLayout->addWidget(preview);
    column->addWidget(card);
    auto* replay = new PawButton(QStringLiteral("Replay"), true);
    // The counter is shared with the click handler so it outlives this function; the first apply
    // uses 0 and later clicks apply 1, 2 and so on.
    auto counter = std::make_shared<int>(0);
    // With the preview as context the connection ends when the preview is destroyed.
    QObject::connect(replay, &QAbstractButton::clicked, preview,
                     [preview, counter] { preview->apply(++*counter); });
    column->addWidget(replay);
    preview->apply(*counter);
    return panel;
}

} // namespace

StudioWindow::StudioWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Fennow Studio"));
    resize(1180, 850);
    HomePalette::followAppearance(this);

    // Page entries come first, in studioPages order, so list rows match indices into m_entries.
    for (const StudioPageEntry& page : studioPages()) {
        m_entries.push_back({page.title, page.make});
    }
    m_entries.push_back({QStringLiteral("Look-around preview"),
                         [] { return previewPanel<GoldenSniffPreview>("Look-around"); }});
    m_entries.push_back({QStringLiteral("Butterfly preview"),
                         [] { return previewPanel<ButterflyPreview>("Butterfly chase"); }});

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_list = new QListWidget();
    m_list->setFixedWidth(230);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(HomeFont::rounded(14, QFont::DemiBold));
    m_list->setSpacing(3);
    m_list->setStyleSheet(QStringLiteral("QListWidget { padding: 14px 8px; }"
                                         "QListWidget::item { padding: 7px 10px; }"));
    for (const Entry& entry : m_entries) {
        m_list->addItem(entry.title);
    }
    row->addWidget(m_list);
    m_scroll = new QScrollArea();
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    row->addWidget(m_scroll, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, &StudioWindow::showEntry);
    // Selecting row 0 makes the first entry appear.
    m_list->setCurrentRow(0);
}

StudioWindow::~StudioWindow() = default;

QStringList StudioWindow::titles() const {
    QStringList list;
    for (const Entry& entry : m_entries) {
        list << entry.title;
    }
    return list;
}

int StudioWindow::currentIndex() const {
    return m_list->currentRow();
}

void StudioWindow::showEntry(int index) {
    // An index out of range, including the −1 an emptied selection reports, changes nothing.
    if (index < 0 || index >= int(m_entries.size())) {
        return;
    }
    // A call from elsewhere only moves the selection; the signal then calls this again with the
    // list already on `index`, so the page is built once.
    if (m_list->currentRow() != index) {
        m_list->setCurrentRow(index); // comes back here
        return;
    }
    // The host's margins and background around the page.
    auto* host = new QWidget();
    host->setAutoFillBackground(true);
    host->setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(32, 15, 32, 30);
    // Every visit builds a new page from the entry's factory, so a page's playing and replay state
    // start over whenever its entry is shown again.
    m_current = m_entries[std::size_t(index)].make();
    layout->addWidget(m_current);
    layout->addStretch(1);
    // The old page goes with its host, and its clip with it.
    delete m_scroll->takeWidget();
    // The scroll area takes the host, and takeWidget hands it back at the next change for
    // deletion.
    m_scroll->setWidget(host);
}
