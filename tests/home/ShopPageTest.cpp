// The Shop and My things pages: buy titles and enabling, chips, purchases,
// owned items, use buttons and favourites.
#include "HomeFixture.h"

#include "home/CapsuleTag.h"
#include "home/CategoryChip.h"
#include "home/MyThingsPage.h"
#include "home/PawButton.h"
#include "home/ProductCard.h"
#include "home/ProductPicture.h"
#include "home/ShopPage.h"

#include <gtest/gtest.h>

namespace {

// The adoption time used for every default household in these tests.
const Instant adopted = utcInstant("2027-01-01T10:00:00");

// Shows the view on construction. `shop()` and `things()` switch page, let it settle, and return
// the page widget. They return nullptr if the widget is not of that type.
struct ShopFixture : HomeFixture {
    // `development` is forwarded unchanged; tests pass `true` to get development mode.
    explicit ShopFixture(Household household = householdWithPet(adopted),
                         std::optional<bool> development = {})
        : HomeFixture(std::move(household), development) {
        view->show();
    }
    ShopPage* shop() {
        view->showPage(HomePage::shop);
        settle();
        return qobject_cast<ShopPage*>(view->pageContent(HomePage::shop));
    }
    MyThingsPage* things() {
        view->showPage(HomePage::inventory);
        settle();
        return qobject_cast<MyThingsPage*>(view->pageContent(HomePage::inventory));
    }
    // Buttons are found by object name, `buy-<id>` and `use-<id>`.
    PawButton* buy(const QString& id) { return find<PawButton>("buy-" + id); }
    PawButton* use(const QString& id) { return find<PawButton>("use-" + id); }
    // Keeps card order, so list comparisons also check the order cards are shown in.
    static QStringList ids(const QList<ProductCard*>& cards) {
        QStringList ids;
        for (ProductCard* card : cards) {
            ids << card->item().id;
        }
        return ids;
    }
};

struct Expected {
    const char* id;
    const char* title;
    bool enabled;
};

// Checks each row's title and enabled state. A soft style must go with a disabled button and a
// filled style with one that can be bought. A failed fatal assertion here only leaves this helper.
void expectButtons(ShopFixture& f, std::initializer_list<Expected> rows) {
    for (const Expected& row : rows) {
        PawButton* button = f.buy(QString::fromLatin1(row.id));
        ASSERT_NE(button, nullptr) << row.id;
        EXPECT_EQ(button->text(), QString::fromUtf8(row.title)) << row.id;
        EXPECT_EQ(button->isEnabled(), row.enabled) << row.id;
        // An item that can be bought shows the filled style.
        EXPECT_EQ(button->soft(), !row.enabled) << row.id;
    }
}

// In the default household the treats are already in the pantry and the cloud ball is owned, so
// only those two are disabled. Consumables show meal counts; a bed shows "Keep forever".
TEST(ShopPageTest, TheDefaultShopState) {
    ShopFixture f;
    f.shop();
    expectButtons(f, {{"kibble", "Buy · 20 coins", true},
                      {"treats", "In your pantry", false},
                      {"cloud-ball", "Already yours", false},
                      {"mouse", "Buy · 55 coins", true},
                      {"trail-ball", "Buy · 60 coins", true},
                      {"disc", "Buy · 75 coins", true},
                      {"nest", "Buy · 85 coins", true},
                      {"cloud-bed", "Buy · 125 coins", true}});
    EXPECT_EQ(f.find<QWidget>("product-kibble")->findChild<QLabel*>("priceNote")->text(),
              "5 meals");
    EXPECT_EQ(f.find<QWidget>("product-treats")->findChild<QLabel*>("priceNote")->text(), "1 meal");
    EXPECT_EQ(f.find<QWidget>("product-nest")->findChild<QLabel*>("priceNote")->text(),
              "Keep forever");
}

// With 30 coins, kibble at 20 can be bought but the 55-coin mouse and the cloud ball cannot. The
// treats wait out their return day because the last special meal was an hour ago.
TEST(ShopPageTest, FewCoinsAndRecentTreats) {
    Household household = householdWithPet(adopted);
    household.shop->coins = 30;
    household.shop->inventory.remove("treats");
    household.shop->inventory.remove("cloud-ball");
    // The last special meal was today: the treats come back three days on.
    household.lastSpecialMealAt = HomeFixture().clockNow - 3600;
    ShopFixture f(household);
    f.shop();
    expectButtons(f, {{"kibble", "Buy · 20 coins", true},
                      {"mouse", "Need more coins", false},
                      {"treats", "Back Jan 8", false},
                      {"cloud-ball", "Need more coins", false}});
}

// Title precedence: being owned, or in the pantry, wins over not having enough coins.
TEST(ShopPageTest, ATitleTableOwnedBeforeCoins) {
    // An owned toy that costs more than the coins reads "Already yours".
    Household household = householdWithPet(adopted);
    household.shop->coins = 5;
    ShopFixture f(household);
    f.shop();
    expectButtons(f, {{"cloud-ball", "Already yours", false},
                      {"kibble", "Need more coins", false},
                      {"treats", "In your pantry", false}});
}

// Each chip shows only its category in catalogue order, and only the clicked chip is selected.
TEST(ShopPageTest, ChipsFilterTheGrid) {
    ShopFixture f;
    ShopPage* shop = f.shop();
    const QStringList all{"kibble",     "treats", "cloud-ball", "mouse",
                          "trail-ball", "disc",   "nest",       "cloud-bed"};
    EXPECT_EQ(ShopPage::chipTitles(),
              (QStringList{"All", "Food", "Indoor toys", "Outdoor toys", "Beds"}));
    struct Row {
        const char* chip;
        QStringList ids;
    };
    const Row rows[] = {{"Beds", {"nest", "cloud-bed"}},
                        {"Food", {"kibble", "treats"}},
                        {"Outdoor toys", {"trail-ball", "disc"}},
                        {"All", all}};
    for (const Row& row : rows) {
        ASSERT_TRUE(f.click(QStringLiteral("chip-") + row.chip));
        EXPECT_EQ(f.view->shopFilter(), row.chip);
        EXPECT_EQ(ShopFixture::ids(shop->shownCards()), row.ids) << row.chip;
        for (CategoryChip* chip : f.view->findChildren<CategoryChip*>()) {
            EXPECT_EQ(chip->isSelected(), chip->text() == row.chip);
        }
    }
    // The filter survives leaving the page; the shop link resets it.
    ASSERT_TRUE(f.click("chip-Beds"));
    f.view->showPage(HomePage::kitchen);
    f.shop();
    EXPECT_EQ(f.view->shopFilter(), "Beds");
    f.things();
    ASSERT_TRUE(f.click("findInShopButton"));
    EXPECT_EQ(f.view->page(), HomePage(HomePage::shop));
    EXPECT_EQ(f.view->shopFilter(), "All");
    EXPECT_EQ(ShopFixture::ids(shop->shownCards()), all);
}

// Buying kibble with exactly 20 coins leaves 0, and the pantry goes from 5 to 10 meals. The button
// then reads "Need more coins".
TEST(ShopPageTest, BuyingKibbleWithTheLastCoins) {
    Household household = householdWithPet(adopted);
    household.shop->coins = 20;
    ShopFixture f(household);
    f.shop();
    ASSERT_TRUE(f.click("buy-kibble"));
    EXPECT_EQ(f.store->coins(), 0);
    EXPECT_EQ(f.store->pantryCount("kibble"), 10);
    EXPECT_EQ(f.store->message(), "Everyday bites is now in your things.");
    expectButtons(f, {{"kibble", "Need more coins", false}});
    // A bought toy is yours.
    household.shop->coins = 100;
    ShopFixture g(household);
    g.shop();
    ASSERT_TRUE(g.click("buy-mouse"));
    expectButtons(g, {{"mouse", "Already yours", false}});
}

// In development mode every catalogue item can be had for free. Getting the owned cloud ball
// raises its count from 1 to 2 and leaves the coins at 300.
TEST(ShopPageTest, DevelopmentModeGetsEverythingForTesting) {
    ShopFixture f(householdWithPet(adopted), true);
    f.shop();
    for (const ShopItem& item : ShopItem::catalog()) {
        expectButtons(f, {{qPrintable(item.id), "Get for testing", true}});
    }
    ASSERT_TRUE(f.click("buy-cloud-ball"));
    EXPECT_EQ(f.store->pantryCount("cloud-ball"), 2);
    EXPECT_EQ(f.store->coins(), 300);
}

// On both pages the nest picture is wider than its frame. Columns 4 pixels outside the picture
// area must hold saturated colour on both sides.
TEST(ShopPageTest, PicturesSpillPastTheirAreaUncutOnBothPages) {
    Household household = householdWithPet(adopted);
    household.shop->inventory.insert(QStringLiteral("nest"), 1);
    ShopFixture f(household);
    for (const bool inventory : {false, true}) {
        if (inventory) {
            f.things();
        } else {
            f.shop();
        }
        auto* card = f.find<ProductCard>(inventory ? "thing-nest" : "product-nest");
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->picture()->hasPicture());
        const QImage drawn = card->grab().toImage();
        // The area in card coordinates is the picture parent's origin mapped into the card, plus
        // the area's own offset.
        const QRect area(card->picture()->parentWidget()->mapTo(card, QPoint(0, 0)) +
                             card->pictureAreaRect().topLeft(),
                         card->pictureAreaRect().size());
        // The nest is wider than its frame at 1.15: beside the area, over the
        // card, its colours show on both sides.
        for (const int x : {area.left() - 4, area.right() + 4}) {
            int coloured = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                coloured += QColor(drawn.pixel(x, y)).hsvSaturation() > 60;
            }
            EXPECT_GT(coloured, 0) << (inventory ? "My things" : "Shop") << " at x " << x;
        }
        if (inventory) {
            // The tag stays above the picture.
            auto* tag = card->findChild<QWidget*>("tag");
            // Among siblings, a later child paints on top, so the tag's holder must come after the
            // picture.
            const QObjectList& layers = card->picture()->parentWidget()->children();
            EXPECT_GT(layers.indexOf(tag->parentWidget()), layers.indexOf(card->picture()));
        }
    }
}

