/*
 * Tests PetNotice, a speech bubble placed in desktop points above a point where the pet stands,
 * kept within the visible frame of fake screens and hidden after a while by a manual scheduler the
 * test advances.
 */
#include "app/PetNotice.h"

#include "ShellFixture.h"

#include <QLabel>
#include <QWindow>

namespace {

class PetNoticeTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    PetNotice notice{screens, scheduler, QImage()};

    // The bubble's frame in desktop points (y up from the screen's bottom).
    QRectF shown() {
        // Turns Qt's top-down geometry into desktop points, flipping y at 900; for example a
        // 72-high panel at Qt y 28 has desktop y 900 - 28 - 72 = 800.
        const QRect g = notice.panel()->geometry();
        return QRectF(g.x(), 900 - g.y() - g.height(), g.width(), g.height());
    }
};

// Traced through the cases: the 280-wide bubble is centred on the stand point, so x 600 gives 460.
// At x 1400 it would reach 1540, so it is moved back to 1440 - 280 = 1160. At y 840 its top would
// pass 875, so it drops to 803. At y 20 it is raised to the frame's bottom at 70.
TEST_F(PetNoticeTest, TheBubbleStandsOnThePointAndStaysOnScreen) {
    // Visible frame in desktop points: x 0...1440, y 70...875.
    struct Case {
        const char* name;
        QPointF stand;
        QPointF origin;
    } cases[] = {
        {"above the pet", {600, 300}, {460, 300}},
        {"near the right edge", {1400, 300}, {1440 - 280, 300}},
        {"head near the top", {600, 840}, {460, 875 - 72}},
        {"below the dock's top", {600, 20}, {460, 70}},
    };
    for (const Case& c : cases) {
        notice.show(QStringLiteral("Cookie is full and isn’t hungry right now."), c.stand.x(),
                    c.stand.y());
        EXPECT_EQ(shown().topLeft(), c.origin) << c.name;
        EXPECT_EQ(shown().size(), QSizeF(280, 72)) << c.name;
    }
    EXPECT_EQ(notice.label()->text(), QStringLiteral("Cookie is full and isn’t hungry right now."));
    EXPECT_EQ(notice.panel()->windowTitle(), QStringLiteral("Pet notification"));
}

// The first notice appears at 0 s and the second at 2 s. The bubble is still visible at 5.4 s and
// gone by 5.6 s, which shows the second notice restarted the time shown.
TEST_F(PetNoticeTest, ASecondNoticeRestartsTheTimeShown) {
    notice.show(QStringLiteral("first"), 600, 300);
    EXPECT_TRUE(notice.panel()->isVisible());
    scheduler->advance(2);
    notice.show(QStringLiteral("second"), 700, 300);
    EXPECT_EQ(notice.label()->text(), QStringLiteral("second"));
    scheduler->advance(3.4);
    EXPECT_TRUE(notice.panel()->isVisible()) << "5.4 s after the first, 3.4 after the second";
    scheduler->advance(0.2);
    EXPECT_FALSE(notice.panel()->isVisible());
}

TEST_F(PetNoticeTest, ClicksGoThroughTheBubble) {
    notice.show(QStringLiteral("hello"), 600, 300);
    // The click-through is checked both on the native window flags and through the panel's own
    // accessor.
    EXPECT_TRUE(notice.panel()->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(notice.panel()->isClickThrough());
}

TEST_F(PetNoticeTest, WithoutScreensTheBubbleGoesWhereItWasAsked) {
    screens->list.clear();
    notice.show(QStringLiteral("hello"), 3000, 300);
    // No screen gives no flip axis: desktop y and Qt's y meet at 0.
    EXPECT_EQ(notice.panel()->pos(), QPoint(2860, -372));
}

} // namespace
