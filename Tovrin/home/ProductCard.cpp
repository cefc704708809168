/*
 * One card for a ShopItem, in one of two modes. The shop mode adds a price row and a buy button;
 * the inventory mode adds a use button, a count tag over the picture and a favourite line.
 * refresh() sets button titles, enabled states, the tag and the favourite line from the store
 * through static helpers, which take the store and item as arguments and keep no state.
 * placePicture keeps the picture and tag, which are children of the card, lined up with the
 * picture area, driven by an event filter on that area.
 */
#include "home/ProductCard.h"

#include "home/CapsuleTag.h"
#include "home/CardBackground.h"
#include "home/HomeFont.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/PawButton.h"
#include "home/ProductPicture.h"
#include "model/DateText.h"
#include "model/PetStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The area's fixed height, and the inset between the area's edges and the picture's frame.
constexpr int pictureHeight = 145;
constexpr int picturePadding = 9;
const QColor priceColor = QColor::fromRgbF(0.72f, 0.5f, 0.17f);

// The picture area: the category's tint at 0.45 in a rounded rectangle of
// radius 17, the picture over it with 9 of padding.
class PictureArea : public QWidget {
public:
    // Paints only the tinted rounded background; the picture is a sibling drawn above it.
    PictureArea(ShopCategory category, QWidget* parent = nullptr)
        : QWidget(parent), category_(category) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 17, 17);
        painter.fillPath(
            shape, HomePalette::withOpacity(ProductCard::categoryTint(category_, this), 0.45));
    }

private:
    ShopCategory category_;
};

// Singular only for exactly one: 1 gives "1 meal", while 0 and 2 give "0 meals" and "2 meals".
QString meals(qint64 count) {
    return QString::number(count) + (count == 1 ? QObject::tr(" meal") : QObject::tr(" meals"));
}

// The calendar date of an instant in the environment's current time zone.
QDate localDate(const PetStore& store, Instant instant) {
    return instant.toDateTime().toTimeZone(store.environment().timeZone.current()).date();
}

} // namespace

