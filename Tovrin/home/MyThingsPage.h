#pragma once

#include <QList>
#include <QWidget>

class HomeView;
class PetStore;
class ProductCard;
class ProductGrid;
struct ShopItem;

// The My things page: every catalogue item with stock (every item in
// development mode) as inventory-mode cards, and the way to the Shop.
class MyThingsPage : public QWidget {
    Q_OBJECT
public:
    explicit MyThingsPage(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    static bool shows(const PetStore& store, const ShopItem& item);
    QList<ProductCard*> shownCards() const;

private:
    HomeView& view_;
    ProductGrid* grid_;
};
