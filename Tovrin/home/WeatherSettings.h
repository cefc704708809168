#pragma once

#include <QString>

// Where the weather card looks: the forecast service's base URL (HTTPS; plain
// HTTP only to a loopback host, which tests use), the place's coordinates and
// IANA time zone, and the place name shown on the card. The defaults are the
// build settings FENNOW_WEATHER_* (see Tovrin/home/CMakeLists.txt).
struct WeatherSettings {
    QString baseUrl;
    double latitude = 0;
    double longitude = 0;
    QString timeZone;
    QString placeName;

    // The values the program was built with. A coordinate that is not a
    // number stays NaN, which forms no request.
    static WeatherSettings fromBuild();
};
