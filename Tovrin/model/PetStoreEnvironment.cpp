/*
 * Builds the two ready-made environments, which differ only in their settings store: the default
 * QSettings file or memory.
 */
#include "model/PetStoreEnvironment.h"

#include "model/MemorySettingsStore.h"
#include "model/QSettingsStore.h"

PetStoreEnvironment PetStoreEnvironment::standard() {
    return {std::make_shared<QSettingsStore>(), systemClock(), LocalTimeZone(), QLocale()};
}

PetStoreEnvironment PetStoreEnvironment::inMemory() {
    return {std::make_shared<MemorySettingsStore>(), systemClock(), LocalTimeZone(), QLocale()};
}
