/*
 * Drives HomeWeatherCard against a local WeatherTestServer. The fixture builds each card's
 * WeatherEnvironment with the server's base URL, one shared network manager without a proxy, a
 * clock read from the now member and a timer factory that records the card's poll timer so tests
 * can inspect and fire it. Answers are queued on the server before a request arrives, or held and
 * released later. Tests wait with qWaitFor on server request counts or on the card's state. They
 * cover loading, the request target, success and failure display, timeouts, hiding, the poll
 * interval, overlapping refreshes, card destruction and settings that form no request.
 */
#include "home/HomeWeatherCard.h"

#include "WeatherTestServer.h"

#include "scene/SceneColor.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The upper bound for each qWaitFor. A wait ends as soon as its condition holds, so only a failing
// test spends the whole time.
constexpr int patience = 10000; // ms an answer may take on a busy machine

class HomeWeatherCardTest : public ::testing::Test {
protected:
    // The en_US default makes the expected short time in the help text predictable; TearDown
    // restores the C locale for later tests.
    void SetUp() override {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        ASSERT_TRUE(server.isListening());
        network.setProxy(QNetworkProxy::NoProxy); // the loopback server, never a proxy
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Each call builds a new environment. The now lambda reads the member on every call, so a test
    // can move the clock between fetches. makePollTimer stores the timer it creates in pollTimer,
    // so pollTimer always holds the timer of the card that asked for one most recently.
    WeatherEnvironment environment() {
        WeatherEnvironment env;
        env.settings = WeatherSettings{server.baseUrl(), 52.52, 13.41,
                                       QStringLiteral("Europe/Berlin"), QStringLiteral("Berlin")};
        env.network = &network;
        env.now = [this] { return now; };
        env.makePollTimer = [this](QObject* parent) {
            pollTimer = new QTimer(parent);
            return pollTimer;
        };
        return env;
    }
    std::unique_ptr<HomeWeatherCard> makeCard() {
        return std::make_unique<HomeWeatherCard>(environment());
    }
    // Shows the card and waits for its first answer to be taken.
    bool waitForRequests(int count) {
        // Succeeds once the server has received at least count requests in total, from every card
        // of the test, or fails after patience milliseconds.
        return QTest::qWaitFor([&] { return server.requestCount() >= count; }, patience);
    }
    static bool waitUntil(const std::function<bool()>& done) {
        return QTest::qWaitFor(done, patience);
    }
    // Fires the poll timer as if 900 s had passed.
    void firePoll() {
        ASSERT_TRUE(pollTimer);
        ASSERT_TRUE(pollTimer->isActive());
        // The timer is stopped, and its timeout signal is invoked directly, so the card's poll
        // runs at once. Both assertions require a started timer, and as ASSERTs in a void helper
        // they return only from this helper, not from the calling test.
        pollTimer->stop();
        QMetaObject::invokeMethod(pollTimer, "timeout");
    }

    WeatherTestServer server;
    QNetworkAccessManager network;
    // The clock the card reads. The success test expects updated() to equal it and the help text
    // to show 15:42 as a short time.
    QDateTime now{QDate(2026, 1, 5), QTime(15, 42)};
    QTimer* pollTimer = nullptr;
};

} // namespace

TEST_F(HomeWeatherCardTest, ANewCardShowsLoadingAndHasAlreadyAsked) {
    // The held request stays unanswered, so the loading state can still be read after show.
    server.queueHold();
    auto card = makeCard();
    EXPECT_EQ(server.requestCount(), 0); // nothing before it is shown
    card->show();
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("—"));
    EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Loading weather…"));
    EXPECT_FALSE(card->showsFailure());
    EXPECT_EQ(card->symbolName(), "cloud");
    EXPECT_EQ(card->tintColor(), SceneColor::systemGray());
    EXPECT_EQ(card->helpText(), "Current Berlin weather");
    ASSERT_TRUE(waitForRequests(1));
    // The query keeps a fixed order of fields, and the slash in the time zone is percent-encoded
    // as %2F.
    EXPECT_EQ(server.targets().front(),
              "/v1/forecast?latitude=52.52&longitude=13.41"
              "&current=temperature_2m,weather_code,is_day&timezone=Europe%2FBerlin");
}

// The German locale writes decimals with a comma, yet the target must still read 52.52 and 13.41.
// 21.5 rounds up to 22°C, just as 2.5 rounds to 3 in the next test.
TEST_F(HomeWeatherCardTest, TheTargetIsTheSameInAGermanLocale) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    server.queue(200, WeatherTestServer::body(21.5, 1, 1));
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); }));
    EXPECT_EQ(server.targets().front(),
              "/v1/forecast?latitude=52.52&longitude=13.41"
              "&current=temperature_2m,weather_code,is_day&timezone=Europe%2FBerlin");
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("22°C"));
}

