#pragma once

#include <QPointF>
#include <QRectF>

// The toy's physical state during ball play. Scene coordinates, y up: a
// rectangle's y() is its lowest edge (the floor) and y() + height() its ceiling.
struct PlayBall {
    QPointF position; // centre of the toy
    QPointF velocity; // points per second
    bool landed = false;

    static constexpr double gravity = 600;
    static constexpr double maxStep = 1.0 / 30;

    // One physics step within `bounds` (gravity, walls, ceiling, floor with
    // friction and rest); steps longer than 1/30 s are shortened to it.
    void step(double dt, const QRectF& bounds);

    // The throw for a drag from `start` back to `release`: opposite to the drag,
    // 5 x its length, at most 600 points per second.
    static QPointF throwVelocity(const QPointF& start, const QPointF& release);

    // The rectangle the toy's centre stays in, for a scene of `width` x `height`
    // whose ground line is `groundY`: from 12 above the ground up to 20 below
    // the top, and 18 in from either side.
    static QRectF playBounds(double width, double height, double groundY);
};