// By default only kibble, treats and the cloud ball are owned. Consumables are tagged with meals,
// toys with YOURS, and only the cloud ball is marked as a favourite.
TEST(MyThingsPageTest, OwnedItemsWithTheirTagsAndFavourites) {
    ShopFixture f;
    MyThingsPage* things = f.things();
    EXPECT_EQ(ShopFixture::ids(things->shownCards()),
              (QStringList{"kibble", "treats", "cloud-ball"}));
    const auto tag = [&f](const QString& id) {
        return f.find("thing-" + id)->findChild<CapsuleTag*>("tag")->text();
    };
    const auto favorite = [&f](const QString& id) {
        return !f.find("thing-" + id)->findChild<QWidget*>("favorite")->isHidden();
    };
    EXPECT_EQ(tag("kibble"), "5 meals");
    EXPECT_EQ(tag("treats"), "1 meal");
    EXPECT_EQ(tag("cloud-ball"), "YOURS");
    EXPECT_TRUE(favorite("cloud-ball"));
    EXPECT_FALSE(favorite("kibble"));
    EXPECT_EQ(f.use("kibble")->text(), "Serve a meal");
    EXPECT_EQ(f.use("cloud-ball")->text(), "Play with this");
    for (const char* id : {"kibble", "treats", "cloud-ball"}) {
        EXPECT_TRUE(f.use(id)->isEnabled()) << id;
        EXPECT_FALSE(f.use(id)->soft());
    }
}

