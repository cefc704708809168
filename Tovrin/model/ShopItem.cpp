/*
 * Holds the fixed shop catalogue in a function-local static built on first call, and looks items
 * up by id with a linear scan. item() returns a pointer into that static list, which stays valid
 * for the rest of the process.
 */
#include "model/ShopItem.h"

const QList<ShopItem>& ShopItem::catalog() {
    // Each entry's fields, in order: id, name, subtitle, category, price, quantity, artIndex and
    // icon. The artIndex values 0 to 7 follow the entries' order, matching the eight sheet cells.
    static const QList<ShopItem> items = {
        {"kibble", "Everyday bites", "Five nourishing meals for little appetites.",
         ShopCategory::food, 20, 5, 0, "takeoutbag.and.cup.and.straw.fill"},
        {"treats", "Golden-hour treats", "A special feast. Available every three days.",
         ShopCategory::food, 25, 1, 1, "sparkles"},
        {"cloud-ball", "Cloud ball", "Soft, bouncy, and made for indoor fun.", ShopCategory::indoor,
         35, 1, 2, "tennisball.fill"},
        {"mouse", "Pocket mouse", "A tiny plush friend to chase and pounce on.",
         ShopCategory::indoor, 55, 1, 3, "hare.fill"},
        {"trail-ball", "Adventure ball", "A bright ball for a bigger little adventure.",
         ShopCategory::outdoor, 60, 1, 4, "soccerball"},
        {"disc", "Meadow flyer", "Spin, chase, fetch. A fresh way to play.", ShopCategory::outdoor,
         75, 1, 5, "circle.circle.fill"},
        {"nest", "Peachy nest", "A soft round bed for perfectly cozy naps.", ShopCategory::beds, 85,
         1, 6, "bed.double.fill"},
        {"cloud-bed", "Dream cloud", "A plush lavender bed for sleepy little paws.",
         ShopCategory::beds, 125, 1, 7, "moon.stars.fill"},
    };
    return items;
}

const ShopItem* ShopItem::item(const QString& id) {
    for (const ShopItem& entry : catalog()) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}
