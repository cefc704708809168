// The Home window's figures, on the X display it is given (make bench runs it
// under xvfb-run, pinned to one core). HomeView alone, on an in-memory store,
// its weather card asking a loopback server, the desktop's scheme switched
// through a portal on a private bus:
//   - first paint of a new window (kitten companion; the first one reads the
//     room from disk), re-showing it, click to painted page (first and later
//     visits of each page), light/dark switch;
//   - CPU over a window of wall time (/proc): Home idle with the puppy, Adopt a
//     pet with the kitten's portrait looping, Puppy studio replaying "Petting"
//     back to back and its idle loop alone, and the closed window (frames and
//     requests counted too);
//   - RssAnon while every page is shown in both appearances ten times, and a
//     Memories page of 200 rows opening.
// `--seconds N` sets each CPU window (60 by default); `--only paint|cpu|memory`
// runs one group of figures.
#include "FakePortal.h"
#include "PrivateBus.h"
#include "WeatherTestServer.h"

#include "home/HomeView.h"
#include "home/HomeWeatherCard.h"
#include "home/PuppyRoom.h"
#include "home/PuppyStudio.h"
#include "model/MemorySettingsStore.h"
#include "model/PetStore.h"
#include "platform/desktop/Appearance.h"
#include "platform/desktop/ProcessMemory.h"
#include "platform/stage/TextureCache.h"
#include "support/ProcessFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using benchfigures::rssAnonMegabytes;
using benchfigures::selfCpuSeconds;

// Counts paint events of the widgets in `within` (any widget when null); with
// `whole`, only a paint of all of `within` counts (a moving picture inside it
// repaints only its own part).
class PaintCounter : public QObject {
public:
    int paints = 0;
    QPointer<QWidget> within;
    bool whole = false;
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (whole) {
                if (widget == within &&
                    static_cast<QPaintEvent*>(event)->region().contains(widget->rect())) {
                    ++paints;
                }
            } else if (!within || within == widget || within->isAncestorOf(widget)) {
                ++paints;
            }
        }
        return false;
    }
};

