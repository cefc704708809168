// The panel on a real X server: raising it keeps it above other windows but
// never above an open menu, which is a window of its own; pixels put straight
// into it show, and survive the window being exposed again, through shared
// memory where the server has it and through the socket where it has not
// (this runs on both). And the pointer the panel follows is asked of the
// server only after it moved.
#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/Pointer.h"
#include "platform/desktop/SharedImageTransfer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The root's children, bottom to top.
std::vector<xcb_window_t> stackingOrder() {
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    std::vector<xcb_window_t> order;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        order.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return order;
}

qsizetype place(xcb_window_t window) {
    const std::vector<xcb_window_t> order = stackingOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == window) {
            return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

TEST(PanelStacking, RaisingThePanelLeavesAnOpenMenuAboveIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    desktop::FloatingPanel panel(QStringLiteral("Desktop Pet"));
    panel.setGeometry(100, 100, 200, 200);
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QMenu menu;
    menu.addAction(QStringLiteral("Give Water"));
    menu.popup(QPoint(150, 150));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const auto panelWindow = static_cast<xcb_window_t>(panel.winId());
    const auto menuWindow = static_cast<xcb_window_t>(menu.winId());

    panel.orderFront(); // what every render of the pet does
    QTest::qWait(50);
    EXPECT_LT(place(panelWindow), place(menuWindow));

    menu.close();
    panel.orderFront();
    QTest::qWait(50);
    EXPECT_GT(place(panelWindow), place(menuWindow)) << "raised again once the menu closed";
}

// A widget that paints a picture it is given, as the pet's view paints the
// picture it keeps.
class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture);
    }
};

QImage patternedPicture(QSize size, uint32_t seed) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t a = (x + y + seed) % 5 == 0 ? 0 : 255;
            const uint32_t c = ((x * 7 + y * 3 + seed * 11) & 0xff) * a / 255;
            line[x] = (a << 24) | (c << 16) | ((255 - c) * a / 255 << 8) | (seed * 40 & 0xff) * a / 255;
        }
    }
    return image;
}

// What the X server holds in `rect` of a 32-bit window.
QImage windowPixels(xcb_window_t window, QRect rect) {
    xcb_connection_t* c = connection();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(rect.x()), int16_t(rect.y()),
                      uint16_t(rect.width()), uint16_t(rect.height()), ~0u),
        nullptr);
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    if (reply) {
        const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
        for (int y = 0; y < rect.height(); ++y) {
            std::copy_n(data + y * rect.width(), rect.width(),
                        reinterpret_cast<uint32_t*>(image.scanLine(y)));
        }
        std::free(reply);
    }
    return image;
}

// A panel on screen, its widget painting `picture` as the pet's view paints
// the picture it keeps.
struct ShownPanel {
    ShownPanel(QSize size, const QImage& picture) {
        panel.setGeometry(100, 100, size.width(), size.height());
        view = new PictureWidget(&panel);
        view->setGeometry(0, 0, size.width(), size.height());
        view->picture = picture;
        panel.orderFront();
        exposed = QTest::qWaitForWindowExposed(&panel);
        QTest::qWait(100);
        window = static_cast<xcb_window_t>(panel.winId());
    }
    desktop::FloatingPanel panel{QStringLiteral("Desktop Pet")};
    PictureWidget* view = nullptr;
    bool exposed = false;
    xcb_window_t window = 0;
};

// `area` of `picture` in place of what `into` had there.
void replaceArea(QImage& into, const QImage& picture, const QRect& area) {
    QPainter p(&into);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), picture, area);
}

TEST(PanelStacking, PixelsPutStraightIntoThePanelShowAndSurviveAnExpose) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    const QSize size(60, 40);
    const QImage before = patternedPicture(size, 1);
    ShownPanel shown(size, before);
    ASSERT_TRUE(shown.exposed);
    const xcb_window_t window = shown.window;
    ASSERT_EQ(windowPixels(window, QRect(QPoint(0, 0), size)), before);

    // The view's next picture, its changed part put straight into the window.
    const QImage after = patternedPicture(size, 2);
    shown.view->picture = after;
    const QRect changed(10, 5, 30, 20);
    ASSERT_TRUE(shown.panel.presentPixels(after, changed, QPoint(0, 0)));
    QImage expected = before;
    replaceArea(expected, after, changed);
    EXPECT_EQ(windowPixels(window, QRect(QPoint(0, 0), size)), expected);

    // The window is exposed again (as when another window uncovers it): what
    // shows is what the widgets paint now, not the older picture Qt's
    // backing store still holds.
    xcb_clear_area(connection(), 1, window, 0, 0, 0, 0);
    xcb_flush(connection());
    QTest::qWait(200);
    EXPECT_EQ(windowPixels(window, QRect(QPoint(0, 0), size)), after);
}

