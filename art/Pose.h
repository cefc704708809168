#pragma once

#include <array>

// One pose of the articulated pet puppet. Lengths are puppet units (one unit is one
// pixel of the puppy's canvas at scale 1), angles are degrees, y points up and x
// points the way the pet faces. Every field takes part in keyframe interpolation.
struct Pose {
#define TOVRIN_POSE_FIELDS(X)                                                                      \
    X(x, 0)      /* root offset along the ground */                                                \
    X(y, 0)      /* root lift above the ground */                                                  \
    X(facing, 1) /* 1 faces right, -1 faces left; in between turns through the front view */       \
    X(hipX, 0)                                                                                     \
    X(hipY, 74)   /* hip joint relative to the root */                                             \
    X(bodyAng, 4) /* hip->chest direction, from vertical towards the facing side */                \
    X(bodyLen, 58)                                                                                 \
    X(hipR, 72)                                                                                    \
    X(chestR, 60)                                                                                  \
    X(neckAng, 6)                                                                                  \
    X(neckLen, 84) /* chest->head centre */                                                        \
    X(headTilt, 0)                                                                                 \
    X(headTurn, 0.35) /* turn: -1..1 yaw of the face features */                                   \
    X(eyeOpen, 1)                                                                                  \
    X(happyEyes, 0)                                                                                \
    X(lookX, 0)                                                                                    \
    X(lookY, 0)                                                                                    \
    X(mouthOpen, 0)                                                                                \
    X(tongue, 0.35)                                                                                \
    X(earL, 0)                                                                                     \
    X(earR, 0)                                                                                     \
    X(tailAng, 62)                                                                                 \
    X(tailCurl, 0.5)                                                                               \
    X(fLx, -32) /* front paws relative to the root */                                              \
    X(fLy, 0)                                                                                      \
    X(fRx, 32)                                                                                     \
    X(fRy, 0)                                                                                      \
    X(hLx, -70) /* hind paws relative to the root */                                               \
    X(hLy, 0)                                                                                      \
    X(hRx, 70)                                                                                     \
    X(hRy, 0)                                                                                      \
    X(side, 0)    /* 0 front three-quarter view, 1 side view (far legs behind the body) */         \
    X(squash, 1)  /* vertical scale about the root */                                              \
    X(roll, 0)    /* whole-body rotation about the body centre */                                  \
    X(lieDown, 0) /* 0 seated haunches, 1 haunches folded flat */                                  \
    X(breath, 0)  /* chest swell, -1..1 */                                                         \
    X(away, 0)    /* 1: a turn shows the pet's back instead of its front */

#define TOVRIN_POSE_DECLARE(name, value) double name = value;
    TOVRIN_POSE_FIELDS(TOVRIN_POSE_DECLARE)
#undef TOVRIN_POSE_DECLARE

    // Linear mix a..b by t in [0, 1], field by field.
    static Pose mix(const Pose& a, const Pose& b, double t);
    // Largest absolute field difference, for continuity checks of scripts.
    static double distance(const Pose& a, const Pose& b);
};

// A copy of `base` with `edit` applied: a pose that differs from another in a few fields.
template <typename F> Pose with(Pose base, F edit) {
    edit(base);
    return base;
}
