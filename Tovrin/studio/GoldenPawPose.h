#pragma once

#include <QPointF>

// Where the gait puts one paw (rig coordinates, y up) and whether it stands
// on the ground there.
struct GoldenPawPose {
    QPointF point;
    bool planted = false;
};