// Pictures presented while the server is too busy to read any of them come
// out in order once it reads them: a shared segment still to be read is not
// written again (that frame goes through the socket, behind the others).
TEST(PanelStacking, FramesPresentedWhileTheServerIsBusyShowInOrder) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    const QSize size(120, 90);
    ShownPanel shown(size, patternedPicture(size, 1));
    ASSERT_TRUE(shown.exposed);
    desktop::FloatingPanel& panel = shown.panel;
    const xcb_window_t window = shown.window;
    const QRect all(QPoint(0, 0), size);

    // Whole frames, each read back, so that every segment is in use and big
    // enough: nothing below needs an answer from the server.
    QImage expected;
    for (uint32_t frame = 0; frame < 6; ++frame) {
        expected = patternedPicture(size, 20 + frame);
        ASSERT_TRUE(panel.presentPixels(expected, all, QPoint(0, 0)));
        ASSERT_EQ(windowPixels(window, all), expected) << frame;
    }

    // While another client holds the server, it reads nothing of ours.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    xcb_grab_server(other);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    for (uint32_t frame = 0; frame < 10; ++frame) {
        // Small areas, each overlapping the one before, so the socket never fills.
        const QImage picture = patternedPicture(size, frame + 2);
        const QRect changed(int(frame) * 6, int(frame) * 4, 30, 20);
        ASSERT_TRUE(panel.presentPixels(picture, changed, QPoint(0, 0))) << frame;
        replaceArea(expected, picture, changed);
    }
    xcb_ungrab_server(other);
    xcb_flush(other);
    xcb_disconnect(other);
    EXPECT_EQ(windowPixels(window, all), expected);
}

bool serverSharesMemory() {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection(), &xcb_shm_id);
    return shm && shm->present;
}

// Once the server has answered, the segments are used again and again,
// grown as pictures grow; without MIT-SHM nothing is sent and the caller
// knows to use the socket.
TEST(PanelStacking, SharedMemoryKeepsCarryingPicturesTheServerHasRead) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    const QSize size(180, 140);
    desktop::FloatingPanel panel(QStringLiteral("Desktop Pet"));
    panel.setGeometry(100, 100, size.width(), size.height());
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    xcb_connection_t* c = connection();
    const auto window = static_cast<xcb_window_t>(panel.winId());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);

    desktop::SharedImageTransfer transfer(c);
    const bool shared = serverSharesMemory();
    EXPECT_EQ(transfer.isAvailable(), shared);
    // From 4.8 KB to 77 KB: past the first segments' size.
    for (int i = 0; i < 10; ++i) {
        const QImage picture = patternedPicture(QSize(40 + 13 * i, 30 + 10 * i), uint32_t(i));
        const QRect source = picture.rect().adjusted(i % 2, 0, 0, -(i % 3));
        const QPoint target(2 + i, 3);
        ASSERT_EQ(transfer.put(window, gc, picture, source, target), shared) << i;
        if (!shared) {
            continue;
        }
        xcb_flush(c);
        // Reading back is a request answered after the put.
        EXPECT_EQ(windowPixels(window, QRect(target, source.size())), picture.copy(source)) << i;
    }
    transfer.close();
    const QImage picture = patternedPicture(QSize(10, 10), 3);
    EXPECT_FALSE(transfer.put(window, gc, picture, picture.rect(), QPoint(0, 0)));
    xcb_free_gc(c, gc);
    xcb_flush(c);
}

// How many requests `f` sends to the X server.
unsigned requestsDuring(const std::function<void()>& f) {
    xcb_connection_t* c = connection();
    const unsigned before = xcb_no_operation(c).sequence;
    f();
    const unsigned after = xcb_no_operation(c).sequence;
    return after - before - 1;
}

// Moves the pointer as a program does (xdotool warps it to a point) or as
// a device does (xdotool's relative moves go through XTEST), then lets the
// events reach us.
void warpPointer(int x, int y) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    QTest::qWait(150);
}
void moveDevice(int dx, int dy) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"),
                                                  QStringLiteral("--"), QString::number(dx),
                                                  QString::number(dy)});
    QTest::qWait(150);
}

TEST(PanelStacking, ThePointerIsAskedAgainOnlyAfterItMoves) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X server";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "needs xdotool";
    }
    const std::shared_ptr<desktop::Pointer> pointer = desktop::Pointer::system();
    warpPointer(200, 150);
    pointer->state();
    EXPECT_EQ(pointer->state().position, QPoint(200, 150));
    EXPECT_EQ(requestsDuring([&] { EXPECT_EQ(pointer->state().position, QPoint(200, 150)); }), 0u)
        << "a resting pointer is not asked again";

    moveDevice(110, 110);
    EXPECT_EQ(pointer->state().position, QPoint(310, 260)) << "a move is seen at once";
    EXPECT_GT(requestsDuring([&] { pointer->state(); }), 0u) << "asked until it rests";
    EXPECT_EQ(requestsDuring([&] { EXPECT_EQ(pointer->state().position, QPoint(310, 260)); }), 0u)
        << "resting again";

    // A warp sends no device event: it is seen when the kept answer is renewed.
    warpPointer(50, 40);
    QTest::qWait(300);
    EXPECT_EQ(pointer->state().position, QPoint(50, 40));
}

} // namespace