// With body(2.5, 2, 0) the card shows 3°C, "Partly cloudy", the moon symbol and an indigo tint,
// and updated() equals the fixed clock.
TEST_F(HomeWeatherCardTest, ASuccessShowsTheReadingAndWhenItCame) {
    server.queue(200, WeatherTestServer::body(2.5, 2, 0));
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); }));
    EXPECT_FALSE(card->failed());
    EXPECT_EQ(card->updated(), now);
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("3°C"));
    EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Partly cloudy"));
    EXPECT_EQ(card->symbolName(), "cloud.moon.fill");
    EXPECT_EQ(card->tintColor(), SceneColor::systemIndigo());
    EXPECT_FALSE(card->showsFailure());
    EXPECT_EQ(card->helpText(),
              QStringLiteral("Updated ") + QLocale().toString(QTime(15, 42), QLocale::ShortFormat));
    EXPECT_TRUE(card->helpText().startsWith("Updated 3:42")) << qPrintable(card->helpText());
}

// Each case first gets a good reading of 11° with code 3. A refresh is then answered with the
// case's status and body. Any status other than 200, even with a good body, and any 200 with a
// fractional code, text that is not JSON or an empty body must set failed while keeping the old
// reading and its time.
TEST_F(HomeWeatherCardTest, OnlyStatus200WithAGoodBodyCounts) {
    struct Case {
        int status;
        QByteArray body;
    };
    const QByteArray good = WeatherTestServer::body(18, 0, 1);
    const Case cases[] = {
        {304, good},
        {500, good},
        {201, good},
        {302, good},
        {404, good},
        {200, R"({"current":{"temperature_2m":18,"weather_code":0.5,"is_day":1}})"},
        {200, "not json"},
        {200, ""}};
    for (const Case& c : cases) {
        // Two answers are queued for each new card: the first serves the fetch made on show, the
        // second the explicit refresh.
        server.queue(200, WeatherTestServer::body(11, 3, 1));
        server.queue(c.status, c.body);
        auto card = makeCard();
        card->show();
        ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); })) << c.status;
        const QDateTime firstUpdate = *card->updated();
        // Moving the clock by a minute means a wrongly accepted answer would show up as a changed
        // updated() time.
        now = now.addSecs(60);
        card->refreshWeather();
        ASSERT_TRUE(waitUntil([&] { return card->failed(); })) << c.status << " " << c.body.data();
        // The last good reading stays, with the failure added.
        EXPECT_EQ(card->current(), (WeatherCurrent{11, 3, 1}));
        EXPECT_EQ(card->updated(), firstUpdate);
        EXPECT_EQ(card->temperatureText(), QString::fromUtf8("11°C"));
        EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Overcast"));
        EXPECT_TRUE(card->showsFailure());
        EXPECT_TRUE(card->helpText().startsWith("Updated "));
    }
}

// With no earlier reading, a failure shows the dash and "Weather unavailable", and the help text
// stays generic. The next success clears the failure; -0.4 rounds to 0°C, and code 71 reads as
// Snow.
TEST_F(HomeWeatherCardTest, AFailureWithoutAReadingSaysUnavailableAndASuccessClearsIt) {
    server.queue(500, "{}");
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->failed(); }));
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("—"));
    EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Weather unavailable"));
    EXPECT_TRUE(card->showsFailure());
    EXPECT_EQ(card->helpText(), "Current Berlin weather");
    server.queue(200, WeatherTestServer::body(-0.4, 71, 1));
    card->refreshWeather();
    ASSERT_TRUE(waitUntil([&] { return !card->failed(); }));
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("0°C"));
    EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Snow"));
    EXPECT_FALSE(card->showsFailure());
}

// A held request with a 150 ms transfer timeout must end in failure without a reading, well within
// patience.
TEST_F(HomeWeatherCardTest, ASilentServerTimesOut) {
    server.queueHold();
    WeatherEnvironment env = environment();
    env.transferTimeout = std::chrono::milliseconds(150);
    HomeWeatherCard card(env);
    card.show();
    ASSERT_TRUE(waitUntil([&] { return card.failed(); }));
    EXPECT_FALSE(card.current());
    EXPECT_TRUE(card.showsFailure());
}

