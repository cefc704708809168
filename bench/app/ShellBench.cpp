// The desktop shell's figures, on the X display it is given (make bench runs
// it under xvfb-run at 1280 x 800 x 24, pinned to one core):
//   - exec to the first painted pet frame, started minimised and with Home;
//   - idle CPU of the real fennow over 60 s beside xpenguins (7 penguins):
//     puppy, kitten, and without a companion; the hidden pet in this process;
//     puppy and kitten again in their fourth minute, when every automatic clip
//     has played once and its first-play decoding is behind it;
//   - idle CPU of the real fennow with the puppy over 60 s beside xpenguins
//     under a compositor (xcompmgr), with the compositor's and the X server's
//     share, and the same without a compositor;
//   - private memory of the real AppDelegate on a moved clock: every menu
//     action, then one hour of automatic behaviours (54,000 frames of 1/15 s,
//     painted when changed, the store refreshed per simulated minute).
// `--seconds N` shortens the CPU windows; `--skip-memory` leaves the hour out;
// `--compositor-only` runs only the compositor figures;
// `--memory-run BREED [--frames N] [--no-actions]` runs one memory run (N
// frames instead of the hour; without the menu actions first, to profile); `--home DIR BREED` only
// writes a home with that pet into DIR (to try the app by hand: HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR under it).
#include "app/AppDelegate.h"
#include "app/FennowPreferences.h"
#include "app/PetView.h"
#include "model/HouseholdCodec.h"
#include "model/PetStore.h"
#include "model/QSettingsStore.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/ProcessMemory.h"
#include "platform/media/MappedMovie.h"
#include "platform/stage/SceneView.h"
#include "platform/stage/TextureCache.h"
#include "scene/FrameSources.h"
#include "support/ProcessFigures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using benchfigures::processCpuSeconds;
using benchfigures::rssAnonMegabytes;
using benchfigures::selfCpuSeconds;

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString fennowPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fennow"));
}

// A home of its own: settings with a household of this breed ("" for none).
class Home {
public:
    explicit Home(const QString& breed, bool startMinimized = true, const QString& folder = {})
        : root_(folder.isEmpty() ? temp_.path() : folder) {
        for (const char* sub : {"home", "config", "runtime"}) {
            QDir(root_).mkpath(QString::fromLatin1(sub));
        }
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettingsStore settings(settingsPath());
        Household household;
        household.shop = ShopState();
        if (!breed.isEmpty()) {
            const Instant now = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
            Companion pet;
            pet.breedID = breed;
            pet.name = breed == QLatin1String("tabby") ? QStringLiteral("Doodle")
                                                       : QStringLiteral("Cookie");
            pet.adoptedAt = now - 86400;
            pet.lastCareUpdate = now;
            pet.lastFoodAt = now;
            household.active = pet;
        }
        settings.setData(PetStore::householdKey, *HouseholdCodec::encode(household));
        settings.setBoolean(QStringLiteral("fennow.startMinimized"), startMinimized);
        settings.sync();
    }
    QString path(const QString& relative) const { return QDir(root_).filePath(relative); }
    QString settingsPath() const { return path("config/Fennow/Fennow.conf"); }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        return env;
    }

private:
    QTemporaryDir temp_;
    QString root_;
};

// --- exec to the first painted pet frame

double firstFrameSeconds(bool startMinimized) {
    Home home(QStringLiteral("golden"), startMinimized);
    QProcess fennow;
    QProcessEnvironment env = home.environment();
    env.insert("QT_LOGGING_RULES", "fennow.startup.info=true");
    fennow.setProcessEnvironment(env);
    const double start = monotonicSeconds();
    fennow.start(fennowPath(), {});
    double painted = -1;
    QByteArray log;
    QElapsedTimer patience;
    patience.start();
    while (painted < 0 && patience.elapsed() < 20000 && fennow.state() != QProcess::NotRunning) {
        fennow.waitForReadyRead(100);
        log += fennow.readAllStandardError();
        const int at = log.indexOf("first pet frame painted at monotonic ");
        if (at >= 0 && log.indexOf('\n', at) > 0) {
            painted = log.mid(at + 37).split(' ').front().toDouble() - start;
        }
    }
    fennow.kill();
    fennow.waitForFinished(5000);
    return painted;
}

void startupFigures() {
    for (bool minimized : {true, false}) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            runs.push_back(firstFrameSeconds(minimized));
        }
        std::sort(runs.begin(), runs.end());
        std::printf("exec to first painted pet frame%-18s median %6.3f s (best %.3f, worst %.3f)\n",
                    minimized ? " (start minimised)" : " (Home opening)", runs[2], runs[0],
                    runs[4]);
    }
}

// --- what a frame missing from the cache costs: its decode