// Milliseconds from `trigger` until `painted()` (null: anything) has painted
// and the events that painting queued have run.
template <typename Trigger>
double msToPaint(PaintCounter& counter, Trigger trigger,
                 const std::function<QWidget*()>& painted = nullptr) {
    QElapsedTimer clock;
    clock.start();
    trigger();
    counter.within = painted ? painted() : nullptr;
    const int before = counter.paints;
    while (counter.paints == before && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    counter.within = nullptr;
    return double(clock.nsecsElapsed()) / 1e6;
}

Companion pet(Instant now, const QString& breed, const QString& name) {
    Companion companion;
    companion.breedID = breed;
    companion.name = name;
    companion.adoptedAt = now - 12 * 86400.0;
    companion.lastCareUpdate = now;
    companion.lastFoodAt = now - 3 * 3600.0;
    return companion;
}

// A household with a companion of this breed ("" for none) and `memories`
// former companions.
Household household(Instant now, const QString& breed, int memories = 0) {
    Household h;
    h.shop = ShopState();
    if (!breed.isEmpty()) {
        h.active = pet(now, breed, breed == QLatin1String("tabby") ? "Doodle" : "Cookie");
    }
    for (int i = 0; i < memories; ++i) {
        h.memories << PetMemory{QUuid::createUuid(),
                                QStringLiteral("Pal %1").arg(i),
                                i % 2 ? "tabby" : "golden",
                                now - (400 + i) * 86400.0,
                                now - (100 + i) * 86400.0,
                                300.0 + i,
                                i % 3 ? std::optional<bool>() : true};
    }
    return h;
}

class Bench {
public:
    Bench(double seconds, QString only) : seconds_(seconds), only_(std::move(only)) {
        if (!bus_.start()) {
            std::fprintf(stderr, "no private bus: %s\n", qPrintable(bus_.error()));
            std::exit(1);
        }
        portal_ = std::make_unique<FakePortal>(bus_, 2);
        appearance_ = std::make_unique<desktop::Appearance>(bus_.connect("home-bench"));
        if (!QTest::qWaitFor([&] { return appearance_->isSettled(); }, 10000)) {
            std::fprintf(stderr, "the appearance never settled\n");
        }
        desktop::Appearance::setShared(appearance_.get());
        for (int i = 0; i < 2000; ++i) {
            weather_.queue(200, WeatherTestServer::body(7.6, 3, 1));
        }
    }
    ~Bench() { desktop::Appearance::setShared(nullptr); }

    void run() {
        if (wanted(QStringLiteral("paint"))) {
            paintFigures();
        }
        if (wanted(QStringLiteral("cpu"))) {
            cpuFigures();
        }
        if (wanted(QStringLiteral("memory"))) {
            memoryFigures();
        }
    }

private:
    struct Window {
        std::unique_ptr<PetStore> store;
        std::unique_ptr<HomeView> view;
    };

    Window open(const QString& breed, int memories = 0) {
        Window w;
        const Instant now = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
        PetStoreEnvironment environment{
            std::make_shared<MemorySettingsStore>(),
            [] { return Instant::fromDateTime(QDateTime::currentDateTimeUtc()); },
            QTimeZone::systemTimeZone(), QLocale(QStringLiteral("en_US"))};
        w.store = std::make_unique<PetStore>(environment, household(now, breed, memories), now,
                                             false, std::nullopt);
        w.view = std::make_unique<HomeView>(*w.store);
        w.view->setFullNameSource([] { return QStringLiteral("Ada Lovelace"); });
        w.view->setWeatherCardFactory([this] {
            WeatherEnvironment environment;
            environment.settings.baseUrl = weather_.baseUrl();
            environment.settings.placeName = QStringLiteral("Berlin");
            return new HomeWeatherCard(environment);
        });
        w.view->move(0, 0);
        return w;
    }

    void setDark(bool dark) {
        portal_->setColorScheme(dark ? 1 : 2);
        if (!QTest::qWaitFor([&] { return appearance_->isDark() == dark; }, 10000)) {
            std::fprintf(stderr, "the portal's scheme did not arrive\n");
        }
    }

    void paintFigures() {
        std::printf("-- paint (ms)\n");
        PaintCounter counter;
        for (int i = 0; i < 3; ++i) {
            Window w = open(QStringLiteral("tabby"));
            const double first = msToPaint(counter, [&] { w.view->show(); });
            std::printf("first paint of a new window, kitten (%s): %.1f\n",
                        i == 0 ? "room from disk" : "again", first);
            if (i < 2) {
                continue;
            }
            QTest::qWait(500);
            double reshow = 0;
            for (int r = 0; r < 5; ++r) {
                w.view->hide();
                QTest::qWait(100);
                reshow = std::max(reshow, msToPaint(counter, [&] { w.view->show(); }));
            }
            std::printf("re-showing it (worst of 5): %.1f\n", reshow);
            for (const int visit : {1, 2}) {
                for (const HomePage page : HomePage::allCases()) {
                    if (page == HomePage::pet) {
                        continue;
                    }
                    QTest::qWait(150);
                    const double ms = msToPaint(
                        counter, [&] { w.view->selectPage(page); },
                        [&] { return w.view->pageContent(page); });
                    std::printf("click to painted page, %s (%s visit): %.1f\n",
                                qPrintable(page.rawValue()), visit == 1 ? "first" : "later", ms);
                    QTest::qWait(150);
                    msToPaint(counter, [&] { w.view->selectPage(HomePage::pet); });
                }
            }
            for (const HomePage page : {HomePage::pet, HomePage::shop}) {
                w.view->selectPage(page);
                QTest::qWait(300);
                for (const bool dark : {true, false}) {
                    // The room behind Home changes picture; another page repaints
                    // all of itself.
                    counter.within = page == HomePage::pet
                                         ? static_cast<QWidget*>(w.view->roomView())
                                         : w.view->pageContent(page);
                    counter.whole = true;
                    QElapsedTimer clock;
                    clock.start();
                    const int before = counter.paints;
                    setDark(dark);
                    while (counter.paints == before && clock.elapsed() < 10000) {
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    }
                    QCoreApplication::processEvents();
                    counter.within = nullptr;
                    counter.whole = false;
                    std::printf("%s switch on %s, portal signal to painted: %.1f\n",
                                dark ? "light to dark" : "dark to light",
                                qPrintable(page.rawValue()), double(clock.nsecsElapsed()) / 1e6);
                }
            }
        }
    }

    double cpuPercent(double seconds) {
        const double cpu0 = selfCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // A plain event loop: QTest::qWait would wake every few milliseconds
        // and cost more than the window it measures.
        QEventLoop loop;
        QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        return 100.0 * (selfCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    }

    void cpuFigures() {
        std::printf("-- CPU over %.0f s (%% of one core)\n", seconds_);
        {
            Window w = open(QStringLiteral("golden"));
            w.view->show();
            QTest::qWait(3000);
            std::printf("Home idle, puppy: %.2f\n", cpuPercent(seconds_));
            PaintCounter counter;
            const int requests = weather_.requestCount();
            w.view->hide();
            QTest::qWait(1000);
            counter.paints = 0;
            std::printf("closed window: %.2f", cpuPercent(seconds_));
            std::printf(" (%d paints, %d requests)\n", counter.paints,
                        weather_.requestCount() - requests);
        }
        {
            // The kitten's idle loop plays on Adopt a pet with the tabby chosen.
            Window w = open(QStringLiteral("tabby"));
            w.view->showPage(HomePage::adopt);
            w.view->setSelected(Breed::tabby());
            w.view->show();
            QTest::qWait(6000);
            stage::TextureCache& cache = stage::TextureCache::shared();
            const qint64 misses = cache.misses();
            const qint64 hits = cache.hits();
            std::printf("Adopt a pet, kitten portrait looping: %.2f", cpuPercent(seconds_));
            // Pictures made again while looping: the loop does not fit the cache.
            std::printf(" (texture cache: %lld hits, %lld misses, holding %.1f MB)\n",
                        cache.hits() - hits, cache.misses() - misses,
                        double(cache.usedBytes()) / (1024.0 * 1024.0));
        }
        {
            Window w = open(QStringLiteral("golden"));
            w.view->showPage(HomePage::studio);
            w.view->show();
            QTest::qWait(3000);
            auto* studio = w.view->findChild<PuppyStudio*>();
            if (!studio) {
                std::printf("Puppy studio: no page\n");
                return;
            }
            std::printf("Puppy studio, idle loop alone: %.2f\n", cpuPercent(seconds_));
            studio->select(StudioAnimation::petting);
            // Back to back: as soon as the moment ends, again from its start.
            QTimer replays;
            QObject::connect(&replays, &QTimer::timeout, studio,
                             [studio] { studio->replayAnimation(); });
            replays.start(int(StudioAnimation(StudioAnimation::petting).duration() * 1000));
            QTest::qWait(2000);
            std::printf("Puppy studio, replaying \"Petting\" back to back: %.2f\n",
                        cpuPercent(seconds_));
        }
    }

    void memoryFigures() {
        std::printf("-- memory (RssAnon, MB)\n");
        const double budget =
            double(stage::TextureCache::shared().budgetBytes()) / (1024.0 * 1024.0);
        PaintCounter counter;
        double start = rssAnonMegabytes();
        double afterFirst = 0;
        for (int round = 1; round <= 10; ++round) {
            for (const QString& breed : {QStringLiteral("golden"), QStringLiteral("tabby")}) {
                Window w = open(breed, 3);
                w.view->show();
                for (const bool dark : {false, true}) {
                    setDark(dark);
                    for (const HomePage page : HomePage::allCases()) {
                        msToPaint(counter, [&] { w.view->selectPage(page); });
                        QTest::qWait(60);
                    }
                }
                w.view->hide();
            }
            QTest::qWait(200);
            const double now = rssAnonMegabytes();
            if (round == 1) {
                afterFirst = now;
                std::printf("round 1 adds %.1f (texture cache budget %.0f, holding %.1f)\n",
                            now - start, budget,
                            double(stage::TextureCache::shared().usedBytes()) / (1024.0 * 1024.0));
            } else if (round == 10) {
                std::printf("rounds 2-10 add %.1f\n", now - afterFirst);
            }
        }
        setDark(false);
        Window w = open(QStringLiteral("golden"), 200);
        w.view->show();
        QTest::qWait(500);
        const double ms = msToPaint(
            counter, [&] { w.view->selectPage(HomePage::memories); },
            [&] { return w.view->pageContent(HomePage::memories); });
        std::printf("Memories with 200 rows opens in %.1f ms\n", ms);
    }

    bool wanted(const QString& group) const { return only_.isEmpty() || only_ == group; }

    double seconds_;
    QString only_;
    PrivateBus bus_;
    std::unique_ptr<FakePortal> portal_;
    std::unique_ptr<desktop::Appearance> appearance_;
    WeatherTestServer weather_;
};

} // namespace

int main(int argc, char** argv) {
    desktop::ProcessMemory::returnLargeBlocksToTheSystem();
    QApplication app(argc, argv);
    double seconds = 60;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--seconds"));
    if (at >= 0 && at + 1 < arguments.size()) {
        seconds = std::max(1.0, arguments.at(at + 1).toDouble());
    }
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    Bench(seconds, only >= 0 ? arguments.value(only + 1) : QString()).run();
    return 0;
}
