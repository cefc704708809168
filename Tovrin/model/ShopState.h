#pragma once

#include "model/Instant.h"

#include <QMap>
#include <QString>

#include <optional>

// The household's purse, pantry and equipped belongings. A default-constructed
// value is the starting shop of a new household.
struct ShopState {
    qint64 coins = 300;
    // Units held per item id; an id without an entry holds 0.
    QMap<QString, qint64> inventory = {
        {QStringLiteral("kibble"), 5},
        {QStringLiteral("treats"), 1},
        {QStringLiteral("cloud-ball"), 1},
    };
    QString selectedToy = QStringLiteral("cloud-ball");
    std::optional<QString> selectedBed;
    std::optional<Instant> lastDailyGift;

    bool operator==(const ShopState&) const = default;
};
