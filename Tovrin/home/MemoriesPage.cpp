/*
 * Builds the Memories page and keeps its rows in step with the store's memories. refresh() reuses
 * rows by memory id, makes rows for new ids, updates changed ones and deletes those no longer
 * listed, relaying out only when the order changed. Portraits are made lazily: revealVisibleRows()
 * runs on the next event-loop turn after refresh, show and resize, and on each scroll of the
 * enclosing scroll area.
 */
#include "home/MemoriesPage.h"

#include "home/CardBackground.h"
#include "home/HomeFont.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/MemoryRow.h"
#include "home/SectionHeader.h"
#include "model/PetStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The card shown when there are no memories, centred by stretches on both sides.
QWidget* memoryEmptyState() {
    auto* card = new CardBackground(HomePalette::Color::cardFill);
    card->setObjectName(QStringLiteral("memoryEmptyState"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(30, 30, 30, 30);
    row->setSpacing(6);
    row->addStretch(1);
    auto* book = new HomeSymbol(QStringLiteral("book.closed"), 13);
    book->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(book);
    row->addWidget(HomeText::label(QObject::tr("Your story is just beginning."),
                                   HomeFont::system(13), QPalette::PlaceholderText));
    row->addStretch(1);
    return card;
}

} // namespace

MemoriesPage::MemoriesPage(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("memoriesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(sectionHeader(QStringLiteral("THE FRIENDS WE KEEP"),
                                    QStringLiteral("Every chapter belongs here."),
                                    QStringLiteral("Some little friends leave a big place in our "
                                                   "hearts.")));
    emptyState_ = memoryEmptyState();
    column->addWidget(emptyState_);
    rowsLayout_ = new QVBoxLayout();
    rowsLayout_->setSpacing(22);
    column->addLayout(rowsLayout_);
    refresh();
}

QList<MemoryRow*> MemoriesPage::rows() const {
    return order_;
}

void MemoriesPage::refresh() {
    const PetStore& store = view_.store();
    const QList<PetMemory>& memories = store.household().memories;
    QList<MemoryRow*> order;
    QHash<QUuid, MemoryRow*> kept;
    for (const PetMemory& memory : memories) {
        // A repeated id is skipped, so only its first entry in the list gets a row.
        if (kept.contains(memory.id)) {
            continue; // one row per identity
        }
        // Taking the row out of rows_ leaves only rows for ids that disappeared, which the loop
        // below deletes.
        MemoryRow* row = rows_.take(memory.id);
        if (!row) {
            row = new MemoryRow(memory, store.environment().locale,
                                store.environment().timeZone.current());
        } else if (!(row->memory() == memory)) {
            row->setMemory(memory);
        }
        kept.insert(memory.id, row);
        order << row;
    }
    for (MemoryRow* gone : std::as_const(rows_)) {
        gone->deleteLater();
    }
    rows_ = kept;
    // The pointer lists differ only when rows were added, removed or reordered; removing every old
    // row and adding the new ones in turn puts the layout in the new order.
    if (order != order_) {
        for (MemoryRow* row : order_) {
            rowsLayout_->removeWidget(row);
        }
        for (MemoryRow* row : order) {
            rowsLayout_->addWidget(row);
        }
        order_ = order;
    }
    emptyState_->setVisible(order_.isEmpty());
    // Rows that just came into view get their portraits once laid out.
    QTimer::singleShot(0, this, &MemoriesPage::revealVisibleRows);
}

void MemoriesPage::revealVisibleRows() {
    if (!isVisible()) {
        return;
    }
    for (MemoryRow* row : std::as_const(order_)) {
        // Rows that already have a portrait are passed over, so scrolling repeats no work.
        if (!row->portrait() && !row->visibleRegion().isEmpty()) {
            row->ensurePortrait();
        }
    }
}

void MemoriesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchScrolling();
    QTimer::singleShot(0, this, &MemoriesPage::revealVisibleRows);
}

void MemoriesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, &MemoriesPage::revealVisibleRows);
}

void MemoriesPage::watchScrolling() {
    // Connecting once keeps later shows from adding duplicate connections that would run the check
    // several times per scroll.
    if (watching_) {
        return;
    }
    // Only the nearest enclosing scroll area is watched; if none is found, watching_ stays false
    // and the next show tries again.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    &MemoriesPage::revealVisibleRows);
            watching_ = true;
            return;
        }
    }
}
