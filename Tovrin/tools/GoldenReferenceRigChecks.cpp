/*
 * Drives new golden reference rigs through fixed timelines and judges what GoldenRigProbe reads
 * from them against the clip table's ClipExpectation. Each check has an observe step that records
 * probes into plain structs and a judge step that compares them in a CheckGroup; the run function
 * joins the two and returns the group's report. Petting is started from five idle phases, while
 * "fetching" and "water" are started from idle time 2 and played frame by frame to their end.
 * Every drive ends with an idle update 0.02 s past the clip's end, to check the return to the idle
 * loop. The review export writes the transition sheet or ends the process with status 1.
 */
#include "tools/GoldenReferenceRigChecks.h"

#include "scene/ClipTransitionTable.h"
#include "scene/FrameSources.h"
#include "scene/GoldenReferenceRig.h"
#include "tools/PuppyClipChecks.h"
#include "tools/TransitionReview.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Advances the rig to time t with every boolean argument false and no optional value. The checks
// use it as the plain idle update, both before a clip is started and after it has ended.
void idleUpdate(GoldenReferenceRig& rig, double t) {
    rig.update(false, false, false, false, false, t, false, false, false, false, false, false,
               false, false, std::nullopt);
}

// Wraps the clip's table row so the judges can ask it for the expected frame, weight and idle
// frame at any elapsed time.
ClipExpectation expectationOf(const QString& name) {
    return ClipExpectation{clipTransition(name)};
}

} // namespace

// ---------------------------------------------------------------- petting

const QString GoldenReferenceRigChecks::pettingLine =
    QStringLiteral("PASS: petting skips frames 0...11, advances during entry from multiple idle "
                   "phases, keeps full opacity, and preserves its ending.");

GoldenReferenceRigChecks::PettingObservations GoldenReferenceRigChecks::observePetting() {
    const QString name = QStringLiteral("petting");
    // The expectation is taken once for the clip; the phases start empty and get one entry per
    // idle phase below.
    PettingObservations seen{expectationOf(name), {}};
    const double total = clipTransition(name).totalDuration();
    const FrameList& frames = framesForClip(name);
    // Five starting points on the idle loop, so the entry is checked from several idle frames.
    // judgePetting requires exactly five phases.
    for (double p : {0.0, 0.6, 1.8, 2.7, 4.4}) {
        PettingPhase phase;
        phase.phase = p;
        // A new rig for each phase, so nothing from an earlier phase's clip carries over into the
        // next one.
        GoldenReferenceRig rig;
        idleUpdate(rig, p);
        phase.idle = GoldenRigProbe::of(rig, frames);
        // Three plays: at the start, one frame (1/24 s) later while the entry blend should still
        // be rising, and at the clip's total duration. Elapsed is t - p; for phase 1.8 that gives
        // 0, about 0.0417 and the total.
        for (double t : {p, p + 1.0 / 24, p + total}) {
            rig.playAction(name, std::nullopt, t);
            phase.plays.push_back({t, t - p, GoldenRigProbe::of(rig, frames)});
        }
        // 0.02 s after the end, the idle update should show the loop alone again, on the row's
        // idle frame.
        idleUpdate(rig, p + total + 0.02);
        phase.after = GoldenRigProbe::of(rig, frames);
        seen.phases.push_back(phase);
    }
    return seen;
}

