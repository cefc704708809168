#pragma once

#include "PetStyle.h"
#include "Pose.h"

#include <QImage>
#include <QPointF>

// "GoldenRestMaster" and "GoldenRestBlink": the rest loop's two stills of the seated
// puppy, three-quarter left with its tail raised on the right. The loop's shader swings
// the tail and closes the eyes over the master, reading both pictures in one space of
// 384 × 256 units, y up, two pixels per unit.
class RestStills {
public:
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 512;
    static constexpr double kPixelsPerUnit = 2;

    // The shader's geometry, in units.
    static constexpr QPointF kTailPivot{249, 56};
    static constexpr QPointF kTailRoot{251, 66};
    static constexpr QPointF kTailRootRadii{25, 20};
    static constexpr double kTailBottom = 54;
    static constexpr double kTailTop = 148;
    static constexpr double kSwing = 0.22; // the tail's largest swing, radians
    static constexpr QPointF kOpenEyes[2] = {{161, 179}, {193, 178}};
    static constexpr QPointF kClosedEyes[2] = {{158, 179}, {197, 178}};
    static constexpr QPointF kEyeRadii{14, 16};
    static constexpr double kEyeFloor = 173; // the eye's mask is whole above this
    static constexpr double kGround = 16;    // the paws' line (the seated still's)

    static QImage master();
    static QImage blink();

    // The tail region's left edge at height y: mix(249, 260, smoothstep(88, 120, y)).
    static double tailEdge(double y);
    static bool inTailShape(QPointF unit);
    static bool inTailRoot(QPointF unit);
    // A pixel's centre in units, and back.
    static QPointF unitOf(QPointF pixel);
    static QPointF pixelOf(QPointF unit);

    static PetStyle style();
    static Pose pose(bool eyesOpen);
};
