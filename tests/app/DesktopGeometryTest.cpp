#include "app/DesktopGeometry.h"

#include <gtest/gtest.h>

namespace {

DesktopScreens oneScreen(QRectF frame, QRectF visible) {
    DesktopScreens screens;
    screens.screens = {{frame, visible}};
    return screens;
}

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

} // namespace

TEST(DesktopGeometry, ClampedPanelOriginKeepsThePanelInside) {
    const QRectF r(100, 50, 800, 600); // x 100...900, y 50...650
    const QSizeF size(360, 200);
    struct Case {
        QPointF origin;
        QPointF expected;
    } cases[] = {
        {{300, 300}, {300, 300}}, // inside: unchanged
        {{20, 300}, {100, 300}},  // left
        {{700, 300}, {540, 300}}, // right: 900 - 360
        {{300, -40}, {300, 50}},  // bottom
        {{300, 600}, {300, 450}}, // top: 650 - 200
        {{-5000, 9000}, {100, 450}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampedPanelOrigin(c.origin, size, r), c.expected)
            << c.origin.x() << "," << c.origin.y();
    }
    // Larger than R: pinned to R's minimum on both axes.
    EXPECT_EQ(clampedPanelOrigin({500, 500}, QSizeF(1000, 700), r), QPointF(100, 50));
}

TEST(DesktopGeometry, PlayFramesAtBothEdgesOfTwoScreens) {
    // A 360 x 200 panel 28 points above the visible bottom, at each edge of a
    // screen, and of a screen with negative coordinates.
    struct Case {
        QRectF visible;
        double panelX;
        QRectF expected;
        double rigX; // the pet keeps its screen spot: panel x + 180 - play x
    } cases[] = {
        {{0, 30, 1440, 900}, 0, {0, 58, 580, 270}, 180},
        {{0, 30, 1440, 900}, 1440 - 360, {860, 58, 580, 270}, 400},
        {{-1200, -100, 1200, 800}, -1200, {-1200, -72, 580, 270}, 180},
        {{-1200, -100, 1200, 800}, -360, {-580, -72, 580, 270}, 400},
    };
    for (const Case& c : cases) {
        const QRectF panel(c.panelX, c.visible.y() + 28, 360, 200);
        const QRectF play = desktopPlayFrame(panel, c.visible);
        expectRect(play, c.expected);
        EXPECT_DOUBLE_EQ(panel.x() + 180 - play.x(), c.rigX);
    }
}

TEST(DesktopGeometry, PlayFrameOnANarrowOrLowScreen) {
    // 400 points wide: the frame is as wide as the screen and starts at its left edge.
    expectRect(desktopPlayFrame(QRectF(600, 10, 360, 200), QRectF(500, 0, 400, 900)),
               QRectF(500, 10, 400, 270));
    // Little room above the panel: the height is what is left up to the top.
    expectRect(desktopPlayFrame(QRectF(100, 700, 360, 200), QRectF(0, 0, 1440, 900)),
               QRectF(0, 700, 580, 200));
}

TEST(DesktopGeometry, ClampToScreenLowersTheBottomByTheGroundOffset) {
    // A screen with a 40-point dock at the bottom and a 24-point bar at the top.
    const DesktopScreens screens = oneScreen({0, 0, 1280, 800}, {0, 40, 1280, 736});
    const QSizeF size(410, 282);
    struct Case {
        QPointF origin;
        double groundOffset;
        QPointF expected;
    } cases[] = {
        {{500, -13}, 13, {500, -13}},        // resting with its feet on the real bottom edge
        {{500, -60}, 13, {500, -13}},        // lower than that: lifted to it
        {{500, -60}, 0, {500, 0}},           // no companion: the screen's real bottom
        {{1100, 700}, 13, {870, 776 - 282}}, // right and top edges
    };
    for (const Case& c : cases) {
        const auto origin =
            clampedPanelFrameOrigin(QRectF(c.origin, size), screens, c.groundOffset);
        ASSERT_TRUE(origin);
        EXPECT_EQ(*origin, c.expected) << c.origin.x() << "," << c.origin.y();
    }
    EXPECT_FALSE(clampedPanelFrameOrigin(QRectF(0, 0, 10, 10), DesktopScreens{}, 0));
}

