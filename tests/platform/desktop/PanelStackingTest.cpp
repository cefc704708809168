// The panel on a real X server: raising it keeps it above other windows but
// never above an open menu, which is a window of its own.
#include "platform/desktop/FloatingPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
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

} // namespace
