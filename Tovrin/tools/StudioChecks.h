#pragma once

#include "studio/GoldenPawPose.h"
#include "tools/CheckGroup.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

// The self-test's checks of the 2D studio players: scratch and stretch, the
// seated loop, the greeting and the walk. Observe, judge and run, as the
// other checks.
class StudioChecks {
public:
    StudioChecks() = delete;

    // A studio clip scene's pause and replay drive: updates at 100, 100.05
    // and, paused, 100.1, then the replay.
    struct PauseReplay {
        std::vector<double> elapsed; // after each of the three updates
        double replayElapsed = -1;
        bool replayPlaying = false;
        bool replayPrevious = true; // a previous timestamp kept after the replay
        int replayFrame = -1;       // the frame shown after the replay
        std::vector<int> frames;    // the frame shown after each update
    };

    // --- scratch and stretch
    struct Sheet {
        QString name;
        std::vector<QPointF> offsets;
        std::vector<QRect> bounds; // visible pixels, origin bottom left
        std::vector<QSize> sizes;
    };
    struct SchedulePose {
        double time = 0;
        int sheet = -1; // 0 scratch, 1 rest, 2 stretch
        int frame = -1;
        QSizeF size;
        QPointF position;
    };
    struct ScratchObservations {
        Sheet scratch;
        Sheet rest;
        Sheet stretch;
        std::vector<SchedulePose> poses; // the rig, every 1/24 s to 480 s
        PauseReplay scene;
    };
    static const QString silhouettesLine;
    static const QString scheduleLine;
    // "CHECK: recovery frame <n> vertical offset <dy>" for the stretch's
    // recovery frames (21 to 24).
    static std::vector<QString> recoveryLines(const std::vector<QPointF>& stretchOffsets);
    static ScratchObservations observeScratch();
    static void judgeSilhouettes(const ScratchObservations& seen, CheckGroup& group);
    static void judgeSchedule(const ScratchObservations& seen, CheckGroup& group);

    // --- seated loop
    struct SpritePose {
        double time = 0;
        int frame = -1;
        QSizeF size;
        QPointF position;
        QPointF anchor;
        QSize picture;
    };
    struct SeatedObservations {
        std::vector<QRect> bounds;
        std::vector<QSize> sizes;
        std::vector<SpritePose> shows; // 96 shows, i / 24 s
        PauseReplay scene;
    };
    static const QString seatedLine;
    static SeatedObservations observeSeated();
    static void judgeSeated(const SeatedObservations& seen, CheckGroup& group);

    // --- greeting
    struct GreetingObservations {
        std::vector<QRect> bounds;
        std::vector<QSize> sizes;
        std::vector<SpritePose> shows; // at 0, at the jump's peak, at 3 s
    };
    static const QString greetingLine;
    static GreetingObservations observeGreeting();
    static void judgeGreeting(const GreetingObservations& seen, CheckGroup& group);

    // --- walk
    struct GaitPose {
        double distance = 0;
        double time = 0;
        double stop = 0;
        std::array<GoldenPawPose, 4> contacts;
        std::array<QPointF, 4> paws;
        std::array<double, 4> pawTurns{};
        QPointF torso;
        double torsoTurn = 0;
        QPointF head;
        double headTurn = 0;
        std::array<double, 2> earTurns{};
        QPointF tail;
        double tailTurn = 0;
        QPointF rig; // the rig's position in its scene
    };
    struct GaitObservations {
        int contactsPerPose = 4;
        std::vector<GaitPose> poses; // 97 poses over one cycle
    };
    struct WalkObservations {
        int parts = 0;
        int walkFrames = 0;
        double width = 0;
        std::vector<GaitPose> shows; // the scene at i / 24 s, 0 to 6.5 s
        PauseReplay scene;
    };
    static const QString gaitLine;
    static const QString walkLine;
    static GaitObservations observeGait();
    static void judgeGait(const GaitObservations& seen, CheckGroup& group);
    static WalkObservations observeWalk();
    static void judgeWalk(const WalkObservations& seen, CheckGroup& group);
};

// The self-test's studio steps.
bool verifyScratchBehaviours();
bool verifySeatedLoop();
bool verifyGreeting();
bool verifyWalkingGait();
bool verifyWalk();
