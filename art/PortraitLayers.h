#pragma once

#include "PetStyle.h"
#include "Pose.h"

#include <QImage>
#include <QPointF>

// "GoldenPuppyLayers-collar": the warped portrait's two layers side by side. The left half
// holds the seated puppy with a collar, three-quarter left, without its tail; the right
// half holds the tail alone, its base at the lower left. The portrait cuts each half to
// its visible box and reads the body in that box's normalised coordinates (u right, v up).
class PortraitLayers {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    static QImage picture();

    // What the portrait expects of the body, in its box's u, v: the eyes' ellipses (the
    // lids cover them), the breathing chest and the tail's base.
    static constexpr QPointF kEyes[2] = {{0.278, 0.810}, {0.501, 0.786}};
    static constexpr QPointF kEyeRadius{0.067, 0.055};
    static constexpr double kFurAbove = 1.4; // the lid's fur is this many radii above
    static constexpr QPointF kTailBase{0.84, 0.18};
    static constexpr QPointF kTailAnchor{0.12, 0.12}; // in the tail's own box

    static PetStyle style();
    static Pose pose();
};
