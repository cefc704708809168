/*
 * Runs the kitten scene's checks, along with the puppy's sniff walk and a size comparison of the
 * two breeds. Most checks build a new LivingPetScene, drive it through a SceneTrace of numbered
 * steps, reactions and labelled calls into a list of snapshots, and then judge that list in a
 * CheckGroup. TraceJudge and TraceReading find the labelled snapshots, motion entries, ends and
 * deadlines. The judged helper joins observe and judge for the checks whose judge takes only the
 * trace. The size check instead measures sprite rectangles in scene coordinates for each breed at
 * five sizes and two growths.
 */
#include "tools/LivingPetSceneChecks.h"

#include "model/Breed.h"
#include "scene/ClipTransitionTable.h"
#include "scene/CompanionVisualSize.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenIdleVideo.h"
#include "scene/KittenReactionRig.h"
#include "scene/LivingPetScene.h"
#include "tools/AlphaBounds.h"
#include "tools/CheckRandom.h"

#include <algorithm>
#include <cmath>

// Each line is the title of one CheckGroup and is passed in by the matching run function at the
// end of the file.
const QString LivingPetSceneChecks::napLine = QStringLiteral(
    "PASS: kitten Nap holds sleep, keeps anchor fixed, pauses automatic timers and wakes.");
const QString LivingPetSceneChecks::yawnLine =
    QStringLiteral("PASS: yawn plays once, pauses timers, returns to sitting and takes priority "
                   "over simultaneous automatic actions.");
const QString LivingPetSceneChecks::waterLine = QStringLiteral(
    "PASS: Water plays once, pauses timers, keeps position and returns to sitting idle.");
const QString LivingPetSceneChecks::treatLine =
    QStringLiteral("PASS: treat plays once, pauses automatic timers, ignores repeated active "
                   "requests, returns to sitting and can replay later.");
const QString LivingPetSceneChecks::yarnLine =
    QStringLiteral("PASS: yarn plays once, ignores repeated active clicks, pauses timers and "
                   "returns to its original spot.");
const QString LivingPetSceneChecks::tailChaseLine =
    QStringLiteral("PASS: tail chase and self-play alternate, wait for idle alignment, play once "
                   "and preserve position.");
const QString LivingPetSceneChecks::selfPlayLine =
    QStringLiteral("PASS: self-play waits for matching idle pose, pauses during actions, plays "
                   "once and returns before restarting countdown.");
const QString LivingPetSceneChecks::scratchLine =
    QStringLiteral("PASS: kitten scratch timer pauses for actions, plays once, returns to idle, "
                   "and preserves position.");
const QString LivingPetSceneChecks::positionLine = QStringLiteral(
    "PASS: kitten stays anchored across idle timers and petting; loop wraps at five seconds.");
const QString LivingPetSceneChecks::sniffWalkLine =
    QStringLiteral("PASS: sniffing timer pauses during actions, plays once for eight seconds, and "
                   "resets to five minutes.");
const QString LivingPetSceneChecks::companionSizeLine =
    QStringLiteral("PASS: actual Cookie and Doodle alpha heights match at all five sizes, "
                   "independent of age; floor and action geometry remain stable.");

namespace {

using Trace = LivingPetSceneChecks::Trace;

// Used where a deadline or length is the clock plus a constant, because the addition can differ
// from the expected value in its last bits.
constexpr double kTimeTolerance = 1e-9;
// judgeAnchored compares the rig's position with these values exactly, so they must match the
// placeRig call in kittenScene.
constexpr double kKittenX = 180;
constexpr double kKittenGround = 12;

// The kitten scene: 360 × 200, the gray tabby placed at x 180 on ground 12.
LivingPetScenePtr kittenScene() {
    // A new scene on each call, so checks share no scene state.
    auto scene = LivingPetScene::create(QSizeF(360, 200), CheckRandom::make());
    scene->setBreed(Breed::tabby());
    scene->placeRig(kKittenX, kKittenGround);
    return scene;
}

// The kitten's clip kind for a kitten motion.
long long kittenKind(PetMotion motion) {
    // Any motion not listed, including sleep and every non-kitten motion, maps to the sleep kind.
    switch (motion) {
    case PetMotion::kittenScratch:
        return KittenReactionRig::scratch;
    case PetMotion::kittenYarn:
        return KittenReactionRig::yarn;
    case PetMotion::kittenSelfPlay:
        return KittenReactionRig::selfPlay;
    case PetMotion::kittenTreat:
        return KittenReactionRig::treat;
    case PetMotion::kittenTailChase:
        return KittenReactionRig::tailChase;
    case PetMotion::kittenWater:
        return KittenReactionRig::water;
    case PetMotion::kittenYawn:
        return KittenReactionRig::yawn;
    case PetMotion::kittenChin:
        return KittenReactionRig::chin;
    default:
        return KittenReactionRig::sleep;
    }
}

// How long a kitten motion lasts in the scene.
double kittenDuration(PetMotion motion) {
    // An entry hold of 0.4 s plus the clip's frames at 24 a second. For example, yawn is 0.4 +
    // 192/24 = 8.4 s and water is 0.4 + 202/24 ≈ 8.817 s. Scratch, yarn, self-play and every other
    // motion fall to 8 s.
    switch (motion) {
    case PetMotion::kittenChin:
    case PetMotion::kittenYawn:
        return 0.4 + 192.0 / 24;
    case PetMotion::kittenWater:
        return 0.4 + 202.0 / 24;
    case PetMotion::kittenTailChase:
        return 0.4 + 185.0 / 24;
    case PetMotion::kittenTreat:
        return 0.4 + 190.0 / 24;
    default:
        return 8;
    }
}

// The kitten stays on its spot: x 180 throughout, y on the ground unless
// `hops` (a petted drawn pet hops).
void judgeAnchored(const Trace& trace, CheckGroup& group, bool hops = false) {
    // Stops at the first wrong x or y, so a drift is reported once rather than once for every
    // later snapshot.
    for (const SceneSnapshot& shot : trace) {
        if (!group.expectNear(TraceJudge::where(shot) + QStringLiteral(": rig x"), kKittenX,
                              shot.rig.x(), 0)) {
            return;
        }
        const bool grounded = std::abs(shot.rig.y() - kKittenGround) == 0;
        // With hops, a snapshot in the love motion may be anywhere above y 0. Every other snapshot
        // must sit exactly on the ground.
        if (!(grounded || (hops && shot.motion == PetMotion::love && shot.rig.y() > 0))) {
            group.expectNear(TraceJudge::where(shot) + QStringLiteral(": rig y"), kKittenGround,
                             shot.rig.y(), 0);
            return;
        }
    }
}

// While a kitten action plays, the rig plays its kind from one start.
void judgeKittenPlays(const Trace& trace, CheckGroup& group, std::size_t start, std::size_t end,
                      PetMotion motion) {
    // The clip start of the first step snapshot after the entry; every later step snapshot before
    // end must carry the same start.
    std::optional<double> latched;
    // Starts one past the entry snapshot and stops at end or at the trace's size, whichever comes
    // first. Snapshots with a negative step are not judged.
    for (std::size_t i = start + 1; i < end && i < trace.size(); ++i) {
        const SceneSnapshot& shot = trace[i];
        if (shot.step < 0) {
            continue;
        }
        group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": kitten clip"),
                          kittenKind(motion), shot.kittenKind);
        if (!latched) {
            latched = shot.kittenStart;
        } else if (shot.kittenStart != latched) {
            group.expect(false, TraceJudge::where(shot) + QStringLiteral(": kitten clip start"),
                         CheckGroup::text(latched.value_or(-1)),
                         CheckGroup::text(shot.kittenStart.value_or(-1)));
            return;
        }
    }
}

