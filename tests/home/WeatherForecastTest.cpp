#include "home/WeatherForecast.h"

#include "scene/SceneColor.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

WeatherSettings berlin(const QString& base = QStringLiteral("https://api.open-meteo.com")) {
    return WeatherSettings{base, 52.52, 13.41, QStringLiteral("Europe/Berlin"),
                           QStringLiteral("Berlin")};
}

QString target(const QUrl& url) {
    return QString::fromLatin1(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
}

const char* const berlinTarget = "/v1/forecast?latitude=52.52&longitude=13.41"
                                 "&current=temperature_2m,weather_code,is_day"
                                 "&timezone=Europe%2FBerlin";

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name) { QLocale::setDefault(QLocale(QString(name))); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(WeatherForecastTest, RequestTargetIsExactInEveryLocale) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        LocaleGuard guard(locale);
        const std::optional<QUrl> url = WeatherForecast::requestUrl(berlin());
        ASSERT_TRUE(url) << locale;
        EXPECT_EQ(url->scheme(), "https");
        EXPECT_EQ(url->host(), "api.open-meteo.com");
        EXPECT_EQ(target(*url), berlinTarget) << locale;
    }
}

TEST(WeatherForecastTest, NumbersAndZonesAreWrittenForTheService) {
    struct Case {
        double latitude;
        double longitude;
        const char* zone;
        const char* query;
    };
    const Case cases[] = {
        {-33.8688, 151.2093, "Australia/Sydney",
         "latitude=-33.8688&longitude=151.2093&current=temperature_2m,weather_code,is_day"
         "&timezone=Australia%2FSydney"},
        {0, -0.5, "America/Argentina/Buenos_Aires",
         "latitude=0&longitude=-0.5&current=temperature_2m,weather_code,is_day"
         "&timezone=America%2FArgentina%2FBuenos_Aires"},
        {90, 180, "Etc/GMT+5",
         "latitude=90&longitude=180&current=temperature_2m,weather_code,is_day"
         "&timezone=Etc%2FGMT%2B5"},
        {0.1, 1e-5, "UTC",
         "latitude=0.1&longitude=0.00001&current=temperature_2m,weather_code,is_day"
         "&timezone=UTC"},
    };
    for (const Case& c : cases) {
        WeatherSettings settings = berlin();
        settings.latitude = c.latitude;
        settings.longitude = c.longitude;
        settings.timeZone = QString::fromUtf8(c.zone);
        const std::optional<QUrl> url = WeatherForecast::requestUrl(settings);
        ASSERT_TRUE(url) << c.zone;
        EXPECT_EQ(url->query(QUrl::FullyEncoded), c.query);
    }
}

TEST(WeatherForecastTest, OnlyHttpsOrLoopbackHttpFormsARequest) {
    struct Case {
        const char* base;
        bool accepted;
        const char* path;
    };
    const Case cases[] = {
        {"https://api.open-meteo.com", true, "/v1/forecast"},
        {"https://api.open-meteo.com/", true, "/v1/forecast"},
        {"https://example.org/weather/", true, "/weather/v1/forecast"},
        {"HTTPS://api.open-meteo.com", true, "/v1/forecast"},
        {"http://127.0.0.1:8080", true, "/v1/forecast"},
        {"http://[::1]:8080", true, "/v1/forecast"},
        {"http://localhost:9", true, "/v1/forecast"},
        {"http://api.open-meteo.com", false, ""},
        {"http://10.0.0.1", false, ""},
        {"ftp://127.0.0.1", false, ""},
        {"https://user:secret@api.open-meteo.com", false, ""},
        {"https://api.open-meteo.com/?x=1", false, ""},
        {"https://api.open-meteo.com/#top", false, ""},
        {"https://", false, ""},
        {"api.open-meteo.com", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = WeatherForecast::requestUrl(berlin(c.base));
        EXPECT_EQ(url.has_value(), c.accepted) << c.base;
        if (url) {
            EXPECT_EQ(url->path(), c.path) << c.base;
        }
    }
}

TEST(WeatherForecastTest, SettingsOutsideTheWorldFormNoRequest) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double latitude;
        double longitude;
        const char* zone;
    };
    const Case cases[] = {{90.01, 0, "UTC"}, {-91, 0, "UTC"}, {0, 180.5, "UTC"}, {nan, 0, "UTC"},
                          {0, inf, "UTC"},   {0, 0, ""},      {0, 0, "  "}};
    for (const Case& c : cases) {
        WeatherSettings settings = berlin();
        settings.latitude = c.latitude;
        settings.longitude = c.longitude;
        settings.timeZone = QString::fromUtf8(c.zone);
        EXPECT_FALSE(WeatherForecast::requestUrl(settings))
            << c.latitude << " " << c.longitude << " '" << c.zone << "'";
    }
}