// The first answer fills the card, and firePoll starts a second request that the server holds.
// Hiding must stop polling and the timer and abort that request, which the server counts as
// abandoned. The abort must not count as a failure, and the reading stays.
TEST_F(HomeWeatherCardTest, HidingCancelsThePollAndItsRequestAndKeepsTheState) {
    server.queue(200, WeatherTestServer::body(20, 0, 1));
    server.queueHold();
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); }));
    firePoll();
    ASSERT_TRUE(waitForRequests(2));
    card->hide();
    EXPECT_FALSE(card->isPolling());
    EXPECT_FALSE(pollTimer->isActive());
    ASSERT_TRUE(waitUntil([&] { return server.abandoned() == 1; }));
    // A short extra wait gives any late reply or error from the aborted request time to arrive, so
    // the failed() check below would catch it.
    QTest::qWait(50);
    EXPECT_FALSE(card->failed());
    EXPECT_EQ(card->current(), (WeatherCurrent{20, 0, 1}));
    EXPECT_EQ(server.requestCount(), 2);
    // Shown again, it asks at once.
    server.queue(200, WeatherTestServer::body(21, 0, 1));
    // Showing the card again fetches at once, without waiting for the poll timer.
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current()->temperature == 21; }));
    EXPECT_EQ(server.requestCount(), 3);
}

// The poll timer stays idle while a fetch runs. It is started only after the fetch finishes, as a
// single-shot timer of 900 × 1000 ms, and a failed fetch also restarts it. Each fired poll adds
// exactly one request.
TEST_F(HomeWeatherCardTest, TheNextPollWaits900SecondsAfterAFinishedFetch) {
    server.queueHold();
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(pollTimer);
    EXPECT_FALSE(pollTimer->isActive()); // not while the fetch runs
    server.releaseHeld(200, WeatherTestServer::body(5, 3, 1));
    ASSERT_TRUE(waitUntil([&] { return pollTimer->isActive(); }));
    EXPECT_TRUE(pollTimer->isSingleShot());
    EXPECT_EQ(pollTimer->interval(), 900 * 1000);
    EXPECT_EQ(server.requestCount(), 1);
    // A failed fetch also waits its 900 s.
    server.queue(500, {});
    firePoll();
    ASSERT_TRUE(waitUntil([&] { return card->failed(); }));
    ASSERT_TRUE(waitUntil([&] { return pollTimer->isActive(); }));
    EXPECT_EQ(server.requestCount(), 2);
    server.queue(200, WeatherTestServer::body(6, 3, 1));
    firePoll();
    ASSERT_TRUE(waitUntil([&] { return !card->failed(); }));
    EXPECT_EQ(server.requestCount(), 3);
}

// Both quick refreshes send a request, making three with the first fetch, and the server holds
// both. After one held request is released with 30° and code 95, the card shows that reading. The
// 50 ms wait lets anything later replace it, and no further request may be sent.
TEST_F(HomeWeatherCardTest, TwoQuickRefreshesEndInTheLastAnswer) {
    server.queue(200, WeatherTestServer::body(1, 0, 1)); // the poll's
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); }));
    server.queueHold();
    server.queueHold();
    card->refreshWeather();
    card->refreshWeather();
    ASSERT_TRUE(waitForRequests(3));
    server.releaseHeld(200, WeatherTestServer::body(30, 95, 1));
    ASSERT_TRUE(waitUntil([&] { return card->current()->temperature == 30; }));
    QTest::qWait(50);
    EXPECT_EQ(card->conditionText(), QString::fromUtf8("Berlin · Thunderstorms"));
    EXPECT_EQ(server.requestCount(), 3);
}

// A refresh still runs while the card is hidden. Destroying the card while that request is open
// must make the server see the connection abandoned.
TEST_F(HomeWeatherCardTest, ARefreshOutlivingItsCardIsDropped) {
    server.queue(200, WeatherTestServer::body(1, 0, 1));
    auto card = makeCard();
    card->show();
    ASSERT_TRUE(waitUntil([&] { return card->current().has_value(); }));
    server.queueHold();
    card->hide();
    card->refreshWeather(); // the button runs even while hidden
    ASSERT_TRUE(waitForRequests(2));
    card.reset();
    ASSERT_TRUE(waitUntil([&] { return server.abandoned() == 1; }));
}

// With this base URL, failed() is already true right after show, before any event loop has run.
// The server has received nothing even after 50 ms.
TEST_F(HomeWeatherCardTest, SettingsThatFormNoRequestFailAndSendNothing) {
    WeatherEnvironment env = environment();
    env.settings.baseUrl = QStringLiteral("http://example.org");
    HomeWeatherCard card(env);
    card.show();
    EXPECT_TRUE(card.failed());
    EXPECT_TRUE(card.showsFailure());
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}
