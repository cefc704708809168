#pragma once

#include "model/Clock.h"
#include "model/SettingsStore.h"

#include <QLocale>
#include <QTimeZone>

#include <memory>

// What a PetStore reads from its surroundings: the settings it loads from and
// saves to, the clock, the local time zone (hunger moments, calendar days) and
// the locale that dates in messages are written in.
struct PetStoreEnvironment {
    std::shared_ptr<SettingsStore> settings;
    Clock clock;
    QTimeZone timeZone;
    QLocale locale;

    // The application's: default user settings, wall clock, system zone and locale.
    // QSettings must know the organization and application names first.
    static PetStoreEnvironment standard();
    // Settings kept in memory (never the user's file), wall clock, system
    // zone and locale: for checks and tests of other layers.
    static PetStoreEnvironment inMemory();
};
