/*
 * Keeps the breed table as one static list of rows, each pairing a breed with its life expectancy
 * in years. all copies the breeds out once, and find searches them linearly by id. A breed's
 * lifespan in days is its years scaled so that the reference years map to the reference days.
 */
#include "model/Breed.h"

#include <cmath>

namespace {
struct Row {
    Breed breed;
    double years;
};

const QList<Row>& rows() {
    static const QList<Row> table = {
        {{"golden", "Golden Retriever", "Dog", "A sunny, affectionate best friend", 0}, 13.2},
        {{"labrador", "Labrador", "Dog", "Playful, loyal, and fond of snacks", 1}, 13.1},
        {{"beagle", "Beagle", "Dog", "A curious little explorer", 2}, 12.5},
        {{"corgi", "Corgi", "Dog", "Small paws, a big personality", 3}, 13.2},
        {{"shihtzu", "Shih Tzu", "Dog", "A gentle, cuddly homebody", 4}, 12.8},
        {{"persian", "Persian", "Cat", "Soft, serene, and a little sleepy", 5}, 14.1},
        {{"british", "British Shorthair", "Cat", "An independent, gentle companion", 6}, 11.8},
        {{"siamese", "Siamese", "Cat", "Social, expressive, and curious", 7}, 14.2},
        {{"mainecoon", "Maine Coon", "Cat", "A playful explorer with a soft heart", 8}, 11.0},
        {{"tabby", "Gray Tabby", "Cat", "A curious, gentle little friend", 6}, 11.8},
        {{"ragdoll", "Ragdoll", "Cat", "Easygoing and always up for a cuddle", 9}, 10.1},
    };
    // Two rows share atlas index 6, so the ten-cell sheet serves eleven breeds.
    return table;
}
} // namespace

const QList<Breed>& Breed::all() {
    static const QList<Breed> breeds = [] {
        QList<Breed> list;
        for (const Row& row : rows()) {
            list.append(row.breed);
        }
        return list;
    }();
    return breeds;
}

const Breed* Breed::find(const QString& id) {
    for (const Breed& breed : all()) {
        if (breed.id == id) {
            // The pointer stays valid for the program's run because it points into a
            // function-local static list that is never changed.
            return &breed;
        }
    }
    return nullptr;
}

const Breed& Breed::golden() {
    return all().front();
}

const Breed& Breed::tabby() {
    // The table has a tabby row, so find returns a non-null pointer here.
    return *find(QStringLiteral("tabby"));
}

double Breed::lifeExpectancyYears() const {
    for (const Row& row : rows()) {
        if (row.breed.id == id) {
            return row.years;
        }
    }
    // A breed whose id is not in the table, such as a default-constructed one, gets 12.5 years.
    return 12.5;
}

double Breed::lifespanDays() const {
    // Multiply first, then divide; std::round rounds halves away from zero.
    return std::round(lifeExpectancyYears() * referenceLifeDays / referenceLifeYears);
}

QString Breed::lifespanText() const {
    return QStringLiteral("About %1 days together").arg(static_cast<qint64>(lifespanDays()));
}

size_t qHash(const Breed& breed, size_t seed) {
    return qHashMulti(seed, breed.id, breed.name, breed.species, breed.personality,
                      breed.atlasIndex);
}
