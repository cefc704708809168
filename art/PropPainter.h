#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The small things the pets play with, eat from and chase, drawn in the same soft
// outlined style as the puppet. Coordinates are puppet units with y up.
class PropPainter {
public:
    static void ball(QPainter& p, QPointF c, double r, double spin, bool tennis);
    // A bowl standing with its rim centre at c; scale 1 is 100 units wide. The back
    // half (inside, contents) and the front half are drawn separately so a head can dip in.
    static void bowlBack(QPainter& p, QPointF c, double scale, bool water, double fill,
                         double time);
    static void bowlFront(QPainter& p, QPointF c, double scale, bool water);
    // One half of a bowl (the back when front is false) at the given opacity; nothing at 0.
    static void fadingBowl(QPainter& p, bool front, double opacity, QPointF c, double scale,
                           bool water, double fill, double time);
    static void treatBone(QPainter& p, QPointF c, double size, double angle);
    static void fishTreat(QPainter& p, QPointF c, double size, double angle);
    static void bubble(QPainter& p, QPointF c, double r, double pop);
    static void butterfly(QPainter& p, QPointF c, double size, double flap, double angle);
    static void hand(QPainter& p, QPointF tip, double angle, double size, double curl);
    static void yarn(QPainter& p, QPointF c, double r, double spin, QPointF tail);
    static void sparkle(QPainter& p, QPointF c, double size, QColor color);
    // A round cushion bed, its bottom centre at c; w units wide.
    static void bed(QPainter& p, QPointF c, double w, double h, QColor color, bool front);
};
