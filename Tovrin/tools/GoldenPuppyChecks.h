#pragma once

#include "tools/CheckGroup.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class GoldenPuppyRig;

// The self-test's checks of the warped portrait: the idle loop of a rig
// sampled 481 times over one period, and a scene's pause, wake and stretch,
// hand-over to the idle loop and replay. Each pose is judged against the
// portrait's own curves, written out here from their definitions.
class GoldenPuppyChecks {
public:
    GoldenPuppyChecks() = delete;

    struct RigPose {
        double time = 0; // the loop time, or the wake time while waking
        bool waking = false;
        int layers = 0; // children of the rig
        QSizeF bodySize;
        QPointF bodyPosition;
        QPointF bodyAnchor;
        QPointF tailPosition;
        double tailAngle = 0;
        double eyelids = 0;
        std::vector<QPointF> sources;
        std::vector<QPointF> destinations;
    };
    struct SceneFrame {
        double timestamp = 0;
        double elapsed = 0;
        bool waking = false;
        bool playing = true;
        bool previous = false; // a previous timestamp is held
        RigPose pose;
    };
    struct PortraitObservations {
        std::vector<RigPose> idle;      // b / 120 s for b = 0 to 480
        std::vector<SceneFrame> paused; // updates at 100, 100.05 and, paused, 100.1
        SceneFrame reset;               // elapsed 0, no previous, shown at 0
        SceneFrame started;             // right after the wake was started
        std::vector<SceneFrame> wake;   // 200, then 200 + E / 120 for E = 1 to 720
        SceneFrame replayed;
    };

    static const QString wakeLine;
    static const QString idleLine;
    static PortraitObservations observe();
    static void judgeWake(const PortraitObservations& seen, CheckGroup& group);
    static void judgeIdle(const PortraitObservations& seen, CheckGroup& group);

    // What the rig shows now.
    static RigPose poseOf(const GoldenPuppyRig& rig);
};

// The self-test's portrait step: prints the wake line, then the idle line.
bool runGoldenPuppyChecks();
