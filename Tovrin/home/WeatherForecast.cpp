/*
 * Holds the weather card's pure functions. They build the forecast request URL from settings and
 * strictly decode the response's current object. They round and format the temperature, and map
 * the weather code and day flag to a symbol, title and tint. WeatherFetch applies decode to a 200
 * body. temperatureText, presentation and tint each accept no reading. Captions are translated in
 * the HomeWeatherCard context.
 */
#include "home/WeatherForecast.h"

#include "scene/SceneColor.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("HomeWeatherCard", text);
}

// Shortest text that reads back as the same double, always with a dot.
QString number(double value) {
    // For example 47.3769 stays 47.3769 and 8 becomes 8, not 8.000000.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// A JSON number that is a whole number a 64-bit integer can hold.
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    // A string such as "3" is rejected here; the JSON value itself must be a number.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double d = value.toDouble();
    // 2^63 is exactly representable; every double below it in magnitude that
    // is whole converts without loss.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 ||
        d >= 9223372036854775808.0) {
        return std::nullopt;
    }
    // For example 3.0 gives 3, while 3.5, NaN or 1e19 were turned away above.
    return static_cast<qint64>(d);
}

bool inRange(qint64 code, qint64 low, qint64 high) {
    // Both ends are inclusive: inRange(code, 51, 57) accepts 51 and 57.
    return code >= low && code <= high;
}

} // namespace

