// The real fennow on a real X server (Xvfb), driven with xdotool, under the
// window manager FENNOW_E2E_WM names (openbox, xfwm4, marco; none when
// empty) and, when FENNOW_E2E_COMPOSITOR names one, a compositor. Each test
// gets its own home, settings and runtime folders, a golden puppy household
// and a full-screen window beneath that counts the presses that reach it.
#include "model/HouseholdCodec.h"
#include "model/PetStore.h"
#include "model/QSettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// A plain window that counts the presses that reach it: by default the one
// beneath everything.
class PressCounter : public QWidget {
public:
    int presses = 0;
    explicit PressCounter(const QString& title = QStringLiteral("press counter"),
                          QRect geometry = QRect(0, 0, kScreenWidth, kScreenHeight))
        : QWidget(nullptr, Qt::FramelessWindowHint) {
        setWindowTitle(title);
        setGeometry(geometry);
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

// What the X server says about its windows, asked on our own connection.
xcb_connection_t* x11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}
xcb_window_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root;
}
xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x11(), xcb_intern_atom(x11(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return a;
}
// Children bottom to top, and the parent.
std::vector<xcb_window_t> children(xcb_window_t window, xcb_window_t* parent = nullptr) {
    std::vector<xcb_window_t> list;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x11(), xcb_query_tree(x11(), window), nullptr)) {
        const xcb_window_t* first = xcb_query_tree_children(tree);
        list.assign(first, first + xcb_query_tree_children_length(tree));
        if (parent) {
            *parent = tree->parent;
        }
        std::free(tree);
    }
    return list;
}
// The root's child that holds `window` (a window manager's frame, or the
// window itself).
xcb_window_t topLevel(xcb_window_t window) {
    for (;;) {
        xcb_window_t parent = XCB_NONE;
        children(window, &parent);
        if (parent == XCB_NONE || parent == rootWindow()) {
            return window;
        }
        window = parent;
    }
}
// Its place among the root's children: higher is nearer the top.
int stackPlace(xcb_window_t window) {
    const std::vector<xcb_window_t> order = children(rootWindow());
    const xcb_window_t top = topLevel(window);
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == top) {
            return int(i);
        }
    }
    return -1;
}
std::vector<uint32_t> property32(xcb_window_t window, const char* name) {
    std::vector<uint32_t> values;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x11(), xcb_get_property(x11(), 0, window, atom(name), XCB_ATOM_ANY, 0, 64), nullptr)) {
        if (reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return values;
}
QByteArray wmClass(xcb_window_t window) {
    QByteArray value;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x11(), xcb_get_property(x11(), 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr)) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return value;
}
bool viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr);
    const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return shown;
}
bool overrideRedirect(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr);
    const bool unmanaged = attributes && attributes->override_redirect;
    std::free(attributes);
    return unmanaged;
}
// fennow's shown windows that no window manager takes (menus, tooltips),
// but `except`.
std::vector<xcb_window_t> fennowPopups(xcb_window_t except) {
    std::vector<xcb_window_t> found;
    for (xcb_window_t window : children(rootWindow())) {
        if (window != except && viewable(window) && overrideRedirect(window) &&
            wmClass(window).startsWith("fennow")) {
            found.push_back(window);
        }
    }
    return found;
}
// Whether clicks on `window` reach it (its input shape is not empty).
bool takesClicks(xcb_window_t window) {
    xcb_shape_get_rectangles_reply_t* shape = xcb_shape_get_rectangles_reply(
        x11(), xcb_shape_get_rectangles(x11(), window, XCB_SHAPE_SK_INPUT), nullptr);
    const bool takes = shape && xcb_shape_get_rectangles_rectangles_length(shape) > 0;
    std::free(shape);
    return takes;
}
bool hasType(xcb_window_t window, const char* type) {
    const std::vector<uint32_t> types = property32(window, "_NET_WM_WINDOW_TYPE");
    return std::find(types.begin(), types.end(), atom(type)) != types.end();
}
// Whether a window of `client`'s class lies somewhere inside a window of
// `host`'s class (an icon embedded in a tray).
bool embeddedIn(const QByteArray& client, const QByteArray& host) {
    const std::function<bool(xcb_window_t, bool)> walk = [&](xcb_window_t window, bool inHost) {
        const QByteArray cls = wmClass(window);
        if (inHost && cls.contains(client)) {
            return true;
        }
        inHost = inHost || cls.contains(host);
        for (xcb_window_t child : children(window)) {
            if (walk(child, inHost)) {
                return true;
            }
        }
        return false;
    };
    return walk(rootWindow(), false);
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
        awaitDesktop();
        counter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&counter));
    }
    void TearDown() override {
        for (QProcess* process : {&fennow, &tray}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // The window manager and compositor this run names are started before
    // us (tests/app/e2e/on-desktop.sh), as on a desktop session; each is
    // ready once it has announced itself on the root window.
    void awaitDesktop() {
        const QString manager = qEnvironmentVariable("FENNOW_E2E_WM");
        const QString composite = qEnvironmentVariable("FENNOW_E2E_COMPOSITOR");
        if (!manager.isEmpty()) {
            ASSERT_FALSE(property32(rootWindow(), "_NET_SUPPORTING_WM_CHECK").empty())
                << manager.toStdString() << " manages the screen";
        }
        if (!composite.isEmpty()) {
            const xcb_atom_t selection = atom("_NET_WM_CM_S0");
            ASSERT_TRUE(eventually([selection] {
                xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                    x11(), xcb_get_selection_owner(x11(), selection), nullptr);
                const bool owned = owner && owner->owner != XCB_NONE;
                std::free(owner);
                return owned;
            })) << composite.toStdString()
                << " composites the screen";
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
    // Puts the pointer over the pet and waits until the panel takes clicks
    // there (it lets them through until its tick sees the pointer over the pet).
    void pointAtPet(const QString& panelId, QPoint p) {
        moveMouse(p);
        EXPECT_TRUE(eventually([&] { return takesClicks(xcb_window_t(panelId.toULong())); }))
            << "the panel takes the clicks over the pet";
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

    // Waits for the panel, where it rests.
    std::pair<QString, WindowGeometry> startFennowAndFindPanel() {
        startFennow(fennow);
        const auto panelId = waitForWindow("Desktop Pet");
        if (!panelId) {
            ADD_FAILURE() << "the panel appears";
            return {};
        }
        // Let the first renders settle its size and place.
        QTest::qWait(500);
        return {*panelId, geometry(*panelId)};
    }

    QTemporaryDir root;
    QProcess tray;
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
    pointAtPet(*panelId, petPoint(panel));
    xdotool({"click", "1"});
    EXPECT_TRUE(eventually([&] { return happiness() == before + 8; }))
        << "petting raised the saved happiness from " << before << " to "
        << happiness().value_or(-1);
    EXPECT_EQ(counter.presses, 1) << "the pet keeps its clicks";

    // A drag moves the panel and saves where it went.
    QTest::qWait(600);
    const QPoint grab = petPoint(panel);
    pointAtPet(*panelId, grab);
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

TEST_F(DesktopEndToEnd, TheMenuOpensAboveThePanelAndARaisedWindowDoesNotHideThePet) {
    const auto [panelId, panel] = startFennowAndFindPanel();
    ASSERT_FALSE(panelId.isEmpty());
    const auto panelWindow = xcb_window_t(panelId.toULong());

    // The right click's menu opens over the pet, above the panel.
    pointAtPet(panelId, petPoint(panel));
    xdotool({"click", "3"});
    std::vector<xcb_window_t> menus;
    ASSERT_TRUE(eventually([&] {
        menus = fennowPopups(panelWindow);
        return !menus.empty();
    })) << "the menu opens";
    QTest::qWait(300); // the ticks while it is open
    EXPECT_GT(stackPlace(menus.front()), stackPlace(panelWindow)) << "the panel does not cover it";
    xdotool({"key", "Escape"});
    EXPECT_TRUE(eventually([&] { return fennowPopups(panelWindow).empty(); })) << "it closes";

    // A plain window shown and raised over the panel's place: the panel is
    // back above it at once.
    PressCounter raised(
        QStringLiteral("raised window"),
        QRect(panel.x - 20, panel.y - 20, panel.width + 40, kScreenHeight - panel.y + 20));
    QElapsedTimer shown;
    raised.show();
    raised.raise();
    shown.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&raised));
    const auto raisedWindow = xcb_window_t(raised.winId());
    EXPECT_TRUE(eventually([&] { return stackPlace(panelWindow) > stackPlace(raisedWindow); }))
        << "the panel comes back above the raised window";
    // Seen, not judged: the figure for the record.
    std::printf("panel above the raised window again after %lld ms\n",
                static_cast<long long>(shown.elapsed()));
    RecordProperty("panelAboveAgainMs", int(shown.elapsed()));

    // So the pet, not the window, takes a click on it.
    const double before = happiness().value_or(-1);
    pointAtPet(panelId, petPoint(panel));
    xdotool({"click", "1"});
    EXPECT_TRUE(eventually([&] { return happiness() == before + 8; }))
        << "petting raised the saved happiness from " << before << " to "
        << happiness().value_or(-1);
    EXPECT_EQ(raised.presses, 0) << "the raised window stays behind the pet";
}

TEST_F(DesktopEndToEnd, HoveringThePetShowsItsTooltip) {
    const auto [panelId, panel] = startFennowAndFindPanel();
    ASSERT_FALSE(panelId.isEmpty());
    pointAtPet(panelId, petPoint(panel));
    // A pointer that rests after a few small moves over the pet.
    for (int step = 0; step < 3; ++step) {
        xdotool({"mousemove_relative", "--", "2", "1"});
        QTest::qWait(100);
    }
    const auto panelWindow = xcb_window_t(panelId.toULong());
    EXPECT_TRUE(eventually(
        [&] {
            const std::vector<xcb_window_t> popups = fennowPopups(panelWindow);
            return std::any_of(popups.begin(), popups.end(), [](xcb_window_t window) {
                return hasType(window, "_NET_WM_WINDOW_TYPE_TOOLTIP");
            });
        },
        5000))
        << "the tooltip shows";
}

// At login the desktop's panel, with its tray, often starts after us.
TEST_F(DesktopEndToEnd, ATrayStartedLaterGetsTheIconEveryTimeItComes) {
    const auto [panelId, panel] = startFennowAndFindPanel();
    ASSERT_FALSE(panelId.isEmpty());
    for (int round = 0; round < 2; ++round) {
        tray.setProcessEnvironment(environment());
        tray.start(QStringLiteral("trayer"),
                   {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                    "--SetDockType", "true"});
        ASSERT_TRUE(tray.waitForStarted(10000));
        EXPECT_TRUE(eventually([] { return embeddedIn("fennow", "trayer"); }))
            << "the icon is in the tray, round " << round;
        tray.terminate();
        ASSERT_TRUE(tray.waitForFinished(5000));
        EXPECT_TRUE(eventually([] { return !embeddedIn("fennow", "trayer"); }));
    }
    EXPECT_EQ(fennow.state(), QProcess::Running);
}

} // namespace
