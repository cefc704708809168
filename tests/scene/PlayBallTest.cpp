/*
 * Checks PlayBall against hand-worked numbers: throwVelocity turns a drag into a capped velocity,
 * playBounds derives the play rectangle from the view size and ground line, and step moves a ball
 * inside that rectangle under gravity, bouncing off the walls, ceiling and floor until it settles
 * and sets landed. Most cases take one 1/30 s step in the shared kBounds, so each expected value
 * can be traced by hand.
 */
#include "scene/PlayBall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}
// With the ground at 12 in a 410 by 282 view, x runs from 18 to 392, the floor is at 12 + 12 = 24
// and the ceiling at 282 − 20 = 262.
const QRectF kBounds = PlayBall::playBounds(410, 282, 12); // (18, 24) 374 x 238
} // namespace

TEST(PlayBall, ThrowVelocityIsFiveTimesTheDragUpTo600) {
    struct Case {
        QPointF release;
        QPointF velocity;
    };
    const QPointF start(100, 24);
    // The velocity is five times start minus release: (60, 0) gives (300, 0), and a 240 drag gives
    // 1200, which is capped to 600.
    for (const Case& c : {Case{{40, 24}, {300, 0}},   // 60 left: right at 300
                          Case{{-140, 24}, {600, 0}}, // 240 left: capped at 600
                          Case{{100, 24}, {0, 0}},    // released on the centre
                          Case{{110, 24}, {-50, 0}},  // 10 right: left at 50
                          Case{{100, 144}, {0, -600}}}) {
        const QPointF v = PlayBall::throwVelocity(start, c.release);
        EXPECT_NEAR(v.x(), c.velocity.x(), 1e-9);
        EXPECT_NEAR(v.y(), c.velocity.y(), 1e-9);
    }
    // (450, 450) has a length of about 636, so the whole vector is scaled back to 600 rather than
    // each axis being capped.
    EXPECT_NEAR(length(PlayBall::throwVelocity({0, 0}, {-90, -90})), 600, 1e-9);
}

TEST(PlayBall, PlayBoundsFollowTheGroundLine) {
    EXPECT_EQ(kBounds, QRectF(18, 24, 374, 238));
    // On the desktop the ground is at 63: the floor sits 12 above it, the
    // ceiling stays 20 below the top.
    const QRectF desktop = PlayBall::playBounds(410, 282, 63);
    EXPECT_DOUBLE_EQ(desktop.y(), 75);
    EXPECT_DOUBLE_EQ(desktop.y() + desktop.height(), 262);
    EXPECT_EQ(PlayBall::playBounds(20, 30, 12), QRectF(18, 24, 1, 1));
}

TEST(PlayBall, FlightUnderGravity) {
    PlayBall ball{{100, 100}, {120, 60}, false};
    ball.step(1.0 / 30, kBounds);
    // Gravity is 600 per second squared, so vy becomes 60 − 600/30 = 40, and the position then
    // moves with that new velocity.
    EXPECT_DOUBLE_EQ(ball.velocity.y(), 40);
    EXPECT_DOUBLE_EQ(ball.position.x(), 104);
    EXPECT_NEAR(ball.position.y(), 100 + 40.0 / 30, 1e-12);
    // A long frame is shortened to 1/30 s; no time, no change.
    PlayBall slow = ball;
    slow.step(0.5, kBounds);
    ball.step(1.0 / 30, kBounds);
    EXPECT_EQ(slow.position, ball.position);
    const PlayBall before = ball;
    ball.step(0, kBounds);
    ball.step(-1, kBounds);
    EXPECT_EQ(ball.position, before.position);
    EXPECT_EQ(ball.velocity, before.velocity);
}

TEST(PlayBall, WallsAndCeilingBounce) {
    // 390 + 600/30 passes the edge at 392, so x is clamped there and vx reverses at 0.65 of its
    // size.
    PlayBall right{{390, 100}, {600, 0}, false};
    right.step(1.0 / 30, kBounds);
    EXPECT_DOUBLE_EQ(right.position.x(), 392);
    EXPECT_DOUBLE_EQ(right.velocity.x(), -390);
    PlayBall left{{19, 100}, {-300, 0}, false};
    left.step(1.0 / 30, kBounds);
    EXPECT_DOUBLE_EQ(left.position.x(), 18);
    EXPECT_DOUBLE_EQ(left.velocity.x(), 195);
    // Gravity first makes vy 280, so the ceiling halves 280, not 300.
    PlayBall up{{100, 260}, {0, 300}, false};
    up.step(1.0 / 30, kBounds);
    EXPECT_DOUBLE_EQ(up.position.y(), 262);
    EXPECT_DOUBLE_EQ(up.velocity.y(), -280 * 0.5);
}

TEST(PlayBall, FloorBounceFrictionAndRest) {
    // A vy of −220 crosses the floor at 24 and comes back at 0.4 of that, 88, while floor contact
    // scales vx by 0.76.
    PlayBall bounce{{100, 25}, {100, -200}, false};
    bounce.step(1.0 / 30, kBounds);
    EXPECT_DOUBLE_EQ(bounce.position.y(), 24);
    EXPECT_DOUBLE_EQ(bounce.velocity.x(), 76);
    EXPECT_DOUBLE_EQ(bounce.velocity.y(), 220 * 0.4);
    EXPECT_FALSE(bounce.landed);

    PlayBall rolling{{100, 24}, {50, 0}, false}; // |vy| after floor < 18: rolls on
    rolling.step(1.0 / 30, kBounds);
    EXPECT_DOUBLE_EQ(rolling.velocity.y(), 0);
    EXPECT_DOUBLE_EQ(rolling.velocity.x(), 50 * 0.76 * 0.8);
    EXPECT_FALSE(rolling.landed);

    PlayBall resting{{100, 24}, {12, 0}, false}; // 12 * 0.76 * 0.8 < 10: at rest
    resting.step(1.0 / 30, kBounds);
    EXPECT_EQ(resting.velocity, QPointF(0, 0));
    EXPECT_TRUE(resting.landed);
}

TEST(PlayBall, AThrownToyComesToRest) {
    // The drag (120, 64) × 5 = (600, 320) is capped to length 600. The 2000-step limit stops a
    // ball that never lands from looping forever, and the tiny margin allows for rounding at the
    // edges.
    PlayBall ball{{100, 24}, PlayBall::throwVelocity({100, 24}, {-20, -40}), false};
    int steps = 0;
    while (!ball.landed && steps < 2000) {
        ball.step(1.0 / 60, kBounds);
        ++steps;
        ASSERT_TRUE(kBounds.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(ball.position));
    }
    EXPECT_TRUE(ball.landed);
    EXPECT_DOUBLE_EQ(ball.position.y(), 24);
}
