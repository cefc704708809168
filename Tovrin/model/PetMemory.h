#pragma once

#include "model/Instant.h"

#include <QString>
#include <QUuid>

#include <optional>

// A former companion kept in Memories.
struct PetMemory {
    QUuid id;
    QString name;
    QString breedID;
    Instant adoptedAt;
    // End of a natural life (adoption + lifespan), or the moment it was replaced.
    Instant returnedAt;
    double ageDays = 0;
    // true: the life ended naturally; absent: replaced by a new adoption.
    std::optional<bool> completedLife;

    bool operator==(const PetMemory&) const = default;
};