ProductCard::ProductCard(HomeView& view, const ShopItem& item, bool inventoryMode, QWidget* parent)
    : QWidget(parent), view_(view), item_(item), inventoryMode_(inventoryMode) {
    // The prefix tells the two modes apart, so the same item gets distinct names in the shop and
    // in the inventory.
    setObjectName((inventoryMode ? QStringLiteral("thing-") : QStringLiteral("product-")) +
                  item.id);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardBackground(HomePalette::Color::cardFill);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(12);

    // The picture and the tag are the card's children laid over the area,
    // not the area's: the picture's 1.15 scale spills past the area's edges
    // and is drawn there, and the tag stays above the picture.
    area_ = new PictureArea(item.category);
    area_->setFixedHeight(pictureHeight);
    area_->installEventFilter(this);
    picture_ = new ProductPicture(item, card);
    if (inventoryMode_) {
        corner_ = new QWidget(card);
        auto* cornerLayout = new QHBoxLayout(corner_);
        cornerLayout->setContentsMargins(9, 9, 9, 9);
        cornerLayout->addStretch(1);
        // The tag starts empty; refresh fills in the count.
        tag_ = capsuleTag(QString(), HomeFill(QColor(Qt::white), 0.85));
        tag_->setObjectName(QStringLiteral("tag"));
        // The tag sits on white: its text keeps the light scheme's label colour.
        HomePalette::force(tag_, HomePalette::Scheme::light);
        cornerLayout->addWidget(tag_, 0, Qt::AlignTop);
        // Mouse events go through the corner overlay to the widgets beneath it.
        corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(area_);

    QLabel* eyebrow = HomeText::label(item.category.rawValue().toUpper(),
                                      HomeFont::tracked(HomeFont::system(9, QFont::Bold), 1));
    column->addWidget(eyebrow);
    QLabel* name = HomeText::label(item.name, HomeFont::rounded(17, QFont::Bold));
    name->setObjectName(QStringLiteral("name"));
    column->addWidget(name);
    QLabel* subtitle =
        HomeText::label(item.subtitle, HomeFont::system(11), QPalette::PlaceholderText);
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed height gives every card's subtitle the same height, whatever its line count.
    subtitle->setFixedHeight(32);
    column->addWidget(subtitle);

    if (!inventoryMode_) {
        auto* priceRow = new QHBoxLayout();
        priceRow->setSpacing(4);
        auto* star = new HomeSymbol(QStringLiteral("star.circle.fill"), 13);
        star->setColor(priceColor);
        priceRow->addWidget(star);
        QLabel* price =
            HomeText::label(QString::number(item.price), HomeFont::system(13, QFont::Bold));
        price->setObjectName(QStringLiteral("price"));
        HomeText::setColor(price, priceColor);
        priceRow->addWidget(price);
        priceRow->addStretch(1);
        QLabel* note =
            HomeText::label(priceNote(item), HomeFont::system(10), QPalette::PlaceholderText);
        note->setObjectName(QStringLiteral("priceNote"));
        priceRow->addWidget(note);
        column->addLayout(priceRow);

        // The title starts empty; refresh sets it from the store.
        button_ = new PawButton(QString());
        button_->setObjectName(QStringLiteral("buy-") + item.id);
        connect(button_, &QAbstractButton::clicked, this, [this] { view_.store().buy(item_.id); });
        column->addWidget(button_, 0, Qt::AlignLeft);
    } else {
        button_ = new PawButton(useButtonTitle(item));
        button_->setObjectName(QStringLiteral("use-") + item.id);
        connect(button_, &QAbstractButton::clicked, this,
                [this] { view_.store().useItem(item_.id); });
        column->addWidget(button_, 0, Qt::AlignLeft);

        auto* line = new QWidget();
        line->setFixedHeight(14);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(4);
        favorite_ = new QWidget();
        favorite_->setObjectName(QStringLiteral("favorite"));
        auto* favoriteLayout = new QHBoxLayout(favorite_);
        favoriteLayout->setContentsMargins(0, 0, 0, 0);
        favoriteLayout->setSpacing(4);
        favoriteLayout->addWidget(new HomeSymbol(QStringLiteral("checkmark.circle.fill"), 10));
        favoriteLayout->addWidget(
            HomeText::label(tr("Your current favorite"), HomeFont::system(10)));
        lineLayout->addWidget(favorite_);
        // A one-space label that is shown in place of favorite_ when the item is not the
        // favourite.
        favoriteBlank_ = HomeText::label(QStringLiteral(" "), HomeFont::system(10));
        lineLayout->addWidget(favoriteBlank_);
        lineLayout->addStretch(1);
        column->addWidget(line);
    }
    // Sets the initial texts and states once every widget exists.
    refresh();
}

QRect ProductCard::pictureAreaRect() const {
    return area_->geometry();
}

bool ProductCard::eventFilter(QObject* watched, QEvent* event) {
    // Move, Resize and Show all change or reveal the area's geometry, so each one re-places the
    // picture.
    if (watched == area_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                             event->type() == QEvent::Show)) {
        placePicture();
    }
    return QWidget::eventFilter(watched, event);
}

// For an area at (0, 0, 200, 145) the frame is (9, 9, 182, 127). The picture is grown by its bleed
// and given equal contents margins, so its content still fills the frame. raise keeps the picture,
// and then the tag, above the area.
void ProductCard::placePicture() {
    const QRect area = area_->geometry();
    const QRect frame =
        area.adjusted(picturePadding, picturePadding, -picturePadding, -picturePadding);
    const QMargins bleed = ProductPicture::bleed(frame.size());
    picture_->setGeometry(frame + bleed);
    picture_->setContentsMargins(bleed);
    picture_->raise();
    if (corner_) {
        corner_->setGeometry(area);
        corner_->raise();
    }
}