void decodeFigures() {
    for (const char* name : {"idle", "kitten-idle"}) {
        QString error;
        const auto movie =
            media::MappedMovie::open(QDir(FrameSources::resourceFolder())
                                         .filePath(QStringLiteral("PuppyVideo/%1.mov").arg(name)),
                                     &error);
        if (!movie) {
            std::printf("decode: %s\n", qPrintable(error));
            continue;
        }
        const double start = selfCpuSeconds();
        for (const media::MovieFrame& frame : movie->frames()) {
            movie->decode(frame, nullptr);
        }
        std::printf("decode a frame of %-12s %4d x %4d: %.2f ms of CPU\n", name,
                    movie->pixelSize().width(), movie->pixelSize().height(),
                    (selfCpuSeconds() - start) / double(movie->frames().size()) * 1000);
    }
}

// --- idle CPU

struct CpuFigure {
    double app = -1;
    double penguins = -1;
};

QProcess* startPenguins() {
    if (QStandardPaths::findExecutable(QStringLiteral("xpenguins")).isEmpty()) {
        return nullptr;
    }
    auto* penguins = new QProcess;
    penguins->start(QStringLiteral("xpenguins"), {"-n", "7", "-q"});
    return penguins->waitForStarted(5000) ? penguins : (delete penguins, nullptr);
}

void stopPenguins(QProcess* penguins) {
    if (penguins) {
        penguins->kill();
        penguins->waitForFinished(5000);
        delete penguins;
    }
}

// The first window starts once launch and its preloads are done; a settled
// window (when `settled` is given) starts two minutes later, once the pet's
// automatic clips have each played and been kept at display size.
// The real fennow with the breed's companion, beside xpenguins, once launch,
// preloads and the first clips have settled; both end with it.
struct IdleRun {
    Home home;
    QProcess fennow;
    QProcess* penguins = nullptr;

    explicit IdleRun(const QString& breed) : home(breed) {
        fennow.setProcessEnvironment(home.environment());
        fennow.start(fennowPath(), {});
        fennow.waitForStarted(10000);
        penguins = startPenguins();
        wait(8000);
    }
    ~IdleRun() {
        stopPenguins(penguins);
        fennow.kill();
        fennow.waitForFinished(5000);
    }
};

CpuFigure idleOfRealApp(const QString& breed, int seconds, CpuFigure* settled = nullptr) {
    IdleRun run(breed);
    QProcess& fennow = run.fennow;
    QProcess* penguins = run.penguins;
    const double app0 = processCpuSeconds(fennow.processId());
    const double peng0 = penguins ? processCpuSeconds(penguins->processId()) : 0;
    wait(seconds * 1000);
    CpuFigure figure;
    figure.app = (processCpuSeconds(fennow.processId()) - app0) / seconds * 100;
    if (penguins) {
        figure.penguins = (processCpuSeconds(penguins->processId()) - peng0) / seconds * 100;
    }
    if (settled) {
        wait(std::max(0, 120 - seconds) * 1000 + 60000);
        const double app1 = processCpuSeconds(fennow.processId());
        const double peng1 = penguins ? processCpuSeconds(penguins->processId()) : 0;
        wait(seconds * 1000);
        settled->app = (processCpuSeconds(fennow.processId()) - app1) / seconds * 100;
        if (penguins) {
            settled->penguins = (processCpuSeconds(penguins->processId()) - peng1) / seconds * 100;
        }
    }
    return figure;
}

// --- idle CPU under a compositor

// The X server of this display (Xvfb under make bench), found by its command
// line; 0 when it is not one of ours to read.
qint64 displayServerPid() {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray number = display.mid(display.indexOf(':')).split('.').front();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid) {
            continue;
        }
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        const QByteArray program = args.value(0).mid(args.value(0).lastIndexOf('/') + 1);
        if ((program == "Xvfb" || program == "Xorg" || program == "X") && args.contains(number)) {
            return pid;
        }
    }
    return 0;
}

struct CompositedFigure {
    double app = -1;
    double compositor = -1; // -1: none ran
    double server = -1;
};

// The puppy idling in the real fennow beside xpenguins, as above, with
// xcompmgr running when asked (and installed): the share of a core of fennow,
// the compositor and the X server.
CompositedFigure idleComposited(int seconds, bool composited) {
    CompositedFigure figure;
    QProcess compositor;
    if (composited) {
        if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty()) {
            return figure;
        }
        compositor.start(QStringLiteral("xcompmgr"), {});
        if (!compositor.waitForStarted(5000)) {
            return figure;
        }
        wait(1000); // it takes the screen over before the panel appears
    }
    IdleRun run(QStringLiteral("golden"));
    QProcess& fennow = run.fennow;
    const qint64 server = displayServerPid();
    const double app0 = processCpuSeconds(fennow.processId());
    const double comp0 = composited ? processCpuSeconds(compositor.processId()) : 0;
    const double server0 = server ? processCpuSeconds(server) : 0;
    wait(seconds * 1000);
    figure.app = (processCpuSeconds(fennow.processId()) - app0) / seconds * 100;
    if (composited) {
        figure.compositor = (processCpuSeconds(compositor.processId()) - comp0) / seconds * 100;
    }
    if (server) {
        figure.server = (processCpuSeconds(server) - server0) / seconds * 100;
    }
    if (composited) {
        compositor.kill();
        compositor.waitForFinished(5000);
    }
    return figure;
}

