/*
 * Shows the catalogue's cards, each made hidden once, in a grid of three columns. refresh() asks a
 * keep rule about every card and re-lays the grid only when the kept set changes, then refreshes
 * the shown cards. shownCards() reads that kept set back.
 */
#include "home/ProductGrid.h"

#include "home/ProductCard.h"
#include "model/ShopItem.h"

#include <QGridLayout>

ProductGrid::ProductGrid(HomeView& view, bool inventoryMode, QWidget* parent) : QWidget(parent) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(17);
    for (int c = 0; c < 3; ++c) {
        grid_->setColumnStretch(c, 1);
        grid_->setColumnMinimumWidth(c, 10);
    }
    for (const ShopItem& item : ShopItem::catalog()) {
        auto* card = new ProductCard(view, item, inventoryMode, this);
        card->hide();
        cards_.append(card);
    }
}

QList<ProductCard*> ProductGrid::shownCards() const {
    QList<ProductCard*> shown;
    for (int i = 0; i < cards_.size(); ++i) {
        // QList::value gives false past the end, so before the first refresh no card counts as
        // shown.
        if (laidOut_.value(i)) {
            shown << cards_[i];
        }
    }
    return shown;
}

void ProductGrid::refresh(const std::function<bool(const ShopItem&)>& keep) {
    QList<bool> kept;
    for (ProductCard* card : cards_) {
        kept << keep(card->item());
    }
    if (kept != laidOut_) {
        laidOut_ = kept;
        for (ProductCard* card : cards_) {
            grid_->removeWidget(card);
        }
        int index = 0;
        for (int i = 0; i < cards_.size(); ++i) {
            cards_[i]->setVisible(kept[i]);
            if (kept[i]) {
                // Kept cards fill the rows left to right in catalogue order: the fifth kept card,
                // index 4, goes to row 1, column 1.
                grid_->addWidget(cards_[i], index / 3, index % 3, Qt::AlignTop);
                ++index;
            }
        }
    }
    for (ProductCard* card : shownCards()) {
        card->refresh();
    }
}