namespace {

// One shown frame of a clip: the frame and weight of the table's rules, the
// idle frame under it, full opacity, drawn through the blend.
void judgeClipStep(CheckGroup& group, const QString& where, const ClipExpectation& clip,
                   const GoldenReferenceRigChecks::Step& step, long long entryIdle) {
    const GoldenRigProbe& shown = step.probe;
    // The table's frame at this elapsed time must be the exact texture in the shader's action
    // slot; GoldenRigProbe matches frames by texture identity.
    group.expectEqual(where + QStringLiteral(": clip frame"), clip.frame(step.elapsed),
                      shown.actionFrame);
    // The weight is read from a float uniform, so it is compared within 1e-5 rather than exactly.
    group.expectNear(where + QStringLiteral(": clip weight"), clip.weight(step.elapsed),
                     shown.weight, 1e-5);
    // The idle frame under a clip depends on where the loop stood when the clip began, so the
    // caller passes that entry frame in.
    group.expectEqual(where + QStringLiteral(": idle frame under the clip"),
                      clip.idleUnder(step.elapsed, entryIdle), shown.idleFrame);
    // A tolerance of 0 means the opacity must be exactly 1.
    group.expectNear(where + QStringLiteral(": opacity"), 1.0, shown.alpha, 0);
    group.expectEqual(where + QStringLiteral(": drawn through the blend"), true, shown.blended);
}

// The idle loop alone again, on the clip's idle frame.
void judgeReturn(CheckGroup& group, const QString& where, const ClipExpectation& clip,
                 const GoldenRigProbe& after) {
    // The expected frame is the row's idle frame, not the frame the loop would reach by this time
    // on its own.
    group.expectEqual(where + QStringLiteral(": idle frame"), clip.row.idle, after.idleFrame);
    group.expectEqual(where + QStringLiteral(": blend left"), false, after.blended);
    // An empty kind means no clip is left on the rig.
    group.expectEqual(where + QStringLiteral(": clip left"), QString(), after.actionKind);
    group.expectNear(where + QStringLiteral(": opacity"), 1.0, after.alpha, 0);
}

// Builds labels such as "petting from idle phase 0.6 s, play at 0.6 s", using CheckGroup's number
// format.
QString at(const QString& what, double time) {
    return what + QStringLiteral(" at ") + CheckGroup::text(time) + QStringLiteral(" s");
}

} // namespace

void GoldenReferenceRigChecks::judgePetting(const PettingObservations& seen, CheckGroup& group) {
    const ClipExpectation& clip = seen.clip;
    group.expectEqual(QStringLiteral("idle phases driven"), 5,
                      static_cast<int>(seen.phases.size()));
    for (const PettingPhase& phase : seen.phases) {
        const QString from = QStringLiteral("petting from idle phase ") +
                             CheckGroup::text(phase.phase) + QStringLiteral(" s");
        // The loop frame that an idle update at phase p should show. It is checked against the
        // probe taken before the clip, then passed on as the entry frame for every play.
        const long long entryIdle = ClipExpectation::idleLoopFrame(phase.phase);
        group.expectEqual(from + QStringLiteral(": idle frame before"), entryIdle,
                          phase.idle.idleFrame);
        // Without all three plays the phase is skipped, because plays[1] is read below.
        if (!group.expectEqual(from + QStringLiteral(": plays"), 3,
                               static_cast<int>(phase.plays.size()))) {
            continue;
        }
        for (const Step& play : phase.plays) {
            judgeClipStep(group, at(from + QStringLiteral(", play"), play.time), clip, play,
                          entryIdle);
            // row.first is the first frame the clip may show; every earlier frame of the source
            // must be skipped at every play.
            group.expect(play.probe.actionFrame >= clip.row.first,
                         at(from + QStringLiteral(", skipped frames"), play.time),
                         QStringLiteral("frame %1 or later").arg(clip.row.first),
                         CheckGroup::text(play.probe.actionFrame));
        }
        // The entry moves: the second frame shows while the blend still rises.
        const GoldenRigProbe& second = phase.plays[1].probe;
        // Strictly between 0 and 1 means the second frame is drawn while the blend is still
        // rising, so the entry is not a hard cut.
        group.expect(second.weight > 0 && second.weight < 1,
                     from + QStringLiteral(": weight one frame in"), QStringLiteral("0 < w < 1"),
                     CheckGroup::text(second.weight));
        judgeReturn(group, from + QStringLiteral(", after the clip"), clip, phase.after);
    }
}

bool GoldenReferenceRigChecks::runPettingCheck() {
    // The group's title is the PASS line; the return value is the group's report.
    CheckGroup group(pettingLine);
    judgePetting(observePetting(), group);
    return group.report();
}

// ---------------------------------------------------------------- ball and water

const QString GoldenReferenceRigChecks::ballWaterLine = QStringLiteral(
    "PASS: red-ball skips frames 0...7, water skips 0...15; both play continuously during their "
    "short entry blend and preserve the ending.");