void compositorFigures(int seconds) {
    const CompositedFigure with = idleComposited(seconds, true);
    if (with.app < 0) {
        std::printf("idle CPU under a compositor: xcompmgr is not installed\n");
    } else {
        std::printf("idle CPU puppy idling, xcompmgr running     %6.2f %% of a core   (xcompmgr "
                    "%.2f %%, X server %.2f %%)\n",
                    with.app, with.compositor, with.server);
    }
    const CompositedFigure without = idleComposited(seconds, false);
    std::printf("idle CPU puppy idling, no compositor        %6.2f %% of a core   (X server "
                "%.2f %%)\n",
                without.app, without.server);
}

AppDelegate::Environment environmentFor(const Home& home) {
    AppDelegate::Environment env = AppDelegate::Environment::standard();
    env.store.settings = std::make_shared<QSettingsStore>(home.settingsPath());
    return env;
}

// The in-process delegate's preferences: the home's settings, its login item
// in the home's configuration folder.
class HomePreferences {
public:
    HomePreferences(const Home& home, const AppDelegate::Environment& env)
        : preferences_(env.store.settings, std::make_shared<desktop::AutostartLoginItem>(
                                               fennowPath(), home.path("config"))) {
        FennowPreferences::setShared(&preferences_);
    }
    ~HomePreferences() { FennowPreferences::setShared(nullptr); }

private:
    FennowPreferences preferences_;
};

// The hidden pet: the real delegate in this process, hidden from its menu.
CpuFigure idleHiddenInProcess(int seconds, int* frames) {
    Home home(QStringLiteral("golden"));
    const AppDelegate::Environment env = environmentFor(home);
    HomePreferences preferences(home, env);
    AppDelegate delegate(env, [](PetStore&) { return new QLabel; });
    AppDelegate::setShared(&delegate);
    delegate.launch();
    wait(3000);
    delegate.toggle();
    QProcess* penguins = startPenguins();
    wait(3000);
    int advanced = 0;
    QObject::connect(delegate.pet()->renderer(), &stage::SceneView::frameAdvanced,
                     [&] { ++advanced; });
    const double self0 = selfCpuSeconds();
    const double peng0 = penguins ? processCpuSeconds(penguins->processId()) : 0;
    wait(seconds * 1000);
    CpuFigure figure;
    figure.app = (selfCpuSeconds() - self0) / seconds * 100;
    if (penguins) {
        figure.penguins = (processCpuSeconds(penguins->processId()) - peng0) / seconds * 100;
        penguins->kill();
        penguins->waitForFinished(5000);
        delete penguins;
    }
    *frames = advanced;
    AppDelegate::setShared(nullptr);
    return figure;
}

void cpuFigures(int seconds) {
    const auto report = [](const char* name, const CpuFigure& f) {
        std::printf("idle CPU %-34s %6.2f %% of a core   (xpenguins beside it: %.2f %%)\n", name,
                    f.app, f.penguins);
    };
    CpuFigure settled;
    report("puppy idling", idleOfRealApp(QStringLiteral("golden"), seconds, &settled));
    report("puppy idling, settled (minute 4)", settled);
    report("kitten idling", idleOfRealApp(QStringLiteral("tabby"), seconds, &settled));
    report("kitten idling, settled (minute 4)", settled);
    report("no companion", idleOfRealApp(QString(), seconds));
    int frames = 0;
    report("puppy hidden (in this process)", idleHiddenInProcess(seconds, &frames));
    std::printf("   frames run while hidden: %d\n", frames);
}

// --- one hour on a moved clock, in a process of its own