// With one kibble left, serving it removes the kibble card. The care visit it starts disables
// every use button until `finishCare` runs and the view settles.
TEST(MyThingsPageTest, TheLastMealLeavesAndAVisitBlocksUse) {
    Household household = householdWithPet(adopted);
    household.shop->inventory["kibble"] = 1;
    household.active->satiety = 20;
    ShopFixture f(household);
    MyThingsPage* things = f.things();
    EXPECT_EQ(f.find("thing-kibble")->findChild<CapsuleTag*>("tag")->text(), "1 meal");
    ASSERT_TRUE(f.click("use-kibble"));
    EXPECT_TRUE(f.store->message().startsWith("Dinner is served, Cookie"));
    EXPECT_EQ(ShopFixture::ids(things->shownCards()), (QStringList{"treats", "cloud-ball"}));
    // The meal's care visit blocks every use until it is finished.
    EXPECT_TRUE(f.store->careInProgress());
    for (ProductCard* card : things->shownCards()) {
        EXPECT_FALSE(f.use(card->item().id)->isEnabled()) << card->item().id.toStdString();
    }
    f.store->finishCare();
    f.settle();
    EXPECT_TRUE(f.use("cloud-ball")->isEnabled());
}

// Using a bed selects it and puts the pet to sleep. Playing with a toy marks that toy as well, so
// both favourites show while the untouched cloud ball does not.
TEST(MyThingsPageTest, BedsAndToysAreMarkedIndependently) {
    Household household = householdWithPet(adopted);
    household.shop->inventory["nest"] = 1;
    household.shop->inventory["disc"] = 1;
    ShopFixture f(household);
    f.things();
    ASSERT_TRUE(f.click("use-nest"));
    EXPECT_EQ(f.store->selectedBed(), "nest");
    EXPECT_TRUE(f.store->isSleeping());
    ASSERT_TRUE(f.click("use-disc"));
    EXPECT_EQ(f.store->message(), "Let’s play with Meadow flyer!");
    const auto favorite = [&f](const QString& id) {
        return !f.find("thing-" + id)->findChild<QWidget*>("favorite")->isHidden();
    };
    EXPECT_TRUE(favorite("nest"));
    EXPECT_TRUE(favorite("disc"));
    EXPECT_FALSE(favorite("cloud-ball"));
}

// Without a pet, the three default owned items are still listed, but none can be used.
TEST(MyThingsPageTest, WithoutACompanionNothingCanBeUsed) {
    Household household;
    household.shop = ShopState();
    ShopFixture f(household);
    MyThingsPage* things = f.things();
    EXPECT_EQ(things->shownCards().size(), 3);
    for (ProductCard* card : things->shownCards()) {
        EXPECT_FALSE(f.use(card->item().id)->isEnabled());
    }
}

// Development mode lists all 8 catalogue items even with an empty inventory; kibble then reads "0
// meals".
TEST(MyThingsPageTest, DevelopmentModeListsEverything) {
    Household household = householdWithPet(adopted);
    household.shop->inventory.clear();
    ShopFixture f(household, true);
    MyThingsPage* things = f.things();
    EXPECT_EQ(things->shownCards().size(), 8);
    EXPECT_EQ(f.find("thing-kibble")->findChild<CapsuleTag*>("tag")->text(), "0 meals");
    EXPECT_EQ(f.find("thing-nest")->findChild<CapsuleTag*>("tag")->text(), "YOURS");
}

} // namespace
