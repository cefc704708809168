// The real fennow on a real X server (Xvfb, no window manager, no tray),
// driven with xdotool. Each test gets its own home, settings and runtime
// folders, a golden puppy household and a full-screen window beneath that
// counts the presses that reach it.
#include "model/HouseholdCodec.h"
#include "model/PetStore.h"
#include "model/QSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// The window beneath everything: counts the presses that reach it.
class PressCounter : public QWidget {
public:
    int presses = 0;
    PressCounter() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("press counter"));
        setGeometry(0, 0, kScreenWidth, kScreenHeight);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    QPoint centre() const { return QPoint(x + width / 2, y + height / 2); }
};

// Runs a short command; its standard output, trimmed.
QString run(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15000);
    if (status) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList& arguments) {
    run(QStringLiteral("xdotool"), arguments);
}

// Waits, serving our own window meanwhile, until `done` holds (or gives up).
template <typename Done> bool eventually(Done done, int timeoutMs = 15000) {
    return QTest::qWaitFor(done, timeoutMs);
}

class DesktopEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"home", "config", "runtime"}) {
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        }
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeHousehold();
        counter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&counter));
    }
    void TearDown() override {
        for (QProcess* process : {&fennow}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    QString settingsPath() const { return path("config/Fennow/Fennow.conf"); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        return env;
    }

    // A golden puppy, not petted lately, with room for happiness to grow.
    void writeHousehold() {
        QSettingsStore settings(settingsPath());
        const Instant now = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
        Companion puppy;
        puppy.breedID = QStringLiteral("golden");
        puppy.name = QStringLiteral("Cookie");
        puppy.adoptedAt = now - 86400;
        puppy.lastCareUpdate = now;
        puppy.lastFoodAt = now;
        puppy.satiety = 80;
        puppy.hydration = 80;
        puppy.happiness = 60;
        Household household;
        household.active = puppy;
        household.shop = ShopState();
        settings.setData(PetStore::householdKey, *HouseholdCodec::encode(household));
        settings.setBoolean(QStringLiteral("fennow.startMinimized"), true);
        ASSERT_TRUE(settings.sync());
    }

    void startFennow(QProcess& process) {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(FENNOW_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // A second launch: its exit status.
    int launchAgain() {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(FENNOW_EXECUTABLE), {});
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    std::optional<QString> visibleWindow(const QString& title) {
        const QString id = run(
            "xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)});
        if (id.isEmpty()) {
            return std::nullopt;
        }
        return id.split('\n').first();
    }
    std::optional<QString> waitForWindow(const QString& title) {
        std::optional<QString> id;
        eventually([&] { return bool(id = visibleWindow(title)); });
        return id;
    }
    WindowGeometry geometry(const QString& id) {
        const QString shell = run("xdotool", {"getwindowgeometry", "--shell", id});
        WindowGeometry g;
        const auto value = [&](const char* key) {
            const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(key),
                                          QRegularExpression::MultilineOption);
            return line.match(shell).captured(1).toInt();
        };
        g.x = value("X");
        g.y = value("Y");
        g.width = value("WIDTH");
        g.height = value("HEIGHT");
        return g;
    }

    std::optional<double> saved(const char* key) {
        QSettingsStore settings(settingsPath());
        return settings.number(QString::fromLatin1(key));
    }
    std::optional<double> happiness() {
        QSettingsStore settings(settingsPath());
        const auto bytes = settings.data(PetStore::householdKey);
        const auto household = bytes ? HouseholdCodec::decode(*bytes) : std::nullopt;
        if (!household || !household->active) {
            return std::nullopt;
        }
        return household->active->happiness;
    }

    void moveMouse(QPoint p) {
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        // Let the pet's tick see the pointer (it looks 30 times a second).
        QTest::qWait(300);
    }
    void clickAt(QPoint p) {
        moveMouse(p);
        xdotool({"click", "1"});
    }
    // Where the puppy sits in its panel: centred, a little above its ground line.
    static QPoint petPoint(const WindowGeometry& panel) {
        return QPoint(panel.x + panel.width / 2, panel.y + panel.height - 63 - 45);
    }
    // Chooses an item of the Home window's "Pet" menu by keyboard.
    void choosePetMenuItem(const QString& homeId, int downs) {
        xdotool({"windowfocus", "--sync", homeId});
        xdotool({"key", "alt+p"});
        QTest::qWait(300);
        for (int i = 0; i < downs; ++i) {
            xdotool({"key", "Down"});
        }
        xdotool({"key", "Return"});
    }

    QTemporaryDir root;
    PressCounter counter;
    QProcess fennow;
};

TEST_F(DesktopEndToEnd, ThePanelRestsBottomRightLetsClicksThroughAndMoves) {
    startFennow(fennow);
    const auto panelId = waitForWindow("Desktop Pet");
    ASSERT_TRUE(panelId) << "the panel appears";
    WindowGeometry panel = geometry(*panelId);
    EXPECT_EQ(panel.x + panel.width, kScreenWidth - 24) << "right edge 24 inside";
    EXPECT_EQ(panel.y + panel.height, kScreenHeight + 13) << "bottom 13 below the screen";
    ASSERT_TRUE(eventually([&] { return saved("anchorX").has_value(); }));
    EXPECT_EQ(saved("anchorX"), double(panel.x));
    EXPECT_EQ(saved("anchorY"), -13.0);

    // A click near the panel's corner reaches the window beneath.
    clickAt(QPoint(panel.x + 3, panel.y + 3));
    EXPECT_TRUE(eventually([&] { return counter.presses == 1; }))
        << "the corner lets clicks through";

    // One on the pet does not, and pets it.
    const double before = happiness().value_or(-1);
    QTest::qWait(600); // not a double click with the last one
    clickAt(petPoint(panel));
    EXPECT_TRUE(eventually([&] { return happiness() == before + 8; }))
        << "petting raised the saved happiness from " << before << " to "
        << happiness().value_or(-1);
    EXPECT_EQ(counter.presses, 1) << "the pet keeps its clicks";

    // A drag moves the panel and saves where it went.
    QTest::qWait(600);
    const QPoint grab = petPoint(panel);
    moveMouse(grab);
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 10; ++step) {
        xdotool({"mousemove", QString::number(grab.x() - 15 * step),
                 QString::number(grab.y() - 8 * step)});
        QTest::qWait(20);
    }
    xdotool({"mouseup", "1"});
    const WindowGeometry dragged = [&] {
        WindowGeometry g;
        eventually([&] {
            g = geometry(*panelId);
            return g.x == panel.x - 150;
        });
        return g;
    }();
    EXPECT_EQ(dragged.x, panel.x - 150);
    EXPECT_EQ(dragged.y, panel.y - 80);
    EXPECT_TRUE(eventually([&] { return saved("anchorX") == double(dragged.x); }));
    EXPECT_EQ(saved("anchorY"), double(kScreenHeight - dragged.y - dragged.height));

    // Killed, it starts again where it was dragged.
    ::kill(static_cast<pid_t>(fennow.processId()), SIGKILL);
    fennow.waitForFinished(5000);
    QProcess again;
    startFennow(again);
    std::optional<QString> reopened;
    EXPECT_TRUE(eventually([&] {
        reopened = visibleWindow("Desktop Pet");
        return reopened && geometry(*reopened).x == dragged.x;
    })) << "the new start takes the lock and shows the panel";
    if (reopened) {
        EXPECT_EQ(geometry(*reopened).y, dragged.y);
    }
    again.kill();
    again.waitForFinished(5000);
}

TEST_F(DesktopEndToEnd, ASecondLaunchOpensHomeWhereThePetMenuHidesAndShowsIt) {
    startFennow(fennow);
    ASSERT_TRUE(waitForWindow("Desktop Pet"));
    EXPECT_FALSE(visibleWindow("Fennow")) << "started minimised";

    EXPECT_EQ(launchAgain(), 0);
    const auto homeId = waitForWindow("Fennow");
    ASSERT_TRUE(homeId) << "the running one opens Home";

    // Without a tray, the pet's menu is in Home's menu bar: Hide, then Show.
    choosePetMenuItem(*homeId, 1);
    EXPECT_TRUE(eventually([&] { return !visibleWindow("Desktop Pet"); })) << "hidden";
    choosePetMenuItem(*homeId, 1);
    EXPECT_TRUE(eventually([&] { return bool(visibleWindow("Desktop Pet")); })) << "shown again";

    // A live owner's lock, however old, is not taken over.
    QFile lock(path("runtime/fennow.lock"));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    lock.close();
    EXPECT_EQ(launchAgain(), 0);
    EXPECT_EQ(fennow.state(), QProcess::Running);
    QFile reread(path("runtime/fennow.lock"));
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readLine().trimmed().toLongLong(), fennow.processId());
}

} // namespace
