#pragma once

#include "tools/CheckGroup.h"
#include "tools/ClipExpectation.h"
#include "tools/GoldenRigProbe.h"

#include <QString>

#include <vector>

// The command-line checks and the review sheet of the golden puppy's clip
// rig. Each check drives new rigs through a fixed timeline, records what they
// show (observe), compares it with the clip table's values (judge) and prints
// its line; it returns whether every group held.
class GoldenReferenceRigChecks {
public:
    GoldenReferenceRigChecks() = delete;

    // One play or update and what the rig showed after it.
    struct Step {
        double time = 0;
        double elapsed = 0; // since the clip started
        GoldenRigProbe probe;
    };

    // --- "--cookie-petting-test": petting from five idle phases.
    struct PettingPhase {
        double phase = 0;
        GoldenRigProbe idle;     // after the idle update at the phase
        std::vector<Step> plays; // at p, p + 1/24 and p + D
        GoldenRigProbe after;    // the idle update 0.02 s after the end
    };
    struct PettingObservations {
        ClipExpectation clip;
        std::vector<PettingPhase> phases;
    };
    static const QString pettingLine;
    static PettingObservations observePetting();
    static void judgePetting(const PettingObservations& seen, CheckGroup& group);
    static bool runPettingCheck();

    // --- "--cookie-ball-water-test": the entries of "fetching" and "water",
    // played on to their end and back to idle.
    struct EntryClip {
        QString name;
        ClipExpectation clip;
        GoldenRigProbe idle;     // after the idle update at 2
        std::vector<Step> plays; // 2, 2 + 1/24, then every 1/24 s to 2 + D
        GoldenRigProbe after;    // the idle update 0.02 s after the end
    };
    struct BallWaterObservations {
        std::vector<EntryClip> clips;
    };
    static const QString ballWaterLine;
    static BallWaterObservations observeBallWater();
    static void judgeBallWater(const BallWaterObservations& seen, CheckGroup& group);
    static bool runBallWaterCheck();

    // --- "--cookie-transitions-test" and "--cookie-scratch-test".
    static bool runTransitionsCheck();

    // --- "--cookie-transitions-review": the contact sheet of every clip's
    // hand-offs; returns the failure's message, or nothing when written.
    static void exportTransitionReview(const QString& path);
};
