#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Meets one saved household document the way the app would: the codec reads
// it and writes it back, then a persisting store loads it from an in-memory
// settings store (fixed clock, UTC) and runs the care, shop and time
// operations over it. Shared by the fuzzer and the normal test suite.
class HouseholdExercise {
public:
    // What went wrong, or nothing when every rule held.
    static std::optional<QString> run(const QByteArray& document);
};
