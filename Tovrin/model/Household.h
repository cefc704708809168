#pragma once

#include "model/Companion.h"
#include "model/PetMemory.h"
#include "model/ShopState.h"

#include <QList>

#include <optional>

// The saved root. A default-constructed value is the empty household.
struct Household {
    std::optional<Companion> active;
    // Former companions, newest first.
    QList<PetMemory> memories;
    // Legacy marker of a special meal; kept unchanged once read.
    std::optional<qint64> usedSpecialSlot;
    // Start of the three-day special-meal period.
    std::optional<Instant> lastSpecialMealAt;
    std::optional<ShopState> shop;
    // Whether the pet was napping.
    std::optional<bool> resting;

    bool operator==(const Household&) const = default;
};
