#pragma once

#include "model/Breed.h"
#include "model/Instant.h"

#include <QString>
#include <QUuid>

#include <optional>

// The active pet. Needs are kept on 0 to 100 by the store's rules, not here.
struct Companion {
    QUuid id = QUuid::createUuid();
    QString breedID;
    QString name;
    Instant adoptedAt;
    std::optional<Instant> lastFoodAt;
    // Start of the minute of the last hunger moment handled.
    std::optional<Instant> lastHungerSlot;
    double satiety = 70;
    double hydration = 75;
    double happiness = 75;
    // The moment up to which the hourly decay has been applied.
    Instant lastCareUpdate;

    // This companion's breed row; the golden retriever when the id is unknown.
    const Breed& breed() const;
    // Days since adoption, 0 to the breed's lifespan.
    double ageDays(Instant at) const;
    // "Puppy"/"Kitten", "Young", "Adult" or "Senior".
    QString stageName(Instant at) const;
    // 0.72 at adoption up to 1.0 at the end of the Young stage.
    double growthScale(Instant at) const;

    bool operator==(const Companion&) const = default;
};