int memoryRun(const QString& breed, int hour, bool actionsFirst) {
    Home home(breed);
    AppDelegate::Environment env = environmentFor(home);
    Instant simulated = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
    env.store.clock = [&simulated] { return simulated; };
    HomePreferences preferences(home, env);
    AppDelegate delegate(env, [](PetStore&) { return new QLabel; });
    AppDelegate::setShared(&delegate);
    delegate.launch();

    stage::SceneView& view = *delegate.pet()->renderer();
    view.setPaused(false);
    double sceneTime = 1000;
    view.setClock([&sceneTime] { return sceneTime; });
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            sceneTime += 1.0 / 15;
            view.frame();
            delegate.tick();
            QCoreApplication::processEvents();
            if (i % 900 == 899) {
                simulated = simulated + 60;
                delegate.store()->refresh(simulated);
            }
        }
    };

    // Every menu action, each given time to play.
    const std::vector<std::pair<const char*, void (AppDelegate::*)()>> actions = {
        {"openHome", &AppDelegate::openHome},       {"toggle", &AppDelegate::toggle},
        {"toggle", &AppDelegate::toggle},           {"tossBall", &AppDelegate::tossBall},
        {"giveTreats", &AppDelegate::giveTreats},   {"playBubbles", &AppDelegate::playBubbles},
        {"sniffAround", &AppDelegate::sniffAround}, {"petCompanion", &AppDelegate::petCompanion},
        {"giveWater", &AppDelegate::giveWater},     {"napKitten", &AppDelegate::napKitten},
        {"napKitten", &AppDelegate::napKitten},     {"throwYarn", &AppDelegate::throwYarn},
        {"treatKitten", &AppDelegate::treatKitten}, {"waterKitten", &AppDelegate::waterKitten},
    };
    if (actionsFirst) {
        for (const auto& [name, action] : actions) {
            (delegate.*action)();
            frames(15 * 12);
        }
        QTimer::singleShot(300, [] {
            if (QWidget* alert = QApplication::activeModalWidget()) {
                alert->close();
            }
        });
        delegate.about();
    } else {
        frames(15 * 10); // the idle loop's first pass
    }

    const double start = rssAnonMegabytes();
    double peak = start;
    double atHalf = start;
    stage::TextureCache& cache = stage::TextureCache::shared();
    const qint64 hits0 = cache.hits();
    const qint64 misses0 = cache.misses();
    const double cpu0 = selfCpuSeconds();
    for (int done = 0; done < hour; done += 900) {
        frames(std::min(900, hour - done));
        const double now = rssAnonMegabytes();
        peak = std::max(peak, now);
        if (done < hour / 2) {
            atHalf = now;
        }
    }
    std::printf("   %-6s %d frames at %.3f ms of CPU each; texture cache %lld hits, %lld misses, "
                "%.1f MB in %d pictures\n",
                qPrintable(breed), hour, (selfCpuSeconds() - cpu0) / hour * 1000,
                cache.hits() - hits0, cache.misses() - misses0, cache.usedBytes() / 1048576.0,
                cache.count());
    const double end = rssAnonMegabytes();
    std::printf("memory, %-6s one hour on a moved clock: RssAnon after the actions %.1f MB, "
                "peak %.1f MB, end %.1f MB, growth over the last 30 min %.2f MB\n",
                qPrintable(breed), start, peak, end, end - atHalf);
    AppDelegate::setShared(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0) {
            Home home(QString::fromLocal8Bit(argv[i + 2]), true,
                      QString::fromLocal8Bit(argv[i + 1]));
            return 0;
        }
    }
    // The shell draws on a real X display; make bench gives it Xvfb.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_shell: needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    // What the in-process delegate keeps besides its home (the update
    // driver's settings and cache) stays out of the user's folders.
    QTemporaryDir userFolders;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        qputenv(name, QDir(userFolders.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    desktop::ProcessMemory::returnLargeBlocksToTheSystem(); // as fennow's main
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();

    if (const qsizetype at = args.indexOf("--memory-run"); at >= 0 && at + 1 < args.size()) {
        int frames = 54000;
        if (const qsizetype f = args.indexOf("--frames"); f >= 0 && f + 1 < args.size()) {
            frames = std::max(900, args[f + 1].toInt());
        }
        if (const qsizetype c = args.indexOf("--cache-mb"); c >= 0 && c + 1 < args.size()) {
            stage::TextureCache::shared().setBudgetBytes(args[c + 1].toLongLong() << 20);
        }
        return memoryRun(args[at + 1], frames, !args.contains("--no-actions"));
    }
    int seconds = 60;
    if (const qsizetype at = args.indexOf("--seconds"); at >= 0 && at + 1 < args.size()) {
        seconds = std::max(1, args[at + 1].toInt());
    }

    if (args.contains("--decode-only")) {
        decodeFigures();
        return 0;
    }
    if (args.contains("--compositor-only")) {
        compositorFigures(seconds);
        return 0;
    }
    decodeFigures();
    startupFigures();
    cpuFigures(seconds);
    compositorFigures(seconds);
    if (!args.contains("--skip-memory")) {
        std::fflush(stdout);
        for (const char* breed : {"golden", "tabby"}) {
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {"--memory-run", QString::fromLatin1(breed)});
            run.waitForFinished(-1);
        }
    }
    return 0;
}