TEST(WeatherForecastTest, BuildSettingsFormARequest) {
    const WeatherSettings settings = WeatherSettings::fromBuild();
    EXPECT_FALSE(settings.placeName.isEmpty());
    const std::optional<QUrl> url = WeatherForecast::requestUrl(settings);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
}

TEST(WeatherForecastTest, AnswersAreReadStrictly) {
    struct Case {
        const char* body;
        std::optional<WeatherCurrent> expected;
    };
    const Case cases[] = {
        {R"({"current":{"temperature_2m":24.3,"weather_code":2,"is_day":1}})",
         WeatherCurrent{24.3, 2, 1}},
        // Members in another order, extra members, an integral temperature.
        {R"({"latitude":1,"current":{"is_day":0,"x":[1],"weather_code":95,"temperature_2m":-3}})",
         WeatherCurrent{-3, 95, 0}},
        {R"({"current":{"temperature_2m":1,"weather_code":3.0,"is_day":2}})",
         WeatherCurrent{1, 3, 2}},
        {R"({"current":{"temperature_2m":1e3,"weather_code":-1,"is_day":1}})",
         WeatherCurrent{1000, -1, 1}},
        // Missing, null, another type, fractional codes, the wrong shape.
        {R"({"current":{"weather_code":2,"is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":null,"weather_code":2,"is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":"24","weather_code":2,"is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":"2","is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2.5,"is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2,"is_day":0.5}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2,"is_day":true}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2}})", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":1e300,"is_day":1}})", std::nullopt},
        {R"({"current":{"temperature_2m":1e300,"weather_code":2,"is_day":1}})", std::nullopt},
        {R"({"current":[24,2,1]})", std::nullopt},
        {R"({"current":null})", std::nullopt},
        {R"({"temperature_2m":24,"weather_code":2,"is_day":1})", std::nullopt},
        {R"([{"current":{"temperature_2m":24,"weather_code":2,"is_day":1}}])", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2,"is_day":1}} x)", std::nullopt},
        {R"({"current":{"temperature_2m":24,"weather_code":2,"is_day":1})", std::nullopt},
        {"", std::nullopt},
        {"<html>busy</html>", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherForecast::decode(QByteArray(c.body)), c.expected) << c.body;
    }
}

TEST(WeatherForecastTest, TemperaturesRoundHalvesAwayFromZero) {
    struct Case {
        double celsius;
        const char* text;
    };
    const Case cases[] = {{24.3, "24°C"}, {2.5, "3°C"},
                          {-2.5, "-3°C"}, {-0.4, "0°C"},
                          {-0.5, "-1°C"}, {0.49, "0°C"},
                          {-0.0, "0°C"},  {99.5, "100°C"},
                          {-40, "-40°C"}, {1e15, "1000000000000000°C"}};
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherForecast::temperatureText(WeatherCurrent{c.celsius, 0, 1}),
                  QString::fromUtf8(c.text))
            << c.celsius;
    }
    EXPECT_EQ(WeatherForecast::temperatureText(std::nullopt), QString::fromUtf8("—"));
    EXPECT_FALSE(WeatherForecast::roundedTemperature(9.3e18));
    EXPECT_FALSE(WeatherForecast::roundedTemperature(-9.3e18));
    EXPECT_EQ(WeatherForecast::roundedTemperature(-9.2e18), qint64(-9200000000000000000));
}

