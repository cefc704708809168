/*
 * Both functions expand TOVRIN_POSE_FIELDS, so a field added there is mixed and compared with no
 * edit here; mix leaves t unclamped.
 */
#include "Pose.h"

#include <algorithm>
#include <cmath>

Pose Pose::mix(const Pose& a, const Pose& b, double t) {
    Pose r;
#define TOVRIN_POSE_MIX(name, value) r.name = a.name + (b.name - a.name) * t;
    TOVRIN_POSE_FIELDS(TOVRIN_POSE_MIX)
#undef TOVRIN_POSE_MIX
    return r;
}

double Pose::distance(const Pose& a, const Pose& b) {
    double d = 0;
#define TOVRIN_POSE_DIST(name, value) d = std::max(d, std::abs(a.name - b.name));
    TOVRIN_POSE_FIELDS(TOVRIN_POSE_DIST)
#undef TOVRIN_POSE_DIST
    return d;
}
