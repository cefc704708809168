#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One row of the fixed breed table.
struct Breed {
    QString id;
    QString name;
    QString species; // "Dog" or "Cat"
    QString personality;
    int atlasIndex = 0; // cell in the ten-portrait sheet, 0 to 9

    // The longest life expectancy in the table, and the days it is compressed to.
    static constexpr double referenceLifeYears = 14.2;
    static constexpr double referenceLifeDays = 730.0;

    // The eleven rows, built once; the first is the golden retriever.
    static const QList<Breed>& all();
    // The row with this id (exact match), if any.
    static const Breed* find(const QString& id);
    static const Breed& golden();
    static const Breed& tabby();

    double lifeExpectancyYears() const;
    // Compressed lifespan, a whole number held as a double.
    double lifespanDays() const;
    QString lifespanText() const;

    bool operator==(const Breed&) const = default;
};

size_t qHash(const Breed& breed, size_t seed = 0);