bool WeatherForecast::isLoopbackHost(const QString& host) {
    // Only the exact name localhost, in any letter case, counts by name; anything else must parse
    // as an address.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

std::optional<QUrl> WeatherForecast::requestUrl(const WeatherSettings& settings) {
    // Surrounding spaces are trimmed, and strict parsing makes a base with malformed percent
    // escapes invalid.
    const QUrl base(settings.baseUrl.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty() || base.hasQuery() ||
        base.hasFragment()) {
        return std::nullopt;
    }
    const QString scheme = base.scheme().toLower();
    // The scheme is compared in lower case, so HTTPS also counts.
    const bool secure = scheme == QLatin1String("https");
    const bool loopbackTest = scheme == QLatin1String("http") && isLoopbackHost(base.host());
    if (!secure && !loopbackTest) {
        return std::nullopt;
    }
    // Written as negated comparisons so that NaN coordinates, which fail every comparison, are
    // rejected too.
    if (!(std::abs(settings.latitude) <= 90) || !(std::abs(settings.longitude) <= 180) ||
        settings.timeZone.trimmed().isEmpty()) {
        return std::nullopt;
    }
    QString path = base.path(QUrl::FullyEncoded);
    // Trailing slashes are removed so a base path of /api/ yields /api/v1/forecast, not
    // /api//v1/forecast.
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    QUrl url = base;
    url.setPath(path + QStringLiteral("/v1/forecast"), QUrl::StrictMode);
    const QString query = QStringLiteral("latitude=") + number(settings.latitude) +
                          QStringLiteral("&longitude=") + number(settings.longitude) +
                          QStringLiteral("&current=temperature_2m,weather_code,is_day&timezone=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(settings.timeZone.trimmed()));
    // The time zone is percent-encoded, so Europe/Zurich becomes Europe%2FZurich in the query.
    url.setQuery(query, QUrl::StrictMode);
    // A last validity check covers any other part of the combined URL that strict mode rejects.
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

std::optional<WeatherCurrent> WeatherForecast::decode(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Any parse error, including trailing data after the value, or a top-level array fails.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue currentValue = document.object().value(QLatin1String("current"));
    if (!currentValue.isObject()) {
        return std::nullopt;
    }
    const QJsonObject current = currentValue.toObject();
    const QJsonValue temperature = current.value(QLatin1String("temperature_2m"));
    const std::optional<qint64> code = wholeNumber(current.value(QLatin1String("weather_code")));
    const std::optional<qint64> isDay = wholeNumber(current.value(QLatin1String("is_day")));
    // The temperature is also checked with roundedTemperature, so temperatureText can format any
    // reading that decode returns.
    if (!temperature.isDouble() || !code || !isDay || !roundedTemperature(temperature.toDouble())) {
        return std::nullopt;
    }
    return WeatherCurrent{temperature.toDouble(), *code, *isDay};
}

std::optional<qint64> WeatherForecast::roundedTemperature(double celsius) {
    const double rounded = std::round(celsius); // halves away from zero
    // For example 23.5 rounds to 24 and -0.5 to -1; infinities and magnitudes of 2^63 or more give
    // none.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 ||
        rounded >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return static_cast<qint64>(rounded); // -0.0 becomes 0
}

QString WeatherForecast::temperatureText(const std::optional<WeatherCurrent>& current) {
    if (!current) {
        return QStringLiteral("—");
    }
    const std::optional<qint64> degrees = roundedTemperature(current->temperature);
    if (!degrees) {
        return QStringLiteral("—"); // decode() never lets such a reading through
    }
    return QString::number(*degrees) + QStringLiteral("°C");
}

WeatherForecast::Presentation
WeatherForecast::presentation(const std::optional<WeatherCurrent>& current, bool failed) {
    if (!current) {
        // Without a reading, the failed flag picks the caption: false means still loading, true
        // means unavailable.
        return {QStringLiteral("cloud"),
                failed ? tr("Weather unavailable") : tr("Loading weather…")};
    }
    const qint64 code = current->weatherCode;
    const bool day = current->isDaytime();
    // Only codes 0 to 2 vary with day or night; every other code ignores isDay.
    if (code == 0) {
        return {day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill"),
                tr("Clear sky")};
    }
    if (code == 1 || code == 2) {
        return {day ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill"),
                tr("Partly cloudy")};
    }
    if (code == 3) {
        return {QStringLiteral("cloud.fill"), tr("Overcast")};
    }
    if (code == 45 || code == 48) {
        return {QStringLiteral("cloud.fog.fill"), tr("Foggy")};
    }
    if (inRange(code, 51, 57)) {
        return {QStringLiteral("cloud.drizzle.fill"), tr("Drizzle")};
    }
    if (code == 61 || code == 63 || code == 80 || code == 81) {
        return {QStringLiteral("cloud.rain.fill"), tr("Rain")};
    }
    if (code == 65 || code == 82) {
        return {QStringLiteral("cloud.heavyrain.fill"), tr("Heavy rain")};
    }
    if (code == 66 || code == 67) {
        return {QStringLiteral("cloud.sleet.fill"), tr("Freezing rain")};
    }
    if (inRange(code, 71, 77) || code == 85 || code == 86) {
        return {QStringLiteral("cloud.snow.fill"), tr("Snow")};
    }
    if (inRange(code, 95, 99)) {
        return {QStringLiteral("cloud.bolt.rain.fill"), tr("Thunderstorms")};
    }
    // Any code not matched above, such as 4 or 100, gets a plain cloud and a generic caption.
    return {QStringLiteral("cloud.fill"), tr("Current conditions")};
}

QColor WeatherForecast::tint(const std::optional<WeatherCurrent>& current) {
    if (!current) {
        return SceneColor::systemGray();
    }
    const qint64 code = current->weatherCode;
    const bool day = current->isDaytime();
    if (code == 0) {
        return day ? SceneColor::systemOrange() : SceneColor::systemIndigo();
    }
    if (code == 1 || code == 2) {
        return day ? SceneColor::systemYellow() : SceneColor::systemIndigo();
    }
    if (inRange(code, 71, 77) || code == 85 || code == 86) {
        return SceneColor::systemCyan();
    }
    if (inRange(code, 95, 99)) {
        return SceneColor::systemPurple();
    }
    // Drizzle, rain and freezing rain share blue here, although presentation gives them separate
    // symbols; fog (45, 48) and overcast fall through to gray.
    if (inRange(code, 51, 67) || inRange(code, 80, 82)) {
        return SceneColor::systemBlue();
    }
    return SceneColor::systemGray();
}