// An automatic kitten action starts when the idle loop reaches the pose its
// clip begins from: its entry flow picture is that idle frame's, or the one
// just before (the start falls within the frame step that reaches it).
void judgeAlignment(const Trace& trace, CheckGroup& group, std::size_t start, int frame) {
    const SceneSnapshot& begun = trace[start];
    // For example, frame 60 accepts a flow frame of 59, 60 or 61.
    group.expect(std::abs(begun.kittenFlowFrame - frame) <= 1,
                 TraceJudge::where(begun) + QStringLiteral(": idle frame the ") +
                     begun.motion.rawValue() + QStringLiteral(" starts from"),
                 QStringLiteral("%1 ± 1").arg(frame), CheckGroup::text(begun.kittenFlowFrame));
}

// Runs one judge on one trace in a group titled with the PASS line and returns the group's report.
bool judged(const Trace& trace, const QString& line, void (*judge)(const Trace&, CheckGroup&)) {
    CheckGroup group(line);
    judge(trace, group);
    return group.report();
}

} // namespace

// ---------------------------------------------------------------- nap

Trace LivingPetSceneChecks::observeNap() {
    auto scene = kittenScene();
    SceneTrace trace(*scene);
    // A snapshot at step 0 before the sleep request, taken while the kitten is still awake.
    trace.step(0);
    // A labelled call, so judgeNap can find this snapshot by its label.
    trace.call(QStringLiteral("sleep nest"), [&] { scene->sleep(QStringLiteral("nest")); });
    trace.steps(1, 1200);
    // A second sleep request while already asleep; the judge expects the clip start to stay
    // unchanged.
    trace.call(QStringLiteral("sleep nest again"), [&] { scene->sleep(QStringLiteral("nest")); });
    trace.call(QStringLiteral("wake up"), [&] { scene->wakeUp(); });
    // One update at an explicit time after the wake; the judge reads it as the snapshot at woken +
    // 1.
    trace.update(1201, 120.1);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeNap(const Trace& trace, CheckGroup& group) {
    const std::size_t asleep = TraceJudge::find(trace, QStringLiteral("sleep nest"));
    const std::size_t again = TraceJudge::find(trace, QStringLiteral("sleep nest again"));
    const std::size_t woken = TraceJudge::find(trace, QStringLiteral("wake up"));
    // Checks that the three labels come in order and that a snapshot follows the wake, because
    // trace[woken + 1] is read at the end.
    if (!group.expect(asleep < again && again < woken && woken + 1 < trace.size(),
                      QStringLiteral("nap drive"), QStringLiteral("sleep, steps, wake, update"),
                      QStringLiteral("%1 snapshots").arg(trace.size()))) {
        return;
    }
    judgeAnchored(trace, group);
    // Every snapshot from the sleep request through the repeated request must be in the sleep
    // motion, asleep, and without bed or label.
    for (std::size_t i = asleep; i <= again; ++i) {
        const SceneSnapshot& shot = trace[i];
        group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": motion"),
                          PetMotion(PetMotion::sleep), shot.motion);
        group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": asleep"), true,
                          shot.sleeping);
        group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": bed or label"), false,
                          shot.bed || shot.sleepLabel);
        // Only step snapshots that carry a clip start are checked against the sleep clip.
        if (shot.step < 0 || !shot.kittenStart) {
            continue;
        }
        // The sleep clip: held on the entry for 0.4 s, then 24 frames a
        // second up to its last frame, which it holds.
        group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": kitten clip"),
                          (long long)KittenReactionRig::sleep, shot.kittenKind);
        const double e = shot.clock - *shot.kittenStart;
        if (e < 0.4) {
            group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": entry blend"), true,
                              shot.kittenBlend);
        } else {
            // Frames count from the end of the 0.4 s hold and are clamped to the last frame, 191.
            // For e = 0.5 this gives floor(2.4) = 2; for e = 8.4 it gives floor(192) = 192, which
            // is held at 191.
            const long long frame =
                std::min<long long>(std::max(0.0, std::floor((e - 0.4) * 24)), 191);
            group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": sleep frame"), frame,
                              shot.kittenClipFrame);
        }
    }
    // The repeated request is compared with the snapshot just before it, so a restart of the clip
    // shows up as a different start.
    group.expect(trace[again].kittenStart == trace[again - 1].kittenStart,
                 QStringLiteral("second sleep request: clip start"), QStringLiteral("unchanged"),
                 QStringLiteral("restarted"));
    // again - 1 is the last step snapshot before the repeated request, by which time the clip has
    // reached its end.
    group.expectEqual(QStringLiteral("after the drive: kitten holds its last sleep frame"), 191,
                      trace[again - 1].kittenClipFrame);
    // Every automatic deadline stood still through the nap.
    for (auto [name, field] :
         {std::pair{QStringLiteral("yawn deadline"), &SceneSnapshot::nextKittenYawn},
          std::pair{QStringLiteral("play deadline"), &SceneSnapshot::nextKittenSelfPlay},
          std::pair{QStringLiteral("scratch deadline"), &SceneSnapshot::nextKittenScratch}}) {
        // Each of the three kitten deadlines is checked over snapshots 0 through the repeated
        // sleep request.
        TraceJudge::pushed(trace, group, name, field, 0, again);
    }
    // None of the automatic kitten motions may start anywhere in the trace, the steps after the
    // wake included.
    TraceJudge::never(trace, group,
                      {PetMotion::kittenYawn, PetMotion::kittenSelfPlay, PetMotion::kittenTailChase,
                       PetMotion::kittenScratch});
    const SceneSnapshot& awake = trace[woken];
    group.expectEqual(QStringLiteral("after waking: asleep"), false, awake.sleeping);
    group.expectEqual(QStringLiteral("after waking: motion"), PetMotion(PetMotion::idle),
                      awake.motion);
    const SceneSnapshot& next = trace[woken + 1];
    // After the wake, the next update must show a frame of the idle loop (0 or more) with no
    // blend. On failure the clip frame it showed instead is printed.
    group.expect(next.kittenIdleFrame >= 0 && !next.kittenBlend,
                 QStringLiteral("update after waking: kitten picture"),
                 QStringLiteral("an idle loop frame"),
                 QStringLiteral("clip frame %1").arg(next.kittenClipFrame));
}

