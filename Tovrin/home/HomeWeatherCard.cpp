/*
 * Shows the current weather for one configured place and keeps it fresh while the card is on
 * screen. Showing the card starts a poll chain: `pollWeather` starts one tracked fetch, its
 * completion arms a single-shot timer, and the timer's timeout calls `pollWeather` again. Hiding
 * the card stops the timer and cancels the tracked fetch. Polls and the refresh button both go
 * through `startFetch`, which hands each outcome to `apply`. `apply` updates the reading, the
 * timestamp and the failure flag, then `refreshView` copies that state into the labels, the icon
 * and the tooltip.
 */
#include "home/HomeWeatherCard.h"

#include "home/WeatherFetch.h"
#include "home/WeatherForecast.h"
#include "home/WeatherIcon.h"

#include "home/HomeFont.h"
#include "home/HomeText.h"

#include "model/DateText.h"
#include "platform/desktop/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

HomeWeatherCard::HomeWeatherCard(QWidget* parent) : HomeWeatherCard(WeatherEnvironment{}, parent) {}

HomeWeatherCard::HomeWeatherCard(WeatherEnvironment environment, QWidget* parent)
    : QWidget(parent), m_env(std::move(environment)) {
    // The null fields of the environment are filled here, so later code uses `m_env.network` and
    // `m_env.now` without checking them.
    if (!m_env.network) {
        m_env.network = &WeatherFetch::sharedNetwork();
    }
    if (!m_env.now) {
        m_env.now = [] { return QDateTime::currentDateTime(); };
    }
    m_pollTimer = m_env.makePollTimer ? m_env.makePollTimer(this) : new QTimer(this);
    // Single-shot: the next poll is armed only when the previous fetch finishes, so the 900 s
    // interval counts from the end of a fetch, not from its start.
    m_pollTimer->setSingleShot(true);
    m_pollTimer->setInterval(int(m_env.pollInterval.count()));
    connect(m_pollTimer, &QTimer::timeout, this, &HomeWeatherCard::pollWeather);

    m_icon = new WeatherIcon(this);
    m_temperature = HomeText::label(QString(), HomeFont::system(27, QFont::DemiBold));
    m_temperature->setObjectName(QStringLiteral("weatherTemperature"));
    m_condition = HomeText::label(QString(), HomeFont::style(HomeFont::Style::caption));
    m_condition->setObjectName(QStringLiteral("weatherCondition"));
    m_failure =
        HomeText::label(tr("Could not refresh"), HomeFont::style(HomeFont::Style::caption2));
    m_failure->setObjectName(QStringLiteral("weatherFailure"));
    // A plain button: the symbol alone, no frame.
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("weatherRefresh"));
    m_refresh->setAccessibleName(tr("Refresh weather"));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setIconSize(QSize(refreshSymbolSize, refreshSymbolSize));
    m_refresh->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px; }"));
    connect(m_refresh, &QToolButton::clicked, this, &HomeWeatherCard::refreshWeather);

    // The texts keep their own height and sit centred beside the icon.
    auto* textColumn = new QWidget(this);
    textColumn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* texts = new QVBoxLayout(textColumn);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(5);
    texts->addWidget(m_temperature);
    texts->addWidget(m_condition);
    texts->addWidget(m_failure);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(textColumn, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
    // Both run once so the card has its symbol and a first text before any fetch. With no reading
    // yet, the tooltip reads "Current <place> weather".
    refreshSymbol();
    refreshView();
}

HomeWeatherCard::~HomeWeatherCard() = default;

void HomeWeatherCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The symbol is made once in the palette's text colour, so a palette change must make it
    // again.
    if (event->type() == QEvent::PaletteChange) {
        refreshSymbol();
    }
}

void HomeWeatherCard::refreshSymbol() {
    m_refresh->setIcon(desktop::Symbols::icon(QStringLiteral("arrow.clockwise"),
                                              palette().color(QPalette::WindowText)));
}

void HomeWeatherCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startPolling();
}

void HomeWeatherCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopPolling();
}

void HomeWeatherCard::startPolling() {
    // Repeated show events start no second poll chain.
    if (m_polling) {
        return;
    }
    m_polling = true;
    pollWeather();
}

void HomeWeatherCard::stopPolling() {
    m_polling = false;
    m_pollTimer->stop();
    if (WeatherFetch* fetch = std::exchange(m_pollFetch, nullptr)) {
        // A cancelled fetch changes nothing the card shows.
        fetch->cancel();
        fetch->deleteLater();
    }
}

void HomeWeatherCard::pollWeather() {
    // Allows at most one poll fetch in flight, and none while the card is hidden.
    if (!m_polling || m_pollFetch) {
        return;
    }
    // When settings form no URL, `done` runs inside `startFetch` and `nullptr` is returned. The
    // member ends up `nullptr` either way, and the timer is still armed, so polling goes on.
    m_pollFetch = startFetch([this] {
        m_pollFetch = nullptr;
        if (m_polling) {
            // A completion that arrives after hiding does not arm the timer again.
            m_pollTimer->start();
        }
    });
}

void HomeWeatherCard::refreshWeather() {
    // This fetch is not kept in `m_pollFetch`, so it can run beside a poll fetch. It does not arm
    // the timer, and hiding the card does not cancel it.
    startFetch({});
}

WeatherFetch* HomeWeatherCard::startFetch(std::function<void()> done) {
    const std::optional<QUrl> url = WeatherForecast::requestUrl(m_env.settings);
    if (!url) {
        // Settings that form no request: nothing is sent.
        apply(std::nullopt);
        if (done) {
            done();
        }
        return nullptr;
    }
    // The fetch is the card's child: a card that goes away takes its
    // requests with it, and their answers are dropped.
    return new WeatherFetch(
        *m_env.network, *url, m_env.transferTimeout,
        [this, done = std::move(done)](std::optional<WeatherCurrent> reading) {
            // `apply` runs before `done`, so the poll's completion sees the new state.
            apply(reading);
            if (done) {
                done();
            }
        },
        this);
}

// A failure changes only `m_failed`. `m_current` and `m_updated` stay as they were, so the tooltip
// still gives the time of the last good reading.
void HomeWeatherCard::apply(const std::optional<WeatherCurrent>& reading) {
    if (reading) {
        m_current = reading;
        m_updated = m_env.now();
        m_failed = false;
    } else {
        m_failed = true;
    }
    refreshView();
}

// These read back from the widgets, so they report what is displayed, not the stored reading.
QString HomeWeatherCard::temperatureText() const {
    return m_temperature->text();
}

QString HomeWeatherCard::conditionText() const {
    return m_condition->text();
}

bool HomeWeatherCard::showsFailure() const {
    // `isHidden` follows the label's own flag, so this stays true while the whole card is hidden.
    return !m_failure->isHidden();
}

QString HomeWeatherCard::symbolName() const {
    return m_icon->symbol();
}

QColor HomeWeatherCard::tintColor() const {
    return m_icon->tint();
}

void HomeWeatherCard::refreshView() {
    const WeatherForecast::Presentation shown = WeatherForecast::presentation(m_current, m_failed);
    m_icon->setCondition(shown.symbol, WeatherForecast::tint(m_current), shown.title);
    m_temperature->setText(WeatherForecast::temperatureText(m_current));
    // The place name and the condition title, joined by a middle dot.
    m_condition->setText(m_env.settings.placeName + QStringLiteral(" · ") + shown.title);
    m_failure->setHidden(!m_failed);
    if (m_updated) {
        setToolTip(tr("Updated %1").arg(DateText::shortTime(m_updated->time(), QLocale())));
    } else {
        setToolTip(tr("Current %1 weather").arg(m_env.settings.placeName));
    }
}
