#pragma once

#include "model/ShopCategory.h"

#include <QList>
#include <QString>

// One article of the fixed shop catalogue.
struct ShopItem {
    QString id;
    QString name;
    QString subtitle;
    ShopCategory category = ShopCategory::food;
    qint64 price = 0;    // coins per purchase
    qint64 quantity = 0; // units one purchase adds
    int artIndex = 0;    // picture number in ShopArtwork::pictures()
    QString icon;        // symbol shown where the picture is missing

    // The eight items, built once, in shop order.
    static const QList<ShopItem>& catalog();
    // The item with exactly this id, or nullptr.
    static const ShopItem* item(const QString& id);

    bool isFood() const { return category == ShopCategory::food; }
};
