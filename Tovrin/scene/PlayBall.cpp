/*
 * Moves a thrown toy under gravity inside a rectangle, turns a drag into a launch velocity, and
 * derives that rectangle from the scene's size and ground line. y grows upward: the bounds' lowest
 * y is the floor and the highest is the ceiling.
 */
#include "scene/PlayBall.h"

#include <algorithm>
#include <cmath>

// A zero, negative or NaN `dt` leaves the ball untouched. Longer steps are cut to `maxStep`, and
// velocity changes before position.
void PlayBall::step(double dt, const QRectF& bounds) {
    if (!(dt > 0)) {
        return;
    }
    const double h = std::min(dt, maxStep);
    velocity.ry() -= gravity * h;
    position += velocity * h;

    const double minX = bounds.x();
    const double maxX = bounds.x() + bounds.width();
    const double minY = bounds.y();
    const double maxY = bounds.y() + bounds.height();
    // The side walls clamp the ball and send it back inward at 65% of its speed.
    if (position.x() < minX) {
        position.rx() = minX;
        velocity.rx() = std::abs(velocity.x()) * 0.65;
    }
    if (position.x() > maxX) {
        position.rx() = maxX;
        velocity.rx() = -std::abs(velocity.x()) * 0.65;
    }
    if (position.y() > maxY) {
        position.ry() = maxY;
        velocity.ry() = -std::abs(velocity.y()) * 0.5;
    }
    // On the floor, horizontal speed loses 24% and the bounce keeps 40%. For example, landing at
    // vy -30 bounces at 12, below 18, so vertical motion stops. A vx of 20 then drops to 12.16,
    // still rolling. Only below 10 does the ball stop and set `landed`.
    if (position.y() < minY) {
        position.ry() = minY;
        velocity.rx() *= 0.76;
        velocity.ry() = std::abs(velocity.y()) * 0.4;
        if (std::abs(velocity.y()) < 18) {
            velocity.ry() = 0;
            velocity.rx() *= 0.8;
            if (std::abs(velocity.x()) < 10) {
                velocity = QPointF(0, 0);
                landed = true;
            }
        }
    }
}

// The launch is opposite to the drag, like a slingshot: five times the drag length, capped at
// speed 600 once the drag exceeds 120 points. For example, a 200-point drag gives factor 3 and
// speed 600. Drags under 1 point keep factor 5.
QPointF PlayBall::throwVelocity(const QPointF& start, const QPointF& release) {
    const QPointF v = start - release;
    const double d = std::hypot(v.x(), v.y());
    double factor = 5;
    if (d >= 1 && 600 / d < 5) {
        factor = 600 / d;
    }
    return v * factor;
}

// For example, width 400, height 300 and groundY 40 give x from 18 to 382 and y from 52 to 280.
// Each side is at least 1.
QRectF PlayBall::playBounds(double width, double height, double groundY) {
    const double floor = groundY + 12;
    const double ceiling = height - 20;
    return QRectF(18, floor, std::max(width - 36, 1.0), std::max(ceiling - floor, 1.0));
}
