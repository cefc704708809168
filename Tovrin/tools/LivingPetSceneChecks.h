#pragma once

#include "model/PetMotion.h"
#include "tools/CheckGroup.h"
#include "tools/SceneTrace.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

// The desktop pet scene's single-switch checks: the kitten's actions and
// automatic behaviours, the puppy's sniffing walk and the companions' sizes.
// Each builds its own scene, drives it step by step (step n at 100 + n / 60 s),
// records a trace and judges it against the scene's rules.
class LivingPetSceneChecks {
public:
    LivingPetSceneChecks() = delete;

    using Trace = std::vector<SceneSnapshot>;

    static const QString napLine;
    static const QString yawnLine;
    static const QString waterLine;
    static const QString treatLine;
    static const QString yarnLine;
    static const QString tailChaseLine;
    static const QString selfPlayLine;
    static const QString scratchLine;
    static const QString positionLine;
    static const QString sniffWalkLine;
    static const QString companionSizeLine;

    static Trace observeNap();
    static void judgeNap(const Trace& trace, CheckGroup& group);
    static Trace observeYawn();
    static void judgeYawn(const Trace& trace, CheckGroup& group);
    // Water, treat and yarn: three requests, at steps 0, 420 and 540.
    static Trace observeAction(PetMotion motion);
    static void judgeAction(PetMotion motion, const Trace& trace, CheckGroup& group);
    static Trace observeTailChase();
    static void judgeTailChase(const Trace& trace, CheckGroup& group);
    static Trace observeSelfPlay();
    static void judgeSelfPlay(const Trace& trace, CheckGroup& group);
    static Trace observeScratch();
    static void judgeScratch(const Trace& trace, CheckGroup& group);
    static Trace observePosition();
    static void judgePosition(const Trace& trace, CheckGroup& group);
    static Trace observeSniffWalk();
    static void judgeSniffWalk(const Trace& trace, CheckGroup& group);

    // The companions at the desktop's sizes: the drawn height of the visible
    // pixels of each idle loop's first frame, the feet against the ground
    // line, and where an action's picture puts the idle picture.
    struct SizeSample {
        QString breed;
        double factor = 0;  // the size preference's factor
        double growth = 0;  // the companion's age growth
        double height = 0;  // visible height in points
        double feet = 0;    // lowest visible point in scene y
        double ground = 0;  // the ground line it was placed on
        double pixel = 0;   // points per picture pixel
        QRectF idlePicture; // the idle picture's rectangle in the scene
        QRectF actionIdle;  // where the same picture sits during an action
    };
    struct CompanionSizeObservations {
        QRect goldenBounds;
        QRect kittenBounds;
        std::vector<SizeSample> samples;
    };
    static CompanionSizeObservations observeCompanionSize();
    static void judgeCompanionSize(const CompanionSizeObservations& seen, CheckGroup& group);

    static bool runKittenNapCheck();
    static bool runKittenYawnCheck();
    static bool runKittenWaterCheck();
    static bool runKittenTreatCheck();
    static bool runKittenYarnCheck();
    static bool runKittenTailChaseCheck();
    static bool runKittenSelfPlayCheck();
    static bool runKittenScratchCheck();
    static bool runKittenPositionCheck();
    static bool runSniffWalkCheck();
    static bool runCompanionSizeCheck();
};
