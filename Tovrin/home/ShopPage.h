#pragma once

#include <QList>
#include <QWidget>

class CategoryChip;
class HomeView;
class ProductCard;
class ProductGrid;

// The Shop page: header, hero card, category chips, a three-column grid of
// the items the filter keeps (shop-mode product cards) and the note on coins.
class ShopPage : public QWidget {
    Q_OBJECT
public:
    explicit ShopPage(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    // The chip titles: "All" and the four category titles.
    static QStringList chipTitles();
    // Whether the filter keeps an item of this category title.
    static bool keeps(const QString& filter, const QString& categoryTitle);
    // The cards shown, in grid order.
    QList<ProductCard*> shownCards() const;

private:
    HomeView& view_;
    QList<CategoryChip*> chips_;
    ProductGrid* grid_;
};
