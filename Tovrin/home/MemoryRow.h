#pragma once

#include "model/PetMemory.h"

#include <QLocale>
#include <QTimeZone>
#include <QWidget>

struct Breed;
class QLabel;
class RoundedFill;

// One former companion on the Memories page: a live portrait of its breed,
// its name, its breed and how its time with the user ended, tagged "IN YOUR
// MEMORIES". The portrait is made when the row first comes into view.
class MemoryRow : public QWidget {
    Q_OBJECT
public:
    MemoryRow(const PetMemory& memory, const QLocale& locale, const QTimeZone& zone,
              QWidget* parent = nullptr);

    const PetMemory& memory() const { return memory_; }
    // Shows the memory's current fields (the id stays the row's identity).
    void setMemory(const PetMemory& memory);
    // Makes the portrait if it was not made yet.
    void ensurePortrait();
    QWidget* portrait() const { return portrait_; }

    // The breed row the memory is shown with: its own, or the golden retriever's.
    static const Breed& portraitBreed(const PetMemory& memory);
    // The breed's name, or "Companion" for an id the table does not hold.
    static QString breedName(const PetMemory& memory);
    // Whole days of the memory's age, clamped to 0 ... the lifespan of the
    // breed row the page uses.
    static qint64 wholeDays(const PetMemory& memory);
    // "Loved for 679 days · Jan 5, 2026" or "Returned at day 12 · Jan 5, 2026".
    static QString line(const PetMemory& memory, const QLocale& locale, const QTimeZone& zone);

    static constexpr QSize portraitSize{100, 110};

private:
    PetMemory memory_;
    QLocale locale_;
    QTimeZone zone_;
    RoundedFill* portraitSlot_;
    QWidget* portrait_ = nullptr;
    QLabel* name_;
    QLabel* breed_;
    QLabel* line_;
};