void ProductCard::refresh() {
    const PetStore& store = view_.store();
    // In the shop, a button that cannot buy is drawn soft and disabled. updateGeometry is needed
    // because a new title changes the button's sizeHint.
    if (!inventoryMode_) {
        const bool enabled = canBuy(store, item_);
        button_->setText(buyButtonTitle(store, item_));
        button_->setSoft(!enabled);
        button_->setEnabled(enabled);
        button_->updateGeometry();
        return;
    }
    tag_->setText(tagText(store, item_));
    button_->setEnabled(canUse(store, item_));
    const bool favorite = isFavorite(store, item_);
    favorite_->setVisible(favorite);
    favoriteBlank_->setVisible(!favorite);
}

// The checks run in priority order: development mode, an already-owned non-food item, treats still
// waiting for the special meal, treats already in the pantry, and too few coins. For treats with
// the meal not ready, the title is "Back " plus the month and day of the next special-meal date.
QString ProductCard::buyButtonTitle(const PetStore& store, const ShopItem& item) {
    if (store.developmentMode()) {
        return tr("Get for testing");
    }
    const qint64 stock = store.pantryCount(item.id);
    if (!item.isFood() && stock >= 1) {
        return tr("Already yours");
    }
    const bool treats = item.id == QStringLiteral("treats");
    if (treats && !store.isSpecialMealReady()) {
        return tr("Back ") + DateText::monthAndDay(localDate(store, store.nextSpecialMealDate()),
                                                   store.environment().locale);
    }
    if (treats && stock > 0) {
        return tr("In your pantry");
    }
    if (store.coins() < item.price) {
        return tr("Need more coins");
    }
    return tr("Buy · ") + QString::number(item.price) + tr(" coins");
}

// Follows the same rules as buyButtonTitle. For example, a price of 20 with 15 coins gives false
// unless development mode is on.
bool ProductCard::canBuy(const PetStore& store, const ShopItem& item) {
    if (store.developmentMode()) {
        return true;
    }
    if (store.coins() < item.price) {
        return false;
    }
    if (!item.isFood() && store.pantryCount(item.id) != 0) {
        return false;
    }
    if (item.id != QStringLiteral("treats")) {
        return true;
    }
    // Treats also need the special meal to be ready and none already in the pantry.
    return store.isSpecialMealReady() && store.pantryCount(item.id) == 0;
}

QString ProductCard::priceNote(const ShopItem& item) {
    return item.isFood() ? meals(item.quantity) : tr("Keep forever");
}

// A category not listed in the switch gives an empty title.
QString ProductCard::useButtonTitle(const ShopItem& item) {
    switch (item.category) {
    case ShopCategory::food:
        return tr("Serve a meal");
    case ShopCategory::beds:
        return tr("Use for nap time");
    case ShopCategory::indoor:
    case ShopCategory::outdoor:
        return tr("Play with this");
    }
    return {};
}

// Nothing can be used without a companion or while interaction is blocked. Treats also wait for
// the special meal.
bool ProductCard::canUse(const PetStore& store, const ShopItem& item) {
    if (!store.companion() || store.isInteractionBlocked()) {
        return false;
    }
    return !(item.id == QStringLiteral("treats") && !store.isSpecialMealReady());
}

QString ProductCard::tagText(const PetStore& store, const ShopItem& item) {
    return item.isFood() ? meals(store.pantryCount(item.id)) : tr("YOURS");
}

// An item is the favourite when it is the selected toy or, if a bed is selected, that bed.
bool ProductCard::isFavorite(const PetStore& store, const ShopItem& item) {
    if (item.id == store.selectedToy()) {
        return true;
    }
    const std::optional<QString> bed = store.selectedBed();
    return bed && item.id == *bed;
}

// The beds tint is already at 0.7 here, and PictureArea scales it again by 0.45 when it paints.
QColor ProductCard::categoryTint(ShopCategory category, const QWidget* widget) {
    switch (category) {
    case ShopCategory::food:
        return HomePalette::color(HomePalette::Color::softFill, widget);
    case ShopCategory::indoor:
        return HomePalette::color(HomePalette::Color::mutedFill, widget);
    case ShopCategory::outdoor:
        return HomePalette::color(HomePalette::Color::panelFill, widget);
    case ShopCategory::beds:
        return HomePalette::withOpacity(HomePalette::color(HomePalette::Color::mutedFill, widget),
                                        0.7);
    }
    return {};
}
