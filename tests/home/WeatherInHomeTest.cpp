// The real weather card in the Home window, asking a loopback server.
#include "HomeFixture.h"
#include "WeatherTestServer.h"

#include "home/HomeWeatherCard.h"
#include "home/PetPage.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <gtest/gtest.h>

namespace {

const Instant adopted = utcInstant("2027-01-01T10:00:00");
constexpr int patience = 10000;

struct WeatherHome : HomeFixture {
    WeatherTestServer server;
    QNetworkAccessManager network;
    int made = 0;

    explicit WeatherHome(std::optional<Household> household) : HomeFixture(std::move(household)) {
        network.setProxy(QNetworkProxy::NoProxy); // the loopback server, never a proxy
        view->setWeatherCardFactory([this] {
            ++made;
            WeatherEnvironment env;
            env.settings.baseUrl = server.baseUrl();
            env.network = &network;
            return new HomeWeatherCard(env);
        });
    }
    // The card's request lives on `network` and talks to `server`: both are
    // members, gone before the base's view, so the view must go first.
    ~WeatherHome() { view.reset(); }
    HomeWeatherCard* card() const {
        auto* page = qobject_cast<PetPage*>(view->pageContent(HomePage::pet));
        return page ? qobject_cast<HomeWeatherCard*>(page->weatherCard()) : nullptr;
    }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, patience); }
};

} // namespace

TEST(WeatherInHomeTest, NoRequestWithoutACompanion) {
    WeatherHome f{Household()};
    f.view->show();
    QTest::qWait(100);
    EXPECT_EQ(f.card(), nullptr);
    EXPECT_EQ(f.server.requestCount(), 0);
}

TEST(WeatherInHomeTest, AStoreChangeKeepsTheCardAndWhatItShows) {
    WeatherHome f(householdWithPet(adopted));
    f.server.queue(200, WeatherTestServer::body(18.6, 3, 1));
    f.view->show();
    ASSERT_TRUE(f.card());
    HomeWeatherCard* card = f.card();
    ASSERT_TRUE(f.waitFor([&] { return card->current().has_value(); }));
    f.store->setMessage(QStringLiteral("Fresh water for Cookie."));
    f.store->refresh(f.clockNow);
    f.settle();
    EXPECT_EQ(f.card(), card);
    EXPECT_EQ(card->temperatureText(), QString::fromUtf8("19°C"));
    EXPECT_EQ(f.server.requestCount(), 1);
    EXPECT_EQ(f.made, 1);
}

TEST(WeatherInHomeTest, LeavingHomeCancelsTheRequestAndComingBackAsksAgain) {
    WeatherHome f(householdWithPet(adopted));
    f.server.queueHold();
    f.view->show();
    ASSERT_TRUE(f.waitFor([&] { return f.server.requestCount() == 1; }));
    f.view->showPage(HomePage::kitchen);
    ASSERT_TRUE(f.waitFor([&] { return f.server.abandoned() == 1; }));
    f.server.queue(200, WeatherTestServer::body(5, 0, 0));
    f.view->showPage(HomePage::pet);
    ASSERT_TRUE(f.card());
    ASSERT_TRUE(f.waitFor([&] { return f.card()->current().has_value(); }));
    EXPECT_EQ(f.card()->conditionText(), QString::fromUtf8("Berlin · Clear sky"));
    EXPECT_EQ(f.made, 2);

    // Closing the window stops the poll and its request too.
    f.server.queueHold();
    f.card()->refreshWeather();
    ASSERT_TRUE(f.waitFor([&] { return f.server.requestCount() == 3; }));
    f.view->close();
    EXPECT_EQ(f.card(), nullptr);
    ASSERT_TRUE(f.waitFor([&] { return f.server.abandoned() == 2; }));
}
