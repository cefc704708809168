#include "model/PetStoreEnvironment.h"

#include "model/QSettingsStore.h"

PetStoreEnvironment PetStoreEnvironment::standard() {
    return {std::make_shared<QSettingsStore>(), systemClock(), QTimeZone::systemTimeZone(),
            QLocale()};
}