TEST(DesktopGeometry, ClampToScreenPicksTheScreenUnderTheCentre) {
    DesktopScreens screens;
    screens.screens = {
        {{0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {{-1200, -100, 1200, 900}, {-1200, -100, 1200, 900}},
    };
    screens.mainIndex = 0;
    // On the second screen (negative coordinates): clamped into it.
    EXPECT_EQ(*clampedPanelFrameOrigin(QRectF(-1300, 0, 360, 200), screens, 0), QPointF(-1200, 0));
    EXPECT_EQ(*clampedPanelFrameOrigin(QRectF(-500, -150, 360, 200), screens, 10),
              QPointF(-500, -110));
    // Off every screen (a display went away): back onto the main screen.
    EXPECT_EQ(*clampedPanelFrameOrigin(QRectF(5000, 3000, 360, 200), screens, 0),
              QPointF(920, 600));
    // Without a main screen the first one serves.
    screens.mainIndex = -1;
    EXPECT_EQ(*clampedPanelFrameOrigin(QRectF(5000, 3000, 360, 200), screens, 0),
              QPointF(920, 600));
}

TEST(DesktopGeometry, DefaultPlacementSitsAtTheBottomRight) {
    const DesktopScreens screens = oneScreen({0, 0, 1280, 800}, {0, 40, 1280, 736});
    const auto origin = defaultPanelOrigin(QSizeF(410, 282), screens, 13);
    ASSERT_TRUE(origin);
    EXPECT_DOUBLE_EQ(origin->x() + 410, 1280 - 24); // right edge 24 inside
    EXPECT_DOUBLE_EQ(origin->y(), -13);             // the feet on the real bottom edge
    EXPECT_FALSE(defaultPanelOrigin(QSizeF(410, 282), DesktopScreens{}, 13));
}

TEST(DesktopGeometry, RestingOriginCarriesThePlayDrag) {
    const QRectF resting(900, -13, 410, 282);
    const QRectF play(700, -13, 580, 270);
    EXPECT_EQ(restingOriginAfterPlay(resting, play, play.topLeft()), resting.topLeft());
    EXPECT_EQ(restingOriginAfterPlay(resting, play, QPointF(650, 87)), QPointF(850, 87));
}

TEST(DesktopGeometry, NoticeBubbleStaysOnScreen) {
    const DesktopScreens screens = oneScreen({0, 0, 1280, 800}, {0, 40, 1280, 736});
    const QSizeF bubble(280, 72);
    struct Case {
        QPointF stand;
        QPointF expected;
    } cases[] = {
        {{600, 300}, {460, 300}},   // centred over the pet
        {{1250, 300}, {1000, 300}}, // right edge on the visible right edge
        {{20, 300}, {0, 300}},      // left edge
        {{600, 740}, {460, 704}},   // top on the visible top (776 - 72)
        {{600, 10}, {460, 40}},     // above the dock
        {{3000, 300}, {1000, 300}}, // on no screen: the main screen's frame clamps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noticeOrigin(c.stand, bubble, screens), c.expected)
            << c.stand.x() << "," << c.stand.y();
    }
    // Without any screen the bubble goes where it was asked.
    EXPECT_EQ(noticeOrigin({3000, 300}, bubble, DesktopScreens{}), QPointF(2860, 300));
}

TEST(DesktopGeometry, QtScreensTurnIntoDesktopPoints) {
    // Qt's y-down: a 1280 x 800 main screen with a 24-pixel bar at the top and
    // a second screen to its left, reaching 100 higher.
    const DesktopScreens screens =
        DesktopScreens::fromQt({QRectF(0, 0, 1280, 800), QRectF(-1200, -100, 1200, 900)},
                               {QRectF(0, 24, 1280, 776), QRectF(-1200, -100, 1200, 900)}, 0);
    ASSERT_EQ(screens.screens.size(), 2);
    expectRect(screens.screens[0].frame, QRectF(0, 0, 1280, 800));
    expectRect(screens.screens[0].visibleFrame, QRectF(0, 0, 1280, 776));
    expectRect(screens.screens[1].frame, QRectF(-1200, 0, 1200, 900));
    // A window at Qt's (100, 500) of 410 x 282 stands 18 above the bottom edge.
    const QRectF window = screens.toDesktop(QRectF(100, 500, 410, 282));
    expectRect(window, QRectF(100, 18, 410, 282));
    expectRect(screens.fromDesktop(window), QRectF(100, 500, 410, 282));
    EXPECT_EQ(screens.fromDesktop(screens.toDesktop(QPointF(7, 9))), QPointF(7, 9));
}
