/*
 * Builds the My things page from a section header, an inventory-mode product grid and a link
 * button that asks the view to browse the shop. refresh() hands shows() to the grid as its filter,
 * reading the store as it is at that call, so the grid changes only when refresh() runs again.
 */
#include "home/MyThingsPage.h"

#include "home/HomeView.h"
#include "home/PawButton.h"
#include "home/ProductGrid.h"
#include "home/SectionHeader.h"
#include "model/PetStore.h"
#include "model/ShopItem.h"

#include <QVBoxLayout>

MyThingsPage::MyThingsPage(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("myThingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(sectionHeader(
        QStringLiteral("MY THINGS"), QStringLiteral("Little favorites, all in one place."),
        QStringLiteral("Pick something to eat, something to play with, or somewhere soft to "
                       "sleep.")));
    grid_ = new ProductGrid(view_, true);
    grid_->setObjectName(QStringLiteral("myThingsGrid"));
    column->addWidget(grid_);
    auto* shopLink = new PawButton(tr("Find something new in Shop"), true);
    shopLink->setObjectName(QStringLiteral("findInShopButton"));
    connect(shopLink, &QAbstractButton::clicked, this, [this] { view_.browseShop(); });
    column->addWidget(shopLink, 0, Qt::AlignLeft);
    refresh();
}

bool MyThingsPage::shows(const PetStore& store, const ShopItem& item) {
    // Development mode shows every item whatever its stock; otherwise an item with a pantry count
    // of 0 or less is left out.
    return store.developmentMode() || store.pantryCount(item.id) > 0;
}

QList<ProductCard*> MyThingsPage::shownCards() const {
    return grid_->shownCards();
}

void MyThingsPage::refresh() {
    const PetStore& store = view_.store();
    grid_->refresh([&store](const ShopItem& item) { return shows(store, item); });
}