GoldenReferenceRigChecks::BallWaterObservations GoldenReferenceRigChecks::observeBallWater() {
    BallWaterObservations seen;
    for (const QString& name : {QStringLiteral("fetching"), QStringLiteral("water")}) {
        EntryClip entry{name, expectationOf(name), {}, {}, {}};
        const FrameList& frames = framesForClip(name);
        const double total = clipTransition(name).totalDuration();
        GoldenReferenceRig rig;
        // Both clips start from idle time 2, so they share one entry idle frame in the judge.
        idleUpdate(rig, 2);
        entry.idle = GoldenRigProbe::of(rig, frames);
        // The drive's two plays, then on to the end of the clip and back to idle.
        std::vector<double> times = {2, 2 + 1.0 / 24};
        // Adds one play for every further 1/24 s that still falls before the total. For a total of
        // 1.0 s that is k = 2 to 23, which gives times up to 2 + 23/24.
        for (int k = 2; k / 24.0 < total; ++k) {
            times.push_back(2 + k / 24.0);
        }
        // The last play lands exactly on the end, even when the total is not a whole number of
        // frames.
        times.push_back(2 + total);
        for (double t : times) {
            rig.playAction(name, std::nullopt, t);
            // Elapsed is measured from the start at 2.
            entry.plays.push_back({t, t - 2, GoldenRigProbe::of(rig, frames)});
        }
        idleUpdate(rig, 2 + total + 0.02);
        entry.after = GoldenRigProbe::of(rig, frames);
        seen.clips.push_back(entry);
    }
    return seen;
}

void GoldenReferenceRigChecks::judgeBallWater(const BallWaterObservations& seen,
                                              CheckGroup& group) {
    group.expectEqual(QStringLiteral("clips driven"), 2, static_cast<int>(seen.clips.size()));
    for (const EntryClip& entry : seen.clips) {
        const ClipExpectation& clip = entry.clip;
        // Both clips were started at idle time 2, so the entry idle frame is the loop frame at 2.
        const long long entryIdle = ClipExpectation::idleLoopFrame(2);
        group.expectEqual(entry.name + QStringLiteral(": idle frame before"), entryIdle,
                          entry.idle.idleFrame);
        // At least three plays are needed: the first, the second and the last are read below.
        if (!group.expectTrue(entry.plays.size() >= 3, entry.name + QStringLiteral(": plays"))) {
            continue;
        }
        // The first play, at elapsed 0, should already be on row.first, with the skipped frames
        // never shown.
        group.expectEqual(entry.name + QStringLiteral(": first frame shown"), clip.row.first,
                          entry.plays[0].probe.actionFrame);
        const GoldenRigProbe& second = entry.plays[1].probe;
        // One frame later the clip has moved on by exactly one frame, while the weight is still
        // below 1.
        group.expectEqual(entry.name + QStringLiteral(": frame one frame in"), clip.row.first + 1,
                          second.actionFrame);
        group.expect(second.weight > 0 && second.weight < 1,
                     entry.name + QStringLiteral(": weight one frame in"),
                     QStringLiteral("0 < w < 1"), CheckGroup::text(second.weight));
        // Starting at -1 lets the first play pass. After that, each shown frame must be at least
        // the previous one, so the clip never steps back.
        int previous = -1;
        for (const Step& play : entry.plays) {
            const QString where = at(entry.name + QStringLiteral(", play"), play.time);
            judgeClipStep(group, where, clip, play, entryIdle);
            group.expect(play.probe.actionFrame >= previous, where + QStringLiteral(": order"),
                         QStringLiteral("frame %1 or later").arg(previous),
                         CheckGroup::text(play.probe.actionFrame));
            previous = play.probe.actionFrame;
        }
        const GoldenRigProbe& end = entry.plays.back().probe;
        // The play exactly at 2 + total should show the row's last frame, which is the ending the
        // clip keeps.
        group.expectEqual(entry.name + QStringLiteral(": frame at the end"), clip.row.last,
                          end.actionFrame);
        judgeReturn(group, entry.name + QStringLiteral(", after the clip"), clip, entry.after);
    }
}

bool GoldenReferenceRigChecks::runBallWaterCheck() {
    CheckGroup group(ballWaterLine);
    judgeBallWater(observeBallWater(), group);
    return group.report();
}

// ---------------------------------------------------------------- transitions

bool GoldenReferenceRigChecks::runTransitionsCheck() {
    // Delegates to runClipTransitionSuite and returns its result.
    return runClipTransitionSuite();
}

void GoldenReferenceRigChecks::exportTransitionReview(const QString& path) {
    // write returns a message on failure and nothing on success. A failure is printed to standard
    // error and the process exits with status 1.
    if (const std::optional<QString> error = TransitionReview::write(path)) {
        std::fprintf(stderr, "%s\n", error->toUtf8().constData());
        std::fflush(stderr);
        std::exit(1);
    }
    // On success the path is printed and standard output is flushed, so the line appears at once.
    std::printf("Exported actual SpriteKit transition samples to %s\n",
                path.toLocal8Bit().constData());
    std::fflush(stdout);
}
