#pragma once

#include <QtGlobal>

// The current conditions of one forecast answer.
struct WeatherCurrent {
    // Air temperature 2 m above ground, degrees Celsius.
    double temperature = 0;
    // WMO weather interpretation code.
    qint64 weatherCode = 0;
    // 1 by day; any other value counts as night.
    qint64 isDay = 0;

    bool isDaytime() const { return isDay == 1; }
    bool operator==(const WeatherCurrent&) const = default;
};
