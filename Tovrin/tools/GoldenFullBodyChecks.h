#pragma once

#include "tools/CheckGroup.h"

#include <QVector3D>

#include <array>
#include <vector>

class GoldenFullBody;

// The self-test's check of the 3D full-body model: its bow, legs, feet,
// chest and hips, its end and its camera presets, observed on the model the
// self-test made and judged against the movement's own curves.
class GoldenFullBodyChecks {
public:
    GoldenFullBodyChecks() = delete;

    struct Pose {
        double time = 0;
        QVector3D chest, hips, head;
        double headPitch = 0;
        QVector3D spine;        // the segment's midpoint
        double spineHeight = 0; // its capsule's height
        std::array<QVector3D, 4> paws;
        std::array<QVector3D, 4> limbs; // the legs' midpoints
        QVector3D tail;
        double rootYaw = 0;
        bool frontStraight = false;
    };
    struct Camera {
        QVector3D position;
        double lookError = 0; // angle between its front and the look-at direction
    };
    struct BowObservations {
        std::vector<Pose> poses; // 0, 0 again, i / 120 for i = 1 to 840, 3.3, 7
        Camera side;
        Camera front;
    };

    static const QString bowLine;
    static BowObservations observeBow(GoldenFullBody& model);
    static void judgeBow(const BowObservations& seen, CheckGroup& group);
    // The self-test's step on its model.
    static bool verifyBow(GoldenFullBody& model);
};
