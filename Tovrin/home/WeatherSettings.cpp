/*
 * Fills WeatherSettings from build-time strings given as macros, reading each as UTF-8.
 */
#include "home/WeatherSettings.h"

#include "WeatherBuildSettings.h"

#include <limits>

namespace {
double coordinate(const char* text) {
    bool ok = false;
    const double value = QString::fromUtf8(text).trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

WeatherSettings WeatherSettings::fromBuild() {
    WeatherSettings settings;
    settings.baseUrl = QString::fromUtf8(FENNOW_WEATHER_BASE_URL);
    settings.latitude = coordinate(FENNOW_WEATHER_LATITUDE);
    settings.longitude = coordinate(FENNOW_WEATHER_LONGITUDE);
    settings.timeZone = QString::fromUtf8(FENNOW_WEATHER_ZONE);
    settings.placeName = QString::fromUtf8(FENNOW_WEATHER_PLACE);
    return settings;
}
