#pragma once

#include "home/WeatherCurrent.h"
#include "home/WeatherSettings.h"

#include <QDateTime>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QNetworkAccessManager;
class QTimer;
class QToolButton;
class WeatherFetch;
class WeatherIcon;

// What the weather card depends on; tests replace the parts they need.
struct WeatherEnvironment {
    WeatherSettings settings = WeatherSettings::fromBuild();
    // Null: the process-wide network access.
    QNetworkAccessManager* network = nullptr;
    // When a reading arrived; null: the wall clock.
    std::function<QDateTime()> now;
    std::chrono::milliseconds transferTimeout{15000};
    std::chrono::milliseconds pollInterval{900000};
    // Makes the one-shot timer of the next poll; null: a plain QTimer.
    std::function<QTimer*(QObject* parent)> makePollTimer;
};

// The current weather at one configured place: a tinted symbol, the
// temperature, the place with the condition, and a refresh button. While the
// card is shown it fetches at once and then once more 900 s after each
// finished fetch; hiding it cancels the poll and its request and leaves what
// it shows untouched. A refresh from the button runs to its end unless the
// card is destroyed first. A failure keeps the last reading and adds
// "Could not refresh".
class HomeWeatherCard : public QWidget {
    Q_OBJECT
public:
    explicit HomeWeatherCard(QWidget* parent = nullptr);
    explicit HomeWeatherCard(WeatherEnvironment environment, QWidget* parent = nullptr);
    ~HomeWeatherCard() override;

    // The last reading that was fetched and decoded.
    const std::optional<WeatherCurrent>& current() const { return m_current; }
    // Whether the most recent finished fetch failed.
    bool failed() const { return m_failed; }
    // When `current` was last replaced.
    const std::optional<QDateTime>& updated() const { return m_updated; }

    // What the card shows now.
    QString temperatureText() const;
    QString conditionText() const;
    bool showsFailure() const;
    QString symbolName() const;
    QColor tintColor() const;
    QString helpText() const { return toolTip(); }

    // Whether the lifetime poll runs (the card is shown).
    bool isPolling() const { return m_polling; }
    // Runs one refresh as the refresh button does.
    void refreshWeather();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startPolling();
    void stopPolling();
    void pollWeather();
    // Starts a fetch; `done` runs after the state took its outcome.
    WeatherFetch* startFetch(std::function<void()> done);
    void apply(const std::optional<WeatherCurrent>& reading);
    void refreshView();
    // The refresh button's symbol in the card's text colour.
    void refreshSymbol();

    static constexpr int refreshSymbolSize = 17;

    WeatherEnvironment m_env;
    std::optional<WeatherCurrent> m_current;
    bool m_failed = false;
    std::optional<QDateTime> m_updated;

    bool m_polling = false;
    WeatherFetch* m_pollFetch = nullptr;
    QTimer* m_pollTimer = nullptr;

    WeatherIcon* m_icon = nullptr;
    QLabel* m_temperature = nullptr;
    QLabel* m_condition = nullptr;
    QLabel* m_failure = nullptr;
    QToolButton* m_refresh = nullptr;
};
