#pragma once

#include "model/PetMotion.h"
#include "tools/CheckGroup.h"
#include "tools/GoldenReferenceRigChecks.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

// The clip-rig checks that are not the rig's own: the transition suite, the
// idle loop with its hand-offs and the studio scene's pause, and the desktop
// scene's feeding visit. Observe, judge and run, as GoldenReferenceRigChecks.
class PuppyClipChecks {
public:
    PuppyClipChecks() = delete;

    using Step = GoldenReferenceRigChecks::Step;

    // --- the transition suite: every clip of the table, then sleep and wake.
    struct SuiteClip {
        QString name;
        ClipExpectation clip;
        GoldenRigProbe idle;     // after the idle update at 3.2
        std::vector<Step> plays; // every 1/60 s from 3.2 to the end
        GoldenRigProbe after;    // the idle update 1/60 s after the end
    };
    struct SleepObservations {
        std::vector<Step> updates; // sleeping at 1 and 7, then idle at 8, 8.5, 8.52
    };
    // The clip's line: "PASS: <name> frames <first>...<last>, matched idle <idle>, ...".
    static QString suiteLine(const QString& name, const ClipExpectation& clip);
    static const QString sleepLine;
    static std::vector<SuiteClip> observeSuite();
    static void judgeSuiteClip(const SuiteClip& seen, CheckGroup& group);
    static SleepObservations observeSleep();
    static void judgeSleep(const SleepObservations& seen, CheckGroup& group);

    // --- the idle loop, its hand-offs and the reference scene's pause.
    struct AlphaLoopObservations {
        int frameCount = 0;
        // Frame 0's pixels: fully transparent and fully opaque ones.
        bool transparentPixels = false;
        bool opaquePixels = false;
        // Whether frame i and frame (i + 1) mod 120 differ in any pixel.
        std::vector<bool> differsFromNext;
        std::vector<Step> idle;     // the 360 idle updates
        std::vector<Step> handoffs; // petting 16, showIdle 19, look 20, showIdle 26
        double rigScale = 0;
        // The reference scene: elapsed and idle frame after 100, 100.05 and,
        // paused, 100.1.
        std::vector<double> sceneElapsed;
        std::vector<int> sceneFrames;
    };
    static const QString alphaLoopLine;
    static AlphaLoopObservations observeAlphaLoop();
    static void judgeAlphaLoop(const AlphaLoopObservations& seen, CheckGroup& group);

    // --- the desktop feeding visit.
    struct FeedingUpdate {
        double clock = 0;
        bool visit = false;
        double visitElapsed = 0;
        QString actionKind;
        int foodFrame = -1; // -1: no feeding picture shown
        QPointF rigPosition;
        int finished = 0; // visits finished so far
        int bowlsInScene = 0;
        int bowlsShown = 0;
    };
    struct FeedingObservations {
        int frameCount = 0;
        std::vector<FeedingUpdate> updates; // the 720 updates
        FeedingUpdate replay;               // after the second meal began
        bool replayHasBowl = false;         // a food bowl for the new visit
        bool replayBowlIsNew = false;
        FeedingUpdate interrupted; // after stopActivities()
        bool interruptedVisit = true;
        PetMotion interruptedMotion = PetMotion::idle;
    };
    static const QString feedingLine;
    static FeedingObservations observeFeeding();
    static void judgeFeeding(const FeedingObservations& seen, CheckGroup& group);
};

// The self-test's and the transitions switch's checks.
bool runClipTransitionSuite();
bool runAlphaLoopCheck();
bool runFeedingCheck();
