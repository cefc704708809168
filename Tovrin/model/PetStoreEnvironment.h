#pragma once

#include "model/Clock.h"
#include "model/LocalTimeZone.h"
#include "model/SettingsStore.h"

#include <QLocale>

#include <memory>

// What a PetStore reads from its surroundings: the settings it loads from and
// saves to, the clock, the local time zone (hunger moments, calendar days),
// read at each use, and the locale that dates in messages are written in.
struct PetStoreEnvironment {
    std::shared_ptr<SettingsStore> settings;
    Clock clock;
    LocalTimeZone timeZone;
    QLocale locale;

    // The application's: default user settings, wall clock, the system's zone
    // as it is at each use, and the locale.
    // QSettings must know the organization and application names first.
    static PetStoreEnvironment standard();
    // Settings kept in memory (never the user's file), wall clock, system
    // zone and locale: for checks and tests of other layers.
    static PetStoreEnvironment inMemory();
};
