#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class HomeView;
class ProductCard;
class QGridLayout;
struct ShopItem;

// The catalogue's cards in a grid of three equal columns, 17 between rows,
// in catalogue order; only the items a rule keeps are shown. The cards are
// made once and kept; a refresh re-reads the store into the shown ones.
class ProductGrid : public QWidget {
    Q_OBJECT
public:
    ProductGrid(HomeView& view, bool inventoryMode, QWidget* parent = nullptr);

    void refresh(const std::function<bool(const ShopItem&)>& keep);
    QList<ProductCard*> shownCards() const;

private:
    QList<ProductCard*> cards_;
    QGridLayout* grid_;
    QList<bool> laidOut_;
};