// ---------------------------------------------------------------- yawn

Trace LivingPetSceneChecks::observeYawn() {
    auto scene = kittenScene();
    SceneTrace trace(*scene);
    trace.step(0);
    // Yawn is requested at step 0 and again after step 420, while the first yawn is expected to be
    // still playing.
    trace.react(PetMotion::kittenYawn);
    trace.steps(1, 420);
    trace.react(PetMotion::kittenYawn);
    trace.steps(421, 540);
    // Sets all three automatic deadlines to the current clock, so yawn, play and scratch are due
    // at the same moment.
    trace.call(QStringLiteral("yawn, play and scratch due"), [&] {
        scene->nextKittenYawn = scene->clock;
        scene->nextKittenScratch = scene->clock;
        scene->nextKittenSelfPlay = scene->clock;
    });
    // Searches steps 541 to 899 with an idle-motion test; the drive then runs 420 more steps from
    // the step the search returns.
    const int next = trace.search(541, 899, [&] { return scene->motion == PetMotion::idle; });
    trace.steps(next, next + 419);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeYawn(const Trace& trace, CheckGroup& group) {
    const PetMotion yawn = PetMotion::kittenYawn;
    const std::vector<std::size_t> yawns = TraceReading::entries(trace, yawn);
    const std::size_t due = TraceJudge::find(trace, QStringLiteral("yawn, play and scratch due"));
    // Exactly two yawns, one before the "due" call and one after it. The short-circuit keeps
    // yawns[0] and yawns[1] from being read when the count is wrong.
    if (!group.expectEqual(QStringLiteral("yawns started"), std::size_t(2), yawns.size()) ||
        !group.expect(due < trace.size() && yawns[0] < due && yawns[1] > due,
                      QStringLiteral("yawns"), QStringLiteral("one requested, one automatic"),
                      QStringLiteral("other order"))) {
        return;
    }
    judgeAnchored(trace, group);
    // The requested yawn: 8.4 s, its deadline 180 s on, a repeat ignored.
    const SceneSnapshot& requested = trace[yawns[0]];
    // A requested yawn moves the next automatic yawn to 180 s after its start.
    group.expectNear(QStringLiteral("requested yawn: next automatic yawn"), requested.clock + 180,
                     requested.nextKittenYawn, kTimeTolerance);
    // Searching from just past the first yawn's entry finds the second request.
    const std::size_t repeat =
        TraceJudge::find(trace, QStringLiteral("react ") + yawn.rawValue(), yawns[0] + 1);
    if (group.expect(repeat < due, QStringLiteral("repeated yawn request"),
                     QStringLiteral("made while yawning"), QStringLiteral("missing"))) {
        // The ignored request leaves the end time exactly as it was, with a tolerance of 0.
        group.expectNear(QStringLiteral("repeated yawn request: end of the yawn"),
                         requested.stateUntil, trace[repeat].stateUntil, 0);
        group.expect(trace[repeat].kittenStart == trace[repeat - 1].kittenStart,
                     QStringLiteral("repeated yawn request: clip start"),
                     QStringLiteral("unchanged"), QStringLiteral("restarted"));
    }
    // The yawn's end is looked up 8.4 s after its entry; judgeKittenPlays then checks every step
    // up to it.
    const std::size_t end = TraceJudge::end(trace, group, yawns[0], yawn, kittenDuration(yawn));
    judgeKittenPlays(trace, group, yawns[0], end, yawn);
    // Only the play and scratch deadlines are checked up to the call that makes them due. The yawn
    // deadline is left out, because the requested yawn sets it 180 s ahead.
    TraceJudge::pushed(trace, group, QStringLiteral("play deadline"),
                       &SceneSnapshot::nextKittenSelfPlay, 0, due - 1);
    TraceJudge::pushed(trace, group, QStringLiteral("scratch deadline"),
                       &SceneSnapshot::nextKittenScratch, 0, due - 1);
    // With yawn, play and scratch due at once, the yawn goes first, from its pose.
    judgeAlignment(trace, group, yawns[1], 60);
    // The self-play, tail chase and scratch that were due with it never start in the rest of the
    // drive.
    TraceJudge::never(
        trace, group,
        {PetMotion::kittenSelfPlay, PetMotion::kittenTailChase, PetMotion::kittenScratch});
}

// ---------------------------------------------------------------- water, treat, yarn

Trace LivingPetSceneChecks::observeAction(PetMotion motion) {
    auto scene = kittenScene();
    SceneTrace trace(*scene);
    trace.step(0);
    // Three requests: at step 0, after step 420 and after step 540.
    trace.react(motion);
    trace.steps(1, 420);
    trace.react(motion);
    trace.steps(421, 540);
    trace.react(motion);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeAction(PetMotion motion, const Trace& trace, CheckGroup& group) {
    const std::vector<std::size_t> starts = TraceReading::entries(trace, motion);
    const QString request = QStringLiteral("react ") + motion.rawValue();
    const std::size_t first = TraceJudge::find(trace, request);
    // Each search starts just past the previous request, so the three indices are distinct and in
    // order.
    const std::size_t second = TraceJudge::find(trace, request, first + 1);
    const std::size_t third = TraceJudge::find(trace, request, second + 1);
    // Guards the reads of trace[second] and trace[third] below.
    if (!group.expect(third < trace.size(), QStringLiteral("requests"), QStringLiteral("3"),
                      QStringLiteral("fewer"))) {
        return;
    }
    // Accepted at steps 0 and 540, ignored while it plays at step 420.
    group.expectEqual(motion.rawValue() + QStringLiteral(" started"), std::size_t(2),
                      starts.size());
    group.expect(starts.size() == 2 && starts[0] == first && starts[1] == third,
                 motion.rawValue() + QStringLiteral(" started by"),
                 QStringLiteral("the first and third requests"),
                 QStringLiteral("%1 starts").arg(starts.size()));
    group.expectEqual(TraceJudge::where(trace[second]) + QStringLiteral(": motion"), motion,
                      trace[second].motion);
    // The ignored request keeps the first play's end, with a tolerance of 0.
    group.expectNear(TraceJudge::where(trace[second]) + QStringLiteral(": end of the first"),
                     trace[first].stateUntil, trace[second].stateUntil, 0);
    // The ignored request must not restart the clip: its start matches the snapshot just before
    // it.
    group.expect(trace[second].kittenStart == trace[second - 1].kittenStart,
                 TraceJudge::where(trace[second]) + QStringLiteral(": clip start"),
                 QStringLiteral("unchanged"), QStringLiteral("restarted"));
    const std::size_t end = TraceJudge::end(trace, group, first, motion, kittenDuration(motion));
    judgeKittenPlays(trace, group, first, end, motion);
    // The first play must have ended before the third request, so that request finds the kitten
    // idle and can replay.
    group.expect(end < third, motion.rawValue() + QStringLiteral(" before the third request"),
                 QStringLiteral("over"), QStringLiteral("still playing"));
    // The replay gets the full length again. For water, stateUntil - clock should be about 8.817
    // s.
    group.expectNear(TraceJudge::where(trace[third]) + QStringLiteral(": length of the replay"),
                     kittenDuration(motion), trace[third].stateUntil - trace[third].clock,
                     kTimeTolerance);
    judgeAnchored(trace, group);
    for (auto [name, field] :
         {std::pair{QStringLiteral("yawn deadline"), &SceneSnapshot::nextKittenYawn},
          std::pair{QStringLiteral("play deadline"), &SceneSnapshot::nextKittenSelfPlay},
          std::pair{QStringLiteral("scratch deadline"), &SceneSnapshot::nextKittenScratch}}) {
        // All three automatic deadlines are checked across the whole trace, since the kitten is
        // busy or just back from a play for all of it.
        TraceJudge::pushed(trace, group, name, field, 0, trace.size() - 1);
    }
}

// ---------------------------------------------------------------- tail chase

Trace LivingPetSceneChecks::observeTailChase() {
    auto scene = kittenScene();
    // The scratch deadline is moved far out, so only the automatic play can start in this drive.
    scene->nextKittenScratch = 10000;
    SceneTrace trace(*scene);
    trace.step(0);
    // The play comes due 0.1 s into the clock; the judge expects the tail chase to come first.
    trace.call(QStringLiteral("play due"), [&] { scene->nextKittenSelfPlay = 0.1; });
    // The drive goes on from the step this search returns.
    int next = trace.search(1, 359, [&] { return scene->motion != PetMotion::kittenTailChase; });
    // A yarn request at this point; judgeTailChase expects no yarn to start anywhere in the trace.
    trace.react(PetMotion::kittenYarn);
    trace.steps(next, next + 509);
    // Keeps next just past the 510 steps taken above.
    next += 510;
    // A second play comes due 0.1 s on. Since the first play was a tail chase, the judge expects a
    // self-play this time.
    trace.call(QStringLiteral("play due again"),
               [&] { scene->nextKittenSelfPlay = scene->clock + 0.1; });
    trace.search(next, 1199, [&] { return scene->motion != PetMotion::kittenSelfPlay; });
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeTailChase(const Trace& trace, CheckGroup& group) {
    const std::vector<std::size_t> chases =
        TraceReading::entries(trace, PetMotion::kittenTailChase);
    const std::vector<std::size_t> plays = TraceReading::entries(trace, PetMotion::kittenSelfPlay);
    group.expectEqual(QStringLiteral("tail chases started"), std::size_t(1), chases.size());
    group.expectEqual(QStringLiteral("self-plays started"), std::size_t(1), plays.size());
    TraceJudge::never(trace, group, {PetMotion::kittenYarn, PetMotion::kittenScratch});
    judgeAnchored(trace, group);
    // The order and alignment checks below read chases[0] and plays[0], so both counts must be
    // exactly one.
    if (chases.size() != 1 || plays.size() != 1) {
        return;
    }
    // The tail chase first, then the self-play, each from its own pose.
    group.expect(chases[0] < plays[0], QStringLiteral("order of the automatic plays"),
                 QStringLiteral("tail chase, then self-play"), QStringLiteral("self-play first"));
    // The tail chase starts from idle frame 65 and the self-play from frame 60, each within one
    // frame.
    judgeAlignment(trace, group, chases[0], 65);
    judgeAlignment(trace, group, plays[0], 60);
    // The flag must flip at each start: false once a tail chase has begun, true once a self-play
    // has begun. This is what makes the two alternate.
    group.expectEqual(TraceJudge::where(trace[chases[0]]) +
                          QStringLiteral(": next play is the tail chase"),
                      false, trace[chases[0]].nextAutomaticIsTailChase);
    group.expectEqual(TraceJudge::where(trace[plays[0]]) +
                          QStringLiteral(": next play is the tail chase"),
                      true, trace[plays[0]].nextAutomaticIsTailChase);
    const std::size_t end = TraceJudge::end(trace, group, chases[0], PetMotion::kittenTailChase,
                                            kittenDuration(PetMotion::kittenTailChase));
    judgeKittenPlays(trace, group, chases[0], end, PetMotion::kittenTailChase);
}

// ---------------------------------------------------------------- self-play

Trace LivingPetSceneChecks::observeSelfPlay() {
    auto scene = kittenScene();
    scene->nextKittenScratch = 10000;
    // With the flag false, the next automatic play is the self-play rather than the tail chase.
    scene->nextAutomaticIsTailChase = false;
    SceneTrace trace(*scene);
    trace.step(0);
    // The yarn at step 0 keeps the kitten busy, so the play countdown has to wait for it.
    trace.react(PetMotion::kittenYarn);
    trace.steps(1, 540);
    // The play deadline is set 0.1 s after the current clock, once the yarn is over.
    trace.call(QStringLiteral("play due"), [&] { scene->nextKittenSelfPlay = scene->clock + 0.1; });
    const int next =
        trace.search(541, 899, [&] { return scene->motion != PetMotion::kittenSelfPlay; });
    // Two runs of steps carry the drive past the end of the play and on after its return.
    trace.steps(next, next + 419);
    trace.steps(next + 420, next + 519);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeSelfPlay(const Trace& trace, CheckGroup& group) {
    const std::vector<std::size_t> plays = TraceReading::entries(trace, PetMotion::kittenSelfPlay);
    const std::size_t due = TraceJudge::find(trace, QStringLiteral("play due"));
    judgeAnchored(trace, group);
    TraceJudge::never(trace, group, {PetMotion::kittenTailChase, PetMotion::kittenScratch});
    if (!group.expect(due < trace.size(), QStringLiteral("self-play drive"),
                      QStringLiteral("the deadline set after the yarn"),
                      QStringLiteral("missing"))) {
        return;
    }
    // The countdown stood still during the yarn.
    TraceJudge::pushed(trace, group, QStringLiteral("play deadline"),
                       &SceneSnapshot::nextKittenSelfPlay, 0, due - 1);
    if (!group.expectEqual(QStringLiteral("self-plays started"), std::size_t(1), plays.size())) {
        return;
    }
    judgeAlignment(trace, group, plays[0], 60);
    const std::size_t end = TraceJudge::end(trace, group, plays[0], PetMotion::kittenSelfPlay,
                                            kittenDuration(PetMotion::kittenSelfPlay));
    judgeKittenPlays(trace, group, plays[0], end, PetMotion::kittenSelfPlay);
    // If the play's end was not reached within the trace, the deadline checks that read trace[end]
    // are skipped.
    if (end >= trace.size()) {
        return;
    }
    // The next countdown starts only once the kitten sits again, then runs.
    group.expectNear(TraceJudge::where(trace[end]) +
                         QStringLiteral(": play deadline after the return"),
                     trace[end].clock + 15, trace[end].nextKittenSelfPlay, kTimeTolerance);
    // A running countdown keeps a fixed deadline, so the last snapshot must hold the same value
    // exactly.
    group.expectNear(QStringLiteral("play deadline at the end of the drive"),
                     trace[end].nextKittenSelfPlay, trace.back().nextKittenSelfPlay, 0);
}

// ---------------------------------------------------------------- scratch

Trace LivingPetSceneChecks::observeScratch() {
    auto scene = kittenScene();
    // The scratch is due 0.1 s in, while the petting requested at step 0 keeps the kitten busy;
    // self-play is moved far out.
    scene->nextKittenScratch = 0.1;
    scene->nextKittenSelfPlay = 10000;
    SceneTrace trace(*scene);
    trace.step(0);
    trace.react(PetMotion::love);
    trace.steps(1, 120);
    // Ends the petting by hand, then sets the scratch due 0.1 s later.
    trace.call(QStringLiteral("back to idle"), [&] { scene->setMotion(PetMotion::idle, 0); });
    trace.call(QStringLiteral("scratch due"),
               [&] { scene->nextKittenScratch = scene->clock + 0.1; });
    // A few steps to let the scratch come due and begin.
    trace.steps(121, 135);
    const int next =
        trace.search(136, 499, [&] { return scene->motion != PetMotion::kittenScratch; });
    trace.steps(next, next + 419);
    trace.steps(next + 420, next + 519);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeScratch(const Trace& trace, CheckGroup& group) {
    const std::size_t back = TraceJudge::find(trace, QStringLiteral("back to idle"));
    const std::vector<std::size_t> scratches =
        TraceReading::entries(trace, PetMotion::kittenScratch);
    // Hops are allowed, because the petting at the start may lift the rig.
    judgeAnchored(trace, group, true);
    TraceJudge::never(
        trace, group,
        {PetMotion::kittenSelfPlay, PetMotion::kittenTailChase, PetMotion::kittenYawn});
    if (!group.expect(back < trace.size(), QStringLiteral("scratch drive"),
                      QStringLiteral("petting, then idle"), QStringLiteral("missing"))) {
        return;
    }
    // The petting held the due scratch back.
    TraceJudge::pushed(trace, group, QStringLiteral("scratch deadline"),
                       &SceneSnapshot::nextKittenScratch, 0, back);
    // back - 1 is the last step before the idle call, which should still be in the petting.
    group.expectEqual(QStringLiteral("motion during the petting"), PetMotion(PetMotion::love),
                      trace[back - 1].motion);
    if (!group.expectEqual(QStringLiteral("scratches started"), std::size_t(1), scratches.size())) {
        return;
    }
    judgeAlignment(trace, group, scratches[0], 60);
    // A scratch sets its next deadline 75 s after its start.
    group.expectNear(TraceJudge::where(trace[scratches[0]]) + QStringLiteral(": next scratch"),
                     trace[scratches[0]].clock + 75, trace[scratches[0]].nextKittenScratch,
                     kTimeTolerance);
    const std::size_t end = TraceJudge::end(trace, group, scratches[0], PetMotion::kittenScratch,
                                            kittenDuration(PetMotion::kittenScratch));
    judgeKittenPlays(trace, group, scratches[0], end, PetMotion::kittenScratch);
}

// ---------------------------------------------------------------- position

Trace LivingPetSceneChecks::observePosition() {
    auto scene = kittenScene();
    // The scratch and self-play deadlines are moved far out, so the drive sees only the idle loop
    // and the one petting.
    scene->nextIdle = 0;
    scene->nextKittenScratch = 10000;
    scene->nextKittenSelfPlay = 10000;
    SceneTrace trace(*scene);
    // 5401 steps of idle loop, then one petting, then 600 more steps.
    trace.steps(0, 5400);
    trace.react(PetMotion::love);
    trace.steps(5401, 6000);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgePosition(const Trace& trace, CheckGroup& group) {
    judgeAnchored(trace, group, true);
    TraceJudge::never(trace, group,
                      {PetMotion::walk, PetMotion::look, PetMotion::kittenYawn,
                       PetMotion::kittenSelfPlay, PetMotion::kittenTailChase,
                       PetMotion::kittenScratch});
    group.expectEqual(QStringLiteral("pettings started"), std::size_t(1),
                      TraceReading::entries(trace, PetMotion::love).size());
    // The idle loop: 119 frames over each 5 s, back to frame 0 at every 5 s.
    int wraps = 0;
    int previous = -1;
    for (const SceneSnapshot& shot : trace) {
        if (shot.step < 0) {
            continue;
        }
        // The expected loop frame is floor(119 × clock / 5) mod 119. For clock 2.5 this is
        // floor(59.5) = 59; for clock 5 it is 119 mod 119 = 0.
        const int frame = int(static_cast<long long>(std::floor(119 * shot.clock / 5)) % 119);
        // Stops at the first wrong frame, so one error does not flood the report.
        if (!group.expectEqual(TraceJudge::where(shot) + QStringLiteral(": kitten idle frame"),
                               frame, shot.kittenIdleFrame)) {
            return;
        }
        // A wrap is counted whenever frame 118 is followed directly by frame 0.
        wraps += previous == 118 && shot.kittenIdleFrame == 0 ? 1 : 0;
        previous = shot.kittenIdleFrame;
    }
    // The expected number of wraps is the whole 5 s loops in the final clock. A last clock of 100
    // s gives 20.
    const int loops = trace.empty() ? 0 : int(std::floor(trace.back().clock / 5));
    group.expectEqual(QStringLiteral("loops wrapped"), loops, wraps);
}

// ---------------------------------------------------------------- sniff walk

Trace LivingPetSceneChecks::observeSniffWalk() {
    // No breed is set here; the judge reads the puppy's clip name on every snapshot of the walk.
    auto scene = LivingPetScene::create(QSizeF(360, 200), CheckRandom::make());
    // Grooming, sniff, roll and idle are pushed far out, so only the sniff walk comes due. It is
    // due at 1 s, during the petting.
    scene->nextGrooming = 10000;
    scene->nextSniff = 10000;
    scene->nextRoll = 10000;
    scene->nextIdle = 10000;
    scene->nextSniffWalk = 1;
    SceneTrace trace(*scene);
    trace.step(0);
    trace.react(PetMotion::love);
    trace.steps(1, 120);
    trace.call(QStringLiteral("back to idle"), [&] { scene->setMotion(PetMotion::idle, 0); });
    trace.call(QStringLiteral("walk due"), [&] { scene->nextSniffWalk = scene->clock + 0.1; });
    trace.steps(121, 135);
    // The drive goes on from the step this search returns.
    const int next = trace.search(136, 499, [&] { return scene->motion != PetMotion::sniffWalk; });
    trace.steps(next, next + 419);
    trace.steps(next + 420, next + 519);
    return trace.snapshots();
}

void LivingPetSceneChecks::judgeSniffWalk(const Trace& trace, CheckGroup& group) {
    const std::size_t back = TraceJudge::find(trace, QStringLiteral("back to idle"));
    const std::vector<std::size_t> walks = TraceReading::entries(trace, PetMotion::sniffWalk);
    if (!group.expect(back < trace.size(), QStringLiteral("sniff walk drive"),
                      QStringLiteral("petting, then idle"), QStringLiteral("missing"))) {
        return;
    }
    TraceJudge::pushed(trace, group, QStringLiteral("sniff walk deadline"),
                       &SceneSnapshot::nextSniffWalk, 0, back);
    group.expectEqual(QStringLiteral("motion during the petting"), PetMotion(PetMotion::love),
                      trace[back - 1].motion);
    if (!group.expectEqual(QStringLiteral("sniff walks started"), std::size_t(1), walks.size())) {
        return;
    }
    const SceneSnapshot& begun = trace[walks[0]];
    // The puppy's walk lasts its clip, whose rig plays it throughout.
    const double length = clipTransition(QStringLiteral("sniff-walk")).totalDuration();
    const std::size_t end = TraceJudge::end(trace, group, walks[0], PetMotion::sniffWalk, length);
    // Every snapshot from the walk's entry up to its end must carry the "sniff-walk" clip. The
    // loop breaks at the first miss.
    for (std::size_t i = walks[0]; i < end && i < trace.size(); ++i) {
        if (!group.expectEqual(TraceJudge::where(trace[i]) + QStringLiteral(": puppy clip"),
                               QStringLiteral("sniff-walk"), trace[i].goldenClip)) {
            break;
        }
    }
    // A walk sets the next one 300 s after its start, and its return sets it 300 s after that
    // snapshot's clock.
    group.expectNear(TraceJudge::where(begun) + QStringLiteral(": next sniff walk"),
                     begun.clock + 300, begun.nextSniffWalk, kTimeTolerance);
    if (end < trace.size()) {
        group.expectNear(TraceJudge::where(trace[end]) +
                             QStringLiteral(": next sniff walk after it"),
                         trace[end].clock + 300, trace[end].nextSniffWalk, kTimeTolerance);
    }
}

// ---------------------------------------------------------------- companion size

namespace {

// The sprite's picture rectangle of `bounds` (pixels, origin bottom left) in
// scene coordinates.
QRectF sceneRectOf(const stage::SpriteNode& sprite, const QRectF& unit, const stage::Scene& scene) {
    // unit gives fractions of the sprite's content rectangle. A unit left of 0.25 on a content
    // rectangle at x -0.5 with width 1 maps to -0.25, and the point is then converted to scene
    // coordinates.
    const QRectF content = sprite.contentRect();
    const QPointF a(content.x() + unit.left() * content.width(),
                    content.y() + unit.top() * content.height());
    const QPointF b(content.x() + unit.right() * content.width(),
                    content.y() + unit.bottom() * content.height());
    const QPointF p = sprite.convertPointTo(a, scene);
    const QPointF q = sprite.convertPointTo(b, scene);
    // Normalized, so width and height are positive whichever way the axes point after the
    // conversion.
    return QRectF(p, q).normalized();
}

QRectF unitOf(const QRect& bounds, QSize picture) {
    // Divides the pixel rectangle by the picture's size. Bounds at x 50 with width 100 on a
    // 400-wide picture give 0.125 and 0.25.
    return QRectF(double(bounds.x()) / picture.width(), double(bounds.y()) / picture.height(),
                  double(bounds.width()) / picture.width(),
                  double(bounds.height()) / picture.height());
}

} // namespace

LivingPetSceneChecks::CompanionSizeObservations LivingPetSceneChecks::observeCompanionSize() {
    CompanionSizeObservations seen;
    // Only the first frame of each idle loop is measured for its visible pixels.
    const stage::TexturePtr golden = GoldenIdleVideo::frames().front();
    const stage::TexturePtr kitten = KittenIdleVideo::frames().front();
    seen.goldenBounds = alphaBounds(golden);
    seen.kittenBounds = alphaBounds(kitten);
    for (const Breed* breed : {&Breed::golden(), &Breed::tabby()}) {
        const bool isKitten = breed->id == Breed::tabby().id;
        const stage::TexturePtr& picture = isKitten ? kitten : golden;
        const QRect& bounds = isKitten ? seen.kittenBounds : seen.goldenBounds;
        // Levels 6 to 10 give factors 0.6 to 1.0. Five sizes, two growths and two breeds make the
        // 20 samples the judge expects.
        for (int level = 6; level <= 10; ++level) {
            const double factor = level / 10.0;
            const CompanionVisualSize::Metrics metrics = CompanionVisualSize::metrics(factor);
            for (double growth : {0.72, 1.0}) {
                auto scene = LivingPetScene::create(QSizeF(metrics.panelWidth, metrics.panelHeight),
                                                    CheckRandom::make());
                scene->setBreed(*breed);
                scene->setGrowth(CompanionVisualSize::scale(breed->id, growth, factor));
                scene->placeRig(metrics.anchorX, metrics.groundY);
                scene->update(1);
                // The kitten is drawn by its own sprite, and the puppy by the golden rig's idle
                // video body.
                const stage::SpriteNode& sprite =
                    isKitten ? static_cast<const stage::SpriteNode&>(*scene->rig->kitten)
                             : *scene->rig->golden->idleVideoBody;
                SizeSample sample;
                sample.breed = breed->id;
                sample.factor = factor;
                sample.growth = growth;
                sample.ground = metrics.groundY;
                const QRectF drawn =
                    sceneRectOf(sprite, unitOf(bounds, picture->pixelSize()), *scene);
                sample.height = drawn.height();
                sample.feet = drawn.top(); // y up: the rectangle's smallest y
                // Scene units per picture pixel; the max keeps an empty bounds rectangle from
                // dividing by zero. A drawn height of 150 over 300 pixels gives 0.5.
                sample.pixel = drawn.height() / std::max(bounds.height(), 1);
                // The whole picture, to be compared with where the action draws it.
                sample.idlePicture = sceneRectOf(sprite, QRectF(0, 0, 1, 1), *scene);
                // An action: where its canvas puts the idle picture.
                scene->react(isKitten ? PetMotion::kittenWater : PetMotion::love);
                // The action is measured 0.05 s after the request.
                scene->update(1 + 0.05);
                if (isKitten) {
                    sample.actionIdle = sceneRectOf(sprite, QRectF(0, 0, 1, 1), *scene);
                } else {
                    const QVector4D fit = scene->rig->golden->idleFit->vec4Value();
                    // The code reads idleFit's z and w as the unit origin and its x and y as the
                    // unit size.
                    sample.actionIdle =
                        sceneRectOf(sprite, QRectF(fit.z(), fit.w(), fit.x(), fit.y()), *scene);
                }
                seen.samples.push_back(sample);
            }
        }
    }
    return seen;
}

void LivingPetSceneChecks::judgeCompanionSize(const CompanionSizeObservations& seen,
                                              CheckGroup& group) {
    group.expect(!seen.goldenBounds.isEmpty() && !seen.kittenBounds.isEmpty(),
                 QStringLiteral("visible pixels of the idle loops' first frames"),
                 QStringLiteral("both found"), QStringLiteral("none"));
    group.expectEqual(QStringLiteral("sizes measured"), std::size_t(20), seen.samples.size());
    // The lookup compares doubles exactly. This works because both sides compute factor as level /
    // 10.0 and use the same growth literals.
    const auto sampleOf = [&](const QString& breed, double factor,
                              double growth) -> const SizeSample* {
        for (const SizeSample& s : seen.samples) {
            if (s.breed == breed && s.factor == factor && s.growth == growth) {
                return &s;
            }
        }
        return nullptr;
    };
    for (const SizeSample& s : seen.samples) {
        const QString at =
            QStringLiteral("%1 at size %2, growth %3")
                .arg(s.breed, CheckGroup::text(s.factor), CheckGroup::text(s.growth));
        // The feet on the ground line, within the art's own 2.5-pixel allowance.
        group.expectNear(at + QStringLiteral(": feet"), s.ground, s.feet, 2.5 * s.pixel);
        // An action's picture keeps the idle picture where it was.
        for (auto [name, a, b] :
             {std::tuple{QStringLiteral("left"), s.idlePicture.left(), s.actionIdle.left()},
              std::tuple{QStringLiteral("bottom"), s.idlePicture.top(), s.actionIdle.top()},
              std::tuple{QStringLiteral("width"), s.idlePicture.width(), s.actionIdle.width()},
              std::tuple{QStringLiteral("height"), s.idlePicture.height(),
                         s.actionIdle.height()}}) {
            group.expectNear(at + QStringLiteral(": idle picture's ") + name +
                                 QStringLiteral(" during an action"),
                             a, b, 1e-3);
        }
    }
    for (int level = 6; level <= 10; ++level) {
        const double factor = level / 10.0;
        const SizeSample* cookie = sampleOf(Breed::golden().id, factor, 1.0);
        const SizeSample* doodle = sampleOf(Breed::tabby().id, factor, 1.0);
        const SizeSample* youngCookie = sampleOf(Breed::golden().id, factor, 0.72);
        const SizeSample* youngDoodle = sampleOf(Breed::tabby().id, factor, 0.72);
        // A missing sample is reported once for its size, and that size is skipped.
        if (!cookie || !doodle || !youngCookie || !youngDoodle) {
            group.expect(false, QStringLiteral("size %1").arg(CheckGroup::text(factor)),
                         QStringLiteral("measured"), QStringLiteral("missing"));
            continue;
        }
        const QString at = QStringLiteral("size %1").arg(CheckGroup::text(factor));
        // Equal within the art generator's 3 % tolerance.
        group.expectNear(at + QStringLiteral(": Doodle's height against Cookie's"), cookie->height,
                         doodle->height, 0.03 * cookie->height);
        // Growth 0.72 and 1.0 must give the same drawn height within 1e-9, for each breed.
        group.expectNear(at + QStringLiteral(": young Cookie's height"), cookie->height,
                         youngCookie->height, 1e-9);
        group.expectNear(at + QStringLiteral(": young Doodle's height"), doodle->height,
                         youngDoodle->height, 1e-9);
    }
}

// ---------------------------------------------------------------- runs

bool LivingPetSceneChecks::runKittenNapCheck() {
    return judged(observeNap(), napLine, judgeNap);
}

bool LivingPetSceneChecks::runKittenYawnCheck() {
    return judged(observeYawn(), yawnLine, judgeYawn);
}

bool LivingPetSceneChecks::runKittenWaterCheck() {
    // These three checks build their group directly, because judgeAction also takes the motion and
    // so does not fit judged's judge signature.
    CheckGroup group(waterLine);
    judgeAction(PetMotion::kittenWater, observeAction(PetMotion::kittenWater), group);
    return group.report();
}

bool LivingPetSceneChecks::runKittenTreatCheck() {
    CheckGroup group(treatLine);
    judgeAction(PetMotion::kittenTreat, observeAction(PetMotion::kittenTreat), group);
    return group.report();
}

bool LivingPetSceneChecks::runKittenYarnCheck() {
    CheckGroup group(yarnLine);
    judgeAction(PetMotion::kittenYarn, observeAction(PetMotion::kittenYarn), group);
    return group.report();
}

bool LivingPetSceneChecks::runKittenTailChaseCheck() {
    return judged(observeTailChase(), tailChaseLine, judgeTailChase);
}

bool LivingPetSceneChecks::runKittenSelfPlayCheck() {
    return judged(observeSelfPlay(), selfPlayLine, judgeSelfPlay);
}

bool LivingPetSceneChecks::runKittenScratchCheck() {
    return judged(observeScratch(), scratchLine, judgeScratch);
}

bool LivingPetSceneChecks::runKittenPositionCheck() {
    return judged(observePosition(), positionLine, judgePosition);
}

bool LivingPetSceneChecks::runSniffWalkCheck() {
    return judged(observeSniffWalk(), sniffWalkLine, judgeSniffWalk);
}

bool LivingPetSceneChecks::runCompanionSizeCheck() {
    CheckGroup group(companionSizeLine);
    judgeCompanionSize(observeCompanionSize(), group);
    return group.report();
}
