/*
 * Maps each of the four shop sections to its display title and back. fromRawValue() searches
 * allCases() comparing titles, so a title matching none gives nothing.
 */
#include "model/ShopCategory.h"

QString ShopCategory::rawValue() const {
    switch (value_) {
    case food:
        return QStringLiteral("Food");
    case indoor:
        return QStringLiteral("Indoor toys");
    case outdoor:
        return QStringLiteral("Outdoor toys");
    case beds:
        return QStringLiteral("Beds");
    }
    // Reached only for a value outside the four enumerators, which gives an empty title.
    return {};
}

std::optional<ShopCategory> ShopCategory::fromRawValue(const QString& title) {
    for (ShopCategory category : allCases()) {
        if (category.rawValue() == title) {
            return category;
        }
    }
    return std::nullopt;
}

const QList<ShopCategory>& ShopCategory::allCases() {
    static const QList<ShopCategory> cases = {food, indoor, outdoor, beds};
    return cases;
}
