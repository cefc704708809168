/*
 * Derives a companion's age, life stage and growth scale from the time since adoption, measured
 * against its breed's compressed lifespan.
 */
#include "model/Companion.h"

#include <algorithm>
#include <cmath>

const Breed& Companion::breed() const {
    const Breed* found = Breed::find(breedID);
    return found ? *found : Breed::golden();
}

double Companion::ageDays(Instant at) const {
    const double lifespan = breed().lifespanDays();
    const double days = (at - adoptedAt) / 86400.0;
    if (!(days >= 0)) { // negative or not a number
        return 0;
    }
    return std::min(days, lifespan);
}

QString Companion::stageName(Instant at) const {
    const Breed& own = breed();
    // Age is rescaled to the 730-day reference before it is compared with the fixed 60, 180 and
    // 540 day thresholds.
    const double x = ageDays(at) / own.lifespanDays() * Breed::referenceLifeDays;
    if (x <= 60) {
        return own.species == QLatin1String("Dog") ? QStringLiteral("Puppy")
                                                   : QStringLiteral("Kitten");
    }
    if (x <= 180) {
        return QStringLiteral("Young");
    }
    if (x <= 540) {
        return QStringLiteral("Adult");
    }
    return QStringLiteral("Senior");
}

double Companion::growthScale(Instant at) const {
    // For a golden retriever, 679 * 180 / 730 = 167.4 days, after which the scale stays at 1.0.
    const double youngEnds = breed().lifespanDays() * 180.0 / Breed::referenceLifeDays;
    return 0.72 + 0.28 * std::min(ageDays(at) / youngEnds, 1.0);
}
