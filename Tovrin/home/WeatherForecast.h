#pragma once

#include "home/WeatherCurrent.h"
#include "home/WeatherSettings.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

// The pure rules of the weather card: the request it sends, how an answer is
// read, and how a reading is shown.
class WeatherForecast {
public:
    WeatherForecast() = delete;

    // The GET target: <base>/v1/forecast?latitude=..&longitude=..&current=
    // temperature_2m,weather_code,is_day&timezone=<zone, URL-encoded>, numbers
    // in their shortest round-trip form with a dot whatever the locale. None
    // when the settings form no acceptable URL: not HTTPS (plain HTTP only to a
    // loopback host), credentials, a query or fragment in the base, coordinates
    // out of range or not numbers, an empty zone.
    static std::optional<QUrl> requestUrl(const WeatherSettings& settings);
    // Whether a host name or address is this machine's loopback.
    static bool isLoopbackHost(const QString& host);

    // The answer's "current" object, read strictly: the body must be one JSON
    // object whose member "current" is an object with a number
    // "temperature_2m" and whole numbers "weather_code" and "is_day"; a
    // missing member, null, another type, a fractional code or a temperature
    // whose rounded value does not fit a 64-bit integer fails. Other members
    // are ignored.
    static std::optional<WeatherCurrent> decode(const QByteArray& body);

    // The temperature rounded to a whole number, halves away from zero; none
    // when that does not fit a 64-bit signed integer.
    static std::optional<qint64> roundedTemperature(double celsius);
    // "24°C", "0°C" for -0.4, or "—" without a reading.
    static QString temperatureText(const std::optional<WeatherCurrent>& current);

    struct Presentation {
        QString symbol; // a symbol name of the symbol table
        QString title;  // translated caption
        bool operator==(const Presentation&) const = default;
    };
    // The condition's symbol and title from the reading and the failed flag.
    static Presentation presentation(const std::optional<WeatherCurrent>& current, bool failed);
    // The condition's tint from the reading alone.
    static QColor tint(const std::optional<WeatherCurrent>& current);
};
