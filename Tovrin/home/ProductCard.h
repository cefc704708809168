#pragma once

#include "model/ShopItem.h"

#include <QWidget>

class CapsuleTag;
class HomeView;
class PawButton;
class PetStore;
class ProductPicture;
class QLabel;

// One catalogue item as a card. In shop mode (the Shop page) it shows the
// price and a buy button; in inventory mode (My things) a tag with the stock,
// a use button and the favourite mark. refresh() reads the store again.
class ProductCard : public QWidget {
    Q_OBJECT
public:
    ProductCard(HomeView& view, const ShopItem& item, bool inventoryMode,
                QWidget* parent = nullptr);

    const ShopItem& item() const { return item_; }
    bool inventoryMode() const { return inventoryMode_; }
    void refresh();
    ProductPicture* picture() const { return picture_; }
    // The picture area (the category's tint), in the card's coordinates.
    QRect pictureAreaRect() const;

    // --- shop mode
    static QString buyButtonTitle(const PetStore& store, const ShopItem& item);
    static bool canBuy(const PetStore& store, const ShopItem& item);
    // "5 meals", "1 meal" for food, "Keep forever" for the rest.
    static QString priceNote(const ShopItem& item);
    // --- inventory mode
    static QString useButtonTitle(const ShopItem& item);
    static bool canUse(const PetStore& store, const ShopItem& item);
    // The stock in meals for food, "YOURS" for the rest.
    static QString tagText(const PetStore& store, const ShopItem& item);
    static bool isFavorite(const PetStore& store, const ShopItem& item);
    // The tint of a category's picture area (before its opacity 0.45).
    static QColor categoryTint(ShopCategory category, const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePicture();

    HomeView& view_;
    ShopItem item_;
    bool inventoryMode_;
    QWidget* area_ = nullptr;
    ProductPicture* picture_ = nullptr;
    QWidget* corner_ = nullptr;
    PawButton* button_ = nullptr;
    CapsuleTag* tag_ = nullptr;
    QWidget* favorite_ = nullptr;
    QLabel* favoriteBlank_ = nullptr;
};