TEST(WeatherForecastTest, ConditionsBySymbolTitleAndTint) {
    struct Case {
        qint64 code;
        int isDay;
        const char* symbol;
        const char* title;
        QColor tint;
    };
    const QColor gray = SceneColor::systemGray();
    const QColor blue = SceneColor::systemBlue();
    const Case cases[] = {
        {0, 1, "sun.max.fill", "Clear sky", SceneColor::systemOrange()},
        {0, 0, "moon.stars.fill", "Clear sky", SceneColor::systemIndigo()},
        {1, 1, "cloud.sun.fill", "Partly cloudy", SceneColor::systemYellow()},
        {2, 1, "cloud.sun.fill", "Partly cloudy", SceneColor::systemYellow()},
        {2, 0, "cloud.moon.fill", "Partly cloudy", SceneColor::systemIndigo()},
        {2, 5, "cloud.moon.fill", "Partly cloudy", SceneColor::systemIndigo()},
        {3, 1, "cloud.fill", "Overcast", gray},
        {45, 0, "cloud.fog.fill", "Foggy", gray},
        {48, 1, "cloud.fog.fill", "Foggy", gray},
        {51, 1, "cloud.drizzle.fill", "Drizzle", blue},
        {57, 1, "cloud.drizzle.fill", "Drizzle", blue},
        {60, 1, "cloud.fill", "Current conditions", blue},
        {61, 1, "cloud.rain.fill", "Rain", blue},
        {63, 0, "cloud.rain.fill", "Rain", blue},
        {80, 1, "cloud.rain.fill", "Rain", blue},
        {81, 1, "cloud.rain.fill", "Rain", blue},
        {65, 1, "cloud.heavyrain.fill", "Heavy rain", blue},
        {82, 1, "cloud.heavyrain.fill", "Heavy rain", blue},
        {66, 1, "cloud.sleet.fill", "Freezing rain", blue},
        {67, 1, "cloud.sleet.fill", "Freezing rain", blue},
        {71, 1, "cloud.snow.fill", "Snow", SceneColor::systemCyan()},
        {77, 1, "cloud.snow.fill", "Snow", SceneColor::systemCyan()},
        {85, 0, "cloud.snow.fill", "Snow", SceneColor::systemCyan()},
        {86, 1, "cloud.snow.fill", "Snow", SceneColor::systemCyan()},
        {95, 1, "cloud.bolt.rain.fill", "Thunderstorms", SceneColor::systemPurple()},
        {99, 0, "cloud.bolt.rain.fill", "Thunderstorms", SceneColor::systemPurple()},
        {100, 1, "cloud.fill", "Current conditions", gray},
        {4, 1, "cloud.fill", "Current conditions", gray},
        {-1, 1, "cloud.fill", "Current conditions", gray},
    };
    for (const Case& c : cases) {
        const WeatherCurrent reading{10, c.code, c.isDay};
        const WeatherForecast::Presentation shown = WeatherForecast::presentation(reading, true);
        EXPECT_EQ(shown.symbol, c.symbol) << c.code << "/" << c.isDay;
        EXPECT_EQ(shown.title, c.title) << c.code;
        EXPECT_EQ(WeatherForecast::tint(reading), c.tint) << c.code << "/" << c.isDay;
    }
    const WeatherForecast::Presentation loading{"cloud", QString::fromUtf8("Loading weather…")};
    EXPECT_EQ(WeatherForecast::presentation(std::nullopt, false), loading);
    const WeatherForecast::Presentation unavailable{"cloud", "Weather unavailable"};
    EXPECT_EQ(WeatherForecast::presentation(std::nullopt, true), unavailable);
    EXPECT_EQ(WeatherForecast::tint(std::nullopt), gray);
}
