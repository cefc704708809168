/*
 * Pins the fixed shop catalogue, the category titles and the starting shop state. Each catalogue
 * entry is compared field by field with the row at its position, and that position is also its
 * artIndex into the artwork sheet. ShopItem::item must return the address of that same catalogue
 * entry.
 */
#include "model/ShopCategory.h"
#include "model/ShopItem.h"
#include "model/ShopState.h"

#include <gtest/gtest.h>

TEST(ShopCatalogue, EightItemsInShopOrder) {
    struct Row {
        const char* id;
        const char* name;
        ShopCategory::Value category;
        qint64 price;
        qint64 quantity;
        const char* icon;
    };
    const Row rows[] = {
        {"kibble", "Everyday bites", ShopCategory::food, 20, 5,
         "takeoutbag.and.cup.and.straw.fill"},
        {"treats", "Golden-hour treats", ShopCategory::food, 25, 1, "sparkles"},
        {"cloud-ball", "Cloud ball", ShopCategory::indoor, 35, 1, "tennisball.fill"},
        {"mouse", "Pocket mouse", ShopCategory::indoor, 55, 1, "hare.fill"},
        {"trail-ball", "Adventure ball", ShopCategory::outdoor, 60, 1, "soccerball"},
        {"disc", "Meadow flyer", ShopCategory::outdoor, 75, 1, "circle.circle.fill"},
        {"nest", "Peachy nest", ShopCategory::beds, 85, 1, "bed.double.fill"},
        {"cloud-bed", "Dream cloud", ShopCategory::beds, 125, 1, "moon.stars.fill"},
    };
    ASSERT_EQ(ShopItem::catalog().size(), 8);
    for (int i = 0; i < 8; ++i) {
        const ShopItem& item = ShopItem::catalog().at(i);
        EXPECT_EQ(item.id, rows[i].id);
        EXPECT_EQ(item.name, rows[i].name);
        EXPECT_EQ(item.category, rows[i].category);
        EXPECT_EQ(item.price, rows[i].price);
        EXPECT_EQ(item.quantity, rows[i].quantity);
        // The art index equals the position in the catalogue, so reordering the catalogue changes
        // which picture each item shows.
        EXPECT_EQ(item.artIndex, i);
        EXPECT_EQ(item.icon, rows[i].icon);
        // Only the first two items count as food.
        EXPECT_EQ(item.isFood(), i < 2);
        // item returns a pointer into catalog() rather than a copy, so the addresses match.
        EXPECT_EQ(ShopItem::item(rows[i].id), &item);
    }
    EXPECT_EQ(ShopItem::catalog()[1].subtitle, "A special feast. Available every three days.");
    // Ids match case-sensitively, and an empty id finds nothing.
    EXPECT_EQ(ShopItem::item("Kibble"), nullptr);
    EXPECT_EQ(ShopItem::item(""), nullptr);
}

TEST(ShopCatalogue, CategoriesByTitle) {
    const QStringList titles{"Food", "Indoor toys", "Outdoor toys", "Beds"};
    ASSERT_EQ(ShopCategory::allCases().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShopCategory::allCases()[i].rawValue(), titles[i]);
        // fromRawValue undoes rawValue for all four categories.
        EXPECT_EQ(ShopCategory::fromRawValue(titles[i]), ShopCategory::allCases()[i]);
    }
    EXPECT_EQ(ShopCategory::fromRawValue("Indoor toys"), ShopCategory::indoor);
    EXPECT_FALSE(ShopCategory::fromRawValue("indoor"));
    // Titles must match exactly: both case and a trailing space count.
    EXPECT_FALSE(ShopCategory::fromRawValue("Beds "));
}

TEST(ShopCatalogue, StartingShopState) {
    const ShopState shop;
    EXPECT_EQ(shop.coins, 300);
    // The starting inventory holds exactly these three items; other ids are absent rather than
    // stored as zero.
    EXPECT_EQ(shop.inventory,
              (QMap<QString, qint64>{{"kibble", 5}, {"treats", 1}, {"cloud-ball", 1}}));
    EXPECT_EQ(shop.selectedToy, "cloud-ball");
    // At the start no bed is chosen and no gift has been claimed.
    EXPECT_FALSE(shop.selectedBed);
    EXPECT_FALSE(shop.lastDailyGift);
}
