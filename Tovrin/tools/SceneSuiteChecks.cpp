/*
 * Runs scripted scenarios against LivingPetScene, PetRig and PlayBall and checks what they
 * produced. Each scenario is split into an observe function and a judge function. The observe
 * function drives a scene through a SceneTrace (step, react, call, update) or reads rigs directly,
 * and returns snapshots or plain measurements. The judge function compares those against expected
 * values in a CheckGroup, using TraceJudge and TraceReading to find where motions start and end.
 * runLivingPetSceneChecks and runDesktopPlayPositionCheck pair each result line with its judge and
 * observations, and return true only if every group's report returned true.
 */
#include "tools/SceneSuiteChecks.h"

#include "app/DesktopGeometry.h"
#include "model/Breed.h"
#include "model/ShopArtwork.h"
#include "platform/stage/LabelNode.h"
#include "platform/stage/ShapeNode.h"
#include "scene/ClipTransitionTable.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenIdleVideo.h"
#include "scene/KittenReactionRig.h"
#include "scene/LivingPetScene.h"
#include "scene/PlayBall.h"
#include "scene/SceneColor.h"
#include "tools/CheckRandom.h"
#include "tools/GoldenRigProbe.h"

#include <algorithm>
#include <cmath>

// Each constant is the line given to one CheckGroup by runLivingPetSceneChecks or
// runDesktopPlayPositionCheck, so its text states what that scenario's judge verifies.
const QString SceneSuiteChecks::pettingLine =
    QStringLiteral("PASS: petting reaction without heart particles and preserved automatic "
                   "countdown after user action.");
const QString SceneSuiteChecks::bubblesLine =
    QStringLiteral("PASS: bubbles finish once and return to idle.");
const QString SceneSuiteChecks::repeatedPettingLine = QStringLiteral(
    "PASS: repeated petting queues one reaction, settles, and accepts later clicks.");
const QString SceneSuiteChecks::treatsLine =
    QStringLiteral("PASS: treats play once for eight seconds, return to idle, and accept replay.");
const QString SceneSuiteChecks::bedAndToysLine =
    QStringLiteral("PASS: equipped bed sleep/wake and all four playable toy styles.");
const QString SceneSuiteChecks::breedsLine = QStringLiteral(
    "PASS: independent breathing, tail, blink and walking limbs across all ten breeds.");
const QString SceneSuiteChecks::ballLine =
    QStringLiteral("PASS: bounded ball flight and settling, throw power cap, aim/chase/fetch "
                   "cycle, care priority, and cat batting.");
const QString SceneSuiteChecks::desktopPlayLine =
    QStringLiteral("PASS: desktop play preserves sitting position at both screen edges, negative "
                   "display coordinates, and return position after fetch/end play.");

namespace {

using Trace = SceneSuiteChecks::Trace;
// Shared slack for comparing durations and clock values taken from traces, so these judges use the
// same timing margin as TraceJudge.
constexpr double kTolerance = TraceJudge::timeTolerance;

// Total duration of the named clip's transition, in the units of snapshot clocks. A motion started
// at clock c is expected to have stateUntil near c plus this value.
double clipLength(const char* name) {
    return clipTransition(QString::fromLatin1(name)).totalDuration();
}

// Builds a scene of the given size with a generator from CheckRandom::make(). Preview mode is
// switched on only when asked; otherwise it stays as create left it.
LivingPetScenePtr newScene(QSizeF size, bool preview = false) {
    auto scene = LivingPetScene::create(size, CheckRandom::make());
    if (preview) {
        scene->setPreview(true);
    }
    return scene;
}

// No node joins the scene while a petting plays.
void judgeNoNewNodes(const Trace& trace, CheckGroup& group, std::size_t from, std::size_t to,
                     const QString& what) {
    // Compares each snapshot after `from`, up to and including `to`, with the node count at
    // `from`, never reading past the trace's end. It returns at the first mismatch, so a broken
    // run reports one failure instead of hundreds.
    for (std::size_t i = from + 1; i <= to && i < trace.size(); ++i) {
        if (!group.expectEqual(TraceJudge::where(trace[i]) + QStringLiteral(": nodes ") + what,
                               trace[from].sceneNodes, trace[i].sceneNodes)) {
            return;
        }
    }
}

// The puppy plays `clip` while `motion` lasts, then sits on its idle loop.
void judgePuppyClip(const Trace& trace, CheckGroup& group, std::size_t start, std::size_t end,
                    const QString& clip) {
    // Snapshots strictly inside the motion must carry `clip`; those with a negative step are
    // skipped. The snapshot at `end` must have an empty clip, and that check is dropped when `end`
    // lies outside the trace.
    for (std::size_t i = start + 1; i < end && i < trace.size(); ++i) {
        if (trace[i].step >= 0 &&
            !group.expectEqual(TraceJudge::where(trace[i]) + QStringLiteral(": puppy clip"), clip,
                               trace[i].goldenClip)) {
            return;
        }
    }
    if (end < trace.size()) {
        group.expectEqual(TraceJudge::where(trace[end]) + QStringLiteral(": puppy clip"), QString(),
                          trace[end].goldenClip);
    }
}

} // namespace

// ---------------------------------------------------------------- 1. petting

SceneSuiteChecks::PettingObservations SceneSuiteChecks::observePetting() {
    PettingObservations seen;
    // Scene A steps to 1740 before the petting; the judge expects the grooming deadline still at
    // 30 just before it and exactly one grooming afterwards, so the trace runs on to 2292. Scene B
    // pets between its first two steps, giving the three snapshots the judge counts: step 0, the
    // petting, step 1.
    auto a = newScene(QSizeF(360, 200));
    SceneTrace traceA(*a);
    traceA.steps(0, 1740);
    traceA.react(PetMotion::love);
    traceA.steps(1741, 2292);
    seen.a = traceA.snapshots();
    auto b = newScene(QSizeF(360, 200));
    SceneTrace traceB(*b);
    traceB.step(0);
    traceB.react(PetMotion::love);
    traceB.step(1);
    seen.b = traceB.snapshots();
    return seen;
}

void SceneSuiteChecks::judgePetting(const PettingObservations& seen, CheckGroup& group) {
    const Trace& a = seen.a;
    // A found index at or past the trace size means no petting was recorded. petted must also be
    // above 0, because the snapshot before it is read as `before`.
    const std::size_t petted =
        TraceJudge::find(a, QStringLiteral("react ") + PetMotion(PetMotion::love).rawValue());
    if (!group.expect(petted > 0 && petted < a.size(), QStringLiteral("scene A"),
                      QStringLiteral("a petting after 1740 steps"), QStringLiteral("missing"))) {
        return;
    }
    const SceneSnapshot& before = a[petted - 1];
    const SceneSnapshot& pet = a[petted];
    group.expectEqual(QStringLiteral("scene A: motion when petted"), PetMotion(PetMotion::love),
                      pet.motion);
    // stateUntil minus clock at the petting snapshot is the time the motion has left, which must
    // equal the whole petting clip.
    group.expectNear(QStringLiteral("scene A: petting length"), clipLength("petting"),
                     pet.stateUntil - pet.clock, kTolerance);
    // The user's petting leaves the grooming countdown where it was ...
    group.expectNear(QStringLiteral("scene A: grooming deadline before the petting"), 30,
                     before.nextGrooming, 0);
    // Together with the check above, the deadline is exactly 30 just before the petting and is not
    // moved by it, with zero tolerance.
    group.expectNear(QStringLiteral("scene A: grooming deadline after the petting"),
                     before.nextGrooming, pet.nextGrooming, 0);
    // TraceJudge::end finds where the petting stops and checks its duration against the clip. The
    // puppy clip and node checks then cover the span from the petting up to that end.
    const std::size_t end =
        TraceJudge::end(a, group, petted, PetMotion::love, clipLength("petting"));
    judgePuppyClip(a, group, petted, end, QStringLiteral("petting"));
    // Starting at petted - 1 means the petting snapshot itself is also compared with the state
    // just before it.
    judgeNoNewNodes(a, group, petted - 1, end, QStringLiteral("while petted"));
    // ... paused while it plays, then running on to the grooming.
    const std::vector<std::size_t> grooming = TraceReading::entries(a, PetMotion::grooming);
    // Exactly one grooming must start; g - 1 below is the snapshot just before it.
    if (group.expectEqual(QStringLiteral("scene A: groomings started"), std::size_t(1),
                          grooming.size())) {
        const std::size_t g = grooming[0];
        // TraceJudge::pushed judges how nextGrooming behaves across the snapshots from the petting
        // up to the one just before the grooming.
        TraceJudge::pushed(a, group, QStringLiteral("scene A: grooming deadline"),
                           &SceneSnapshot::nextGrooming, petted, g - 1);
        // The grooming must begin on the first snapshot whose clock reaches the deadline held just
        // before it: that clock is at or past the deadline, and the previous one is still below.
        // The next deadline is then 30 past the start clock, e.g. a start at 41.2 gives 71.2.
        group.expect(a[g].clock >= a[g - 1].nextGrooming && a[g - 1].clock < a[g - 1].nextGrooming,
                     TraceJudge::where(a[g]) + QStringLiteral(": grooming start"),
                     QStringLiteral("the first step at ") + CheckGroup::text(a[g - 1].nextGrooming),
                     CheckGroup::text(a[g].clock));
        group.expectNear(TraceJudge::where(a[g]) + QStringLiteral(": next grooming"),
                         a[g].clock + 30, a[g].nextGrooming, kTolerance);
    }
    // The span before the petting is checked from the first snapshot onwards.
    judgeNoNewNodes(a, group, 0, petted - 1, QStringLiteral("before the petting"));
    // A fresh scene pets at once, without adding a node.
    const Trace& b = seen.b;
    // B's indices 1 and 2 are read only when it has exactly three snapshots, so a short trace is
    // never indexed out of range.
    if (group.expectEqual(QStringLiteral("scene B: snapshots"), std::size_t(3), b.size())) {
        group.expectEqual(QStringLiteral("scene B: motion when petted"), PetMotion(PetMotion::love),
                          b[1].motion);
        group.expectEqual(QStringLiteral("scene B: puppy clip"), QStringLiteral("petting"),
                          b[2].goldenClip);
        judgeNoNewNodes(b, group, 0, 2, QStringLiteral("when petted"));
    }
}

// ---------------------------------------------------------------- 2. bubbles

Trace SceneSuiteChecks::observeBubbles() {
    // A preview scene gets one step, the bubbles request, then 600 more steps, in which the judge
    // expects the motion to end and the scene to sit idle.
    auto scene = newScene(QSizeF(360, 200), true);
    SceneTrace trace(*scene);
    trace.step(0);
    trace.react(PetMotion::bubbles);
    trace.steps(1, 600);
    return trace.snapshots();
}

void SceneSuiteChecks::judgeBubbles(const Trace& trace, CheckGroup& group) {
    // Any count other than one stops the judge here, since bubbles[0] is used below.
    const std::vector<std::size_t> bubbles = TraceReading::entries(trace, PetMotion::bubbles);
    if (!group.expectEqual(QStringLiteral("bubbles started"), std::size_t(1), bubbles.size())) {
        return;
    }
    const std::size_t end =
        TraceJudge::end(trace, group, bubbles[0], PetMotion::bubbles, clipLength("bubbles"));
    judgePuppyClip(trace, group, bubbles[0], end, QStringLiteral("bubbles"));
    // From the bubbles' end to the last snapshot, the motion must stay idle. The loop stops at the
    // first snapshot that is not idle.
    for (std::size_t i = end; i < trace.size(); ++i) {
        if (!group.expectEqual(TraceJudge::where(trace[i]) + QStringLiteral(": motion"),
                               PetMotion(PetMotion::idle), trace[i].motion)) {
            break;
        }
    }
}

// ---------------------------------------------------------------- 3. repeated petting

Trace SceneSuiteChecks::observeRepeatedPetting() {
    // The judge relies on this order of requests. A petting comes first, then two more after 30
    // steps, which must arrive while the first still plays. A fourth petting at step 990 is
    // followed at once by a jump, and a last jump comes after step 1490.
    auto scene = newScene(QSizeF(180, 165), true);
    SceneTrace trace(*scene);
    trace.step(0);
    trace.react(PetMotion::love);
    trace.steps(1, 30);
    trace.react(PetMotion::love);
    trace.react(PetMotion::love);
    trace.steps(31, 990);
    trace.react(PetMotion::love);
    trace.react(PetMotion::excited);
    trace.steps(991, 1490);
    trace.react(PetMotion::excited);
    return trace.snapshots();
}

void SceneSuiteChecks::judgeRepeatedPetting(const Trace& trace, CheckGroup& group) {
    const QString love = QStringLiteral("react ") + PetMotion(PetMotion::love).rawValue();
    const QString excited = QStringLiteral("react ") + PetMotion(PetMotion::excited).rawValue();
    // Each search starts one past the previous match, so the six finds follow trace order. If one
    // is missing, the later ones are missing too, which is why only lastJump is bounds-checked
    // below.
    const std::size_t first = TraceJudge::find(trace, love);
    const std::size_t second = TraceJudge::find(trace, love, first + 1);
    const std::size_t third = TraceJudge::find(trace, love, second + 1);
    const std::size_t later = TraceJudge::find(trace, love, third + 1);
    const std::size_t jump = TraceJudge::find(trace, excited, later + 1);
    const std::size_t lastJump = TraceJudge::find(trace, excited, jump + 1);
    if (!group.expect(lastJump < trace.size(), QStringLiteral("repeated petting drive"),
                      QStringLiteral("four pettings and two jumps"),
                      QStringLiteral("%1 snapshots").arg(trace.size()))) {
        return;
    }
    // Two more pettings while one plays: one is queued, the next adds nothing.
    group.expectEqual(QStringLiteral("second petting: queued"), true, trace[second].pendingPetting);
    // Queueing must not extend the running petting: both extra requests leave stateUntil exactly
    // where the first set it.
    group.expectNear(QStringLiteral("second petting: end of the first"), trace[first].stateUntil,
                     trace[second].stateUntil, 0);
    group.expectEqual(QStringLiteral("third petting: queued"), true, trace[third].pendingPetting);
    group.expectNear(QStringLiteral("third petting: end of the first"), trace[first].stateUntil,
                     trace[third].stateUntil, 0);
    // Love starts lying strictly between the third click and the later one are the pettings the
    // queue played. Two clicks were queued, but exactly one must play.
    const std::vector<std::size_t> pettings = TraceReading::entries(trace, PetMotion::love);
    std::vector<std::size_t> queued;
    for (std::size_t i : pettings) {
        if (i > third && i < later) {
            queued.push_back(i);
        }
    }
    if (group.expectEqual(QStringLiteral("queued pettings played"), std::size_t(1),
                          queued.size())) {
        const std::size_t q = queued[0];
        const std::size_t ended =
            TraceJudge::end(trace, group, first, PetMotion::love, clipLength("petting"));
        // The queued petting must start on the snapshot right after the first one ends; an end at
        // index 120 means a start at 121. By then the queue flag must be cleared.
        group.expectEqual(QStringLiteral("queued petting: starts the frame after the first ends"),
                          ended + 1, q);
        group.expectEqual(TraceJudge::where(trace[q]) + QStringLiteral(": still queued"), false,
                          trace[q].pendingPetting);
        TraceJudge::end(trace, group, q, PetMotion::love, clipLength("petting"));
    }
    // Settled before the later click, which is accepted; a jump drops the queue.
    const SceneSnapshot& settled = trace[later - 1];
    // The snapshot just before the later click must show the scene settled: idle, with nothing
    // queued.
    group.expectEqual(TraceJudge::where(settled) + QStringLiteral(": motion"),
                      PetMotion(PetMotion::idle), settled.motion);
    group.expectEqual(TraceJudge::where(settled) + QStringLiteral(": queued"), false,
                      settled.pendingPetting);
    group.expectEqual(QStringLiteral("later petting: motion"), PetMotion(PetMotion::love),
                      trace[later].motion);
    group.expectEqual(QStringLiteral("jump after it: motion"), PetMotion(PetMotion::excited),
                      trace[jump].motion);
    // The jump requested right after the later petting takes over at once and leaves no petting
    // queued behind it.
    group.expectEqual(QStringLiteral("jump after it: queued"), false, trace[jump].pendingPetting);
    TraceJudge::end(trace, group, jump, PetMotion::excited, clipLength("excited"));
    group.expectEqual(QStringLiteral("last jump: motion"), PetMotion(PetMotion::excited),
                      trace[lastJump].motion);
    // The final jump, requested as the last action, must start with the full excited clip ahead of
    // it.
    group.expectNear(QStringLiteral("last jump: length"), clipLength("excited"),
                     trace[lastJump].stateUntil - trace[lastJump].clock, kTolerance);
}

// ---------------------------------------------------------------- 4. treats

Trace SceneSuiteChecks::observeTreats() {
    // Treats are requested once, followed by 540 steps for them to finish, then requested again as
    // the final action, so the replay is the trace's last snapshot.
    auto scene = newScene(QSizeF(180, 165), true);
    SceneTrace trace(*scene);
    trace.step(0);
    trace.react(PetMotion::treats);
    trace.steps(1, 540);
    trace.react(PetMotion::treats);
    return trace.snapshots();
}

void SceneSuiteChecks::judgeTreats(const Trace& trace, CheckGroup& group) {
    const std::vector<std::size_t> treats = TraceReading::entries(trace, PetMotion::treats);
    if (!group.expectEqual(QStringLiteral("treats started"), std::size_t(2), treats.size())) {
        return;
    }
    const std::size_t end =
        TraceJudge::end(trace, group, treats[0], PetMotion::treats, clipLength("treats"));
    judgePuppyClip(trace, group, treats[0], end, QStringLiteral("treats"));
    // The second treats start must be the very last snapshot, which is the one produced by the
    // closing request.
    group.expect(treats[1] == trace.size() - 1, QStringLiteral("treats started again"),
                 QStringLiteral("by the last request"), QStringLiteral("earlier"));
    group.expectNear(QStringLiteral("replayed treats: length"), clipLength("treats"),
                     trace.back().stateUntil - trace.back().clock, kTolerance);
}

// ---------------------------------------------------------------- 5 and 6. the ball

SceneSuiteChecks::BallObservations SceneSuiteChecks::observeBall() {
    BallObservations seen;
    // The ball on its own.
    seen.bounds = QRectF(18, 24, 500, 210);
    // The free ball starts at (120, 24), on the bounds' top edge, moving at (250, 320). 600 steps
    // of 1/60 give ten seconds of flight, and each position is kept for the bounds check.
    PlayBall free{QPointF(120, 24), QPointF(250, 320), false};
    for (int i = 0; i < 600; ++i) {
        free.step(1.0 / 60, seen.bounds);
        seen.flight.push_back(free.position);
    }
    seen.landed = free.landed;
    seen.restVelocity = free.velocity;
    const QPointF start(100, 24);
    // A 300-point drag to the left: five times the drag would be 1500, so the judge expects the
    // speed capped at 600.
    const QPointF capped = PlayBall::throwVelocity(start, start - QPointF(300, 0));
    seen.cappedSpeed = std::hypot(capped.x(), capped.y());

    // A dog: aim, throw, chase and fetch, then a meal takes over.
    auto scene = newScene(QSizeF(560, 250));
    // Ball play begins before the trace is attached, so the trace's first snapshot is the throw
    // call. The judge expects that snapshot to already show the chase.
    scene->beginBallPlay();
    SceneTrace dog(*scene);
    const QPointF p = scene->ball ? scene->ball->position : QPointF();
    // The release is offset by (-40, -45) from the ball. That is a drag of hypot(40, 45) ≈ 60.21,
    // so the throw speed should be about 301, under the 600 cap.
    const QPointF release = p - QPointF(40, 45);
    seen.sceneDrag = std::hypot(40, 45);
    seen.homeX = scene->homeX;
    // beginAim's result, and whether an aim node exists after updateAim, are kept for the press
    // and drag checks.
    seen.aiming = scene->beginAim(p);
    scene->updateAim(release);
    seen.aimShown = scene->aimNode != nullptr;
    dog.call(QStringLiteral("throw"), [&] { scene->throwBall(release); });
    if (scene->ball) {
        seen.sceneThrowSpeed = std::hypot(scene->ball->velocity.x(), scene->ball->velocity.y());
    }
    // 1200 updates at i / 60 give twenty seconds of scene time for the chase and fetch. The first
    // argument is the step index and the second is the scene time.
    for (int i = 0; i < 1200; ++i) {
        dog.update(i, i / 60.0);
    }
    if (scene->ball) {
        seen.dogDropX = scene->ball->position.x();
        seen.dogBallLanded = scene->ball->landed;
    }
    // The meal request comes at time 20 and is followed by 900 more updates that continue the same
    // index and clock.
    dog.react(PetMotion::eat);
    for (int i = 1200; i < 2100; ++i) {
        dog.update(i, i / 60.0);
    }
    seen.dog = dog.snapshots();

    // A cat bats the ball instead.
    scene->setBreed(Breed::all().at(6));
    // The same scene is reused with breed 6 and a fresh trace. Indices and times continue from
    // 2100, so the scene clock never goes back.
    scene->beginBallPlay();
    SceneTrace cat(*scene);
    const QPointF b = scene->ball ? scene->ball->position : QPointF();
    scene->beginAim(b);
    // There is no updateAim this time; the throw aims at an offset of (-30, -30) from the ball.
    cat.call(QStringLiteral("throw"), [&] { scene->throwBall(b - QPointF(30, 30)); });
    for (int i = 2100; i < 3100; ++i) {
        cat.update(i, i / 60.0);
    }
    if (scene->ball) {
        seen.catBallY = scene->ball->position.y();
        seen.catBallLanded = scene->ball->landed;
    }
    seen.cat = cat.snapshots();
    return seen;
}

void SceneSuiteChecks::judgeBall(const BallObservations& seen, CheckGroup& group) {
    // Bounded flight, settling on the floor.
    for (std::size_t i = 0; i < seen.flight.size(); ++i) {
        // Each recorded position must lie inside the bounds, edges included. The loop stops at the
        // first position outside them.
        const QPointF& at = seen.flight[i];
        const QRectF& r = seen.bounds;
        if (!group.expect(at.x() >= r.left() && at.x() <= r.right() && at.y() >= r.top() &&
                              at.y() <= r.bottom(),
                          QStringLiteral("free ball, step %1").arg(i + 1),
                          QStringLiteral("inside (18, 24) 500 × 210"), CheckGroup::text(at))) {
            break;
        }
    }
    // After ten seconds the ball must be landed with velocity exactly zero, resting at height 24,
    // which is bounds.top(), the rect's lowest y.
    group.expectEqual(QStringLiteral("free ball after 600 steps: landed"), true, seen.landed);
    group.expectEqual(QStringLiteral("free ball after 600 steps: velocity"), QPointF(0, 0),
                      seen.restVelocity);
    if (!seen.flight.empty()) {
        group.expectNear(QStringLiteral("free ball after 600 steps: height"), 24,
                         seen.flight.back().y(), 0);
    }
    // The throw's power: five times the drag, at most 600 points a second.
    group.expectNear(QStringLiteral("throw of a 300-point drag: speed"), 600, seen.cappedSpeed,
                     1e-9);
    // The scene's own throw is under the cap: 5 × 60.21 ≈ 301.
    group.expectNear(QStringLiteral("the scene's throw: speed"), 5 * seen.sceneDrag,
                     seen.sceneThrowSpeed, 1e-9);
    // Aim, chase, fetch.
    group.expectEqual(QStringLiteral("press on the ball: aiming"), true, seen.aiming);
    group.expectEqual(QStringLiteral("drag: aim shown"), true, seen.aimShown);
    const Trace& dog = seen.dog;
    const std::vector<std::size_t> chases = TraceReading::entries(dog, PetMotion::chase);
    const std::vector<std::size_t> fetches = TraceReading::entries(dog, PetMotion::fetch);
    if (group.expectEqual(QStringLiteral("dog: chases"), std::size_t(1), chases.size()) &&
        group.expectEqual(QStringLiteral("dog: fetches"), std::size_t(1), fetches.size())) {
        // The chase starts in snapshot 0, which is the throw call itself.
        group.expectEqual(QStringLiteral("dog: chase right after the throw"), std::size_t(0),
                          chases[0]);
        // endOf gives the snapshot where the fetch stops. An index past the trace means the dog
        // was still carrying when the drive ended.
        const std::size_t back = TraceReading::endOf(dog, fetches[0], PetMotion::fetch);
        if (group.expect(back < dog.size(), QStringLiteral("dog: fetch"),
                         QStringLiteral("ends within the drive"),
                         QStringLiteral("still carrying"))) {
            const SceneSnapshot& home = dog[back];
            group.expectEqual(TraceJudge::where(home) + QStringLiteral(": motion"),
                              PetMotion(PetMotion::idle), home.motion);
            // Back home, the rig x must be within 2 points of homeX with the carry flag off. Every
            // snapshot from the fetch start up to that one must show it carrying.
            group.expect(std::abs(home.rig.x() - seen.homeX) < 2,
                         TraceJudge::where(home) + QStringLiteral(": rig x"),
                         CheckGroup::text(seen.homeX) + QStringLiteral(" ± 2"),
                         CheckGroup::text(home.rig.x()));
            group.expectEqual(TraceJudge::where(home) + QStringLiteral(": carrying"), false,
                              home.carry);
            for (std::size_t i = fetches[0]; i < back; ++i) {
                if (!group.expectEqual(TraceJudge::where(dog[i]) + QStringLiteral(": carrying"),
                                       true, dog[i].carry)) {
                    break;
                }
            }
        }
        // The expected drop point is 70 points from home toward the middle of the 560-wide scene,
        // clamped to [30, 530]. A homeX of 100 gives 170, and one of 520 gives 450; the comparison
        // has zero tolerance.
        const double width = 560;
        const double drop = std::clamp(seen.homeX < width / 2 ? seen.homeX + 70 : seen.homeX - 70,
                                       30.0, width - 30);
        group.expectNear(QStringLiteral("dog: fetched ball dropped at"), drop, seen.dogDropX, 0);
        group.expectEqual(QStringLiteral("dog: fetched ball lies still"), true, seen.dogBallLanded);
    }
    // A meal takes over from play.
    const std::size_t meal =
        TraceJudge::find(dog, QStringLiteral("react ") + PetMotion(PetMotion::eat).rawValue());
    // At the meal snapshot, play has already given way: play mode is off, there is no ball, a care
    // visit is under way and the motion is eat.
    if (group.expect(meal < dog.size(), QStringLiteral("dog: meal"), QStringLiteral("requested"),
                     QStringLiteral("missing"))) {
        group.expectEqual(QStringLiteral("dog fed: play mode"), false, dog[meal].playMode);
        group.expectEqual(QStringLiteral("dog fed: ball"), false, dog[meal].ball);
        group.expectEqual(QStringLiteral("dog fed: care visit"), true, dog[meal].visit);
        group.expectEqual(QStringLiteral("dog fed: motion"), PetMotion(PetMotion::eat),
                          dog[meal].motion);
    }
    // A cat bats the ball once it reaches it, and lets it land.
    const Trace& cat = seen.cat;
    const std::vector<std::size_t> bats = TraceReading::entries(cat, PetMotion::bat);
    // This scene must never fetch; it bats instead.
    group.expectEqual(QStringLiteral("cat: fetches"), std::size_t(0),
                      TraceReading::entries(cat, PetMotion::fetch).size());
    if (group.expect(!bats.empty(), QStringLiteral("cat: bats"), QStringLiteral("at least 1"),
                     QStringLiteral("0"))) {
        const SceneSnapshot& batted = cat[bats[0]];
        // The first bat lasts 1.7 and starts while the ball is still in flight.
        group.expectNear(TraceJudge::where(batted) + QStringLiteral(": bat length"), 1.7,
                         batted.stateUntil - batted.clock, kTolerance);
        group.expectEqual(TraceJudge::where(batted) + QStringLiteral(": ball in flight"), false,
                          batted.ballLanded);
        // After the last bat ends, the motion is idle and the ball rests at height 24, the same
        // floor as the free ball.
        const std::size_t end = TraceReading::endOf(cat, bats.back(), PetMotion::bat);
        if (end < cat.size()) {
            group.expectEqual(TraceJudge::where(cat[end]) + QStringLiteral(": motion"),
                              PetMotion(PetMotion::idle), cat[end].motion);
            group.expectEqual(TraceJudge::where(cat[end]) + QStringLiteral(": ball lies still"),
                              true, cat[end].ballLanded);
            group.expectNear(TraceJudge::where(cat[end]) + QStringLiteral(": ball height"), 24,
                             cat[end].ballPosition.y(), 0);
        }
    }
}

// ---------------------------------------------------------------- 7. breeds

namespace {

// Reads a rig's visible pose. Each paw is packed as a QPointF of (rotation, y position). clipShown
// and clipFrame are filled only when the rig carries a kitten or golden clip rig.
SceneSuiteChecks::RigPose readPose(const PetRig& rig) {
    SceneSuiteChecks::RigPose pose;
    pose.drawnShown = !rig.torso->isHidden();
    if (rig.kitten) {
        pose.clipShown = !rig.kitten->isHidden();
        // The kitten frame is found by matching the node's current texture among KittenIdleVideo's
        // frames.
        pose.clipFrame =
            GoldenRigProbe::frameNumber(KittenIdleVideo::frames(), rig.kitten->texture());
    } else if (rig.golden) {
        pose.clipShown = !rig.golden->isHidden();
        pose.clipFrame = GoldenRigProbe::of(*rig.golden, {}).idleFrame;
    }
    pose.torsoXScale = rig.torso->xScale();
    pose.torsoYScale = rig.torso->yScale();
    pose.headY = rig.head->position().y();
    pose.tail = rig.tail->zRotation();
    pose.leftEye = rig.leftEye->yScale();
    pose.rightEye = rig.rightEye->yScale();
    pose.leftPaw = QPointF(rig.leftPaw->zRotation(), rig.leftPaw->position().y());
    pose.rightPaw = QPointF(rig.rightPaw->zRotation(), rig.rightPaw->position().y());
    pose.pupil = rig.leftPupil->position();
    return pose;
}

} // namespace

// Each rig is posed sitting (idle) and then walking, and each pose is read right after it is set.
// The rigs stay alive in `rigs` and are read a third time once every breed has been posed, so the
// judge can tell whether posing one rig disturbed another.
std::vector<SceneSuiteChecks::BreedPoses> SceneSuiteChecks::observeBreeds() {
    std::vector<BreedPoses> seen;
    std::vector<PetRigPtr> rigs;
    for (const Breed& breed : Breed::all()) {
        auto rig = PetRig::create(breed);
        BreedPoses poses;
        poses.breed = breed.id;
        poses.species = breed.species;
        poses.kitten = rig->kitten != nullptr;
        poses.puppy = rig->golden != nullptr;
        rig->pose(PetMotion::idle, std::nullopt, std::nullopt, 0, 0, 0, 0, std::nullopt);
        poses.sitting = readPose(*rig);
        rig->pose(PetMotion::walk, QPointF(80, 20), std::nullopt, 0.5, 1, 0, 0, std::nullopt);
        poses.walking = readPose(*rig);
        seen.push_back(poses);
        rigs.push_back(rig);
    }
    // This third reading happens only after all rigs exist and have been posed.
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        seen[i].walkingAfterAll = readPose(*rigs[i]);
    }
    return seen;
}

void SceneSuiteChecks::judgeBreeds(const std::vector<BreedPoses>& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("breeds posed"), static_cast<std::size_t>(Breed::all().size()),
                      seen.size());
    for (const BreedPoses& breed : seen) {
        const QString& id = breed.breed;
        // Kittens are checked only for their clip rig: it shows, the drawn parts stay hidden, and
        // the frame is 0 sitting and 11 walking. The drawn-pose checks below are skipped by
        // `continue`.
        if (breed.kitten) {
            // The kitten's own clip rig alone, on its idle loop.
            for (auto [name, pose, frame] :
                 {std::tuple{QStringLiteral("sitting"), breed.sitting, 0},
                  std::tuple{QStringLiteral("walking"), breed.walking, 11}}) {
                group.expectEqual(id + QStringLiteral(", ") + name + QStringLiteral(": clip rig"),
                                  true, pose.clipShown);
                group.expectEqual(id + QStringLiteral(", ") + name +
                                      QStringLiteral(": drawn parts"),
                                  false, pose.drawnShown);
                group.expectEqual(id + QStringLiteral(", ") + name + QStringLiteral(": idle frame"),
                                  frame, pose.clipFrame);
            }
            continue;
        }
        // A puppy sits on its clip at frame 0 but walks with its drawn parts. Other breeds show
        // drawn parts in both poses.
        if (breed.puppy) {
            group.expectEqual(id + QStringLiteral(", sitting: clip rig"), true,
                              breed.sitting.clipShown);
            group.expectEqual(id + QStringLiteral(", sitting: idle frame"), 0,
                              breed.sitting.clipFrame);
            group.expectEqual(id + QStringLiteral(", walking: clip rig"), false,
                              breed.walking.clipShown);
        } else {
            group.expectEqual(id + QStringLiteral(", sitting: drawn parts"), true,
                              breed.sitting.drawnShown);
        }
        group.expectEqual(id + QStringLiteral(", walking: drawn parts"), true,
                          breed.walking.drawnShown);
        // Sitting at time 0: breath, tail and paws at rest, eyes open.
        const RigPose& s = breed.sitting;
        // At time 0 every oscillation is at rest: torso y scale 1, tail 0, eyes 1, both paws at
        // height 19.
        group.expectNear(id + QStringLiteral(", sitting: torso y scale"), 1, s.torsoYScale, 1e-12);
        group.expectNear(id + QStringLiteral(", sitting: tail"), 0, s.tail, 1e-12);
        group.expectNear(id + QStringLiteral(", sitting: eyes"), 1, s.leftEye, 1e-12);
        group.expectNear(id + QStringLiteral(", sitting: left paw"), 19, s.leftPaw.y(), 1e-12);
        group.expectNear(id + QStringLiteral(", sitting: right paw"), 19, s.rightPaw.y(), 1e-12);
        // Walking at 0.5 s, mid-blink, the cursor to the right.
        const double t = 0.5;
        // w drives breathing and head sway, and a drives the stride. At t = 0.5, w = sin(1.25) ≈
        // 0.9490 and a = sin(4.5) ≈ -0.9775.
        const double w = std::sin(2.5 * t);
        const double a = std::sin(9 * t);
        // The tail swings with amplitude 0.22 for species "Dog" and 0.12 otherwise; at t = 0.5
        // that gives about -0.2151 or -0.1173.
        const double tailAmplitude = breed.species == QLatin1String("Dog") ? 0.22 : 0.12;
        const RigPose& m = breed.walking;
        // With those values, the torso y scale is about 1.0171 and the x scale about 0.9924.
        group.expectNear(id + QStringLiteral(", walking: torso y scale (breath)"), 1 + 0.018 * w,
                         m.torsoYScale, 1e-12);
        group.expectNear(id + QStringLiteral(", walking: torso x scale (breath)"), 1 - 0.008 * w,
                         m.torsoXScale, 1e-12);
        // Head y is 107 + 0.7 × 0.9490 + 2 × 0.9775 ≈ 109.62; the bob uses |a|, so both strides
        // raise it.
        group.expectNear(id + QStringLiteral(", walking: head (bob)"),
                         107 + 0.7 * w + 2 * std::abs(a), m.headY, 1e-9);
        group.expectNear(id + QStringLiteral(", walking: tail"), tailAmplitude * std::sin(9 * t),
                         m.tail, 1e-12);
        group.expectNear(id + QStringLiteral(", walking: left eye (blink)"), 0.07, m.leftEye,
                         1e-12);
        group.expectNear(id + QStringLiteral(", walking: right eye (blink)"), 0.07, m.rightEye,
                         1e-12);
        // The paws turn in opposite directions by 0.3 × a, about -0.293 and 0.293 here. Only the
        // paw on the positive side of a lifts, so with a negative the left paw stays at 19 and the
        // right rises to about 27.80.
        group.expectNear(id + QStringLiteral(", walking: left paw turn"), 0.3 * a, m.leftPaw.x(),
                         1e-12);
        group.expectNear(id + QStringLiteral(", walking: left paw lift"), 19 + 9 * std::max(a, 0.0),
                         m.leftPaw.y(), 1e-12);
        group.expectNear(id + QStringLiteral(", walking: right paw turn"), -0.3 * a, m.rightPaw.x(),
                         1e-12);
        group.expectNear(id + QStringLiteral(", walking: right paw lift"),
                         19 + 9 * std::max(-a, 0.0), m.rightPaw.y(), 1e-12);
        // Pupils are compared exactly against (1, 0.2).
        group.expectEqual(id + QStringLiteral(", walking: pupils follow the cursor"),
                          QPointF(1, 0.2), m.pupil);
        // Posing the other rigs left this one as it was.
        const RigPose& again = breed.walkingAfterAll;
        // Four fields are compared exactly, so any pose change left by posing the other rigs shows
        // up here.
        group.expect(again.torsoYScale == m.torsoYScale && again.tail == m.tail &&
                         again.leftEye == m.leftEye && again.leftPaw == m.leftPaw,
                     id + QStringLiteral(": pose after the other breeds were posed"),
                     QStringLiteral("unchanged"), QStringLiteral("changed"));
    }
}

// ---------------------------------------------------------------- 8. bed and toys

SceneSuiteChecks::BedObservations SceneSuiteChecks::observeBedAndToys() {
    BedObservations seen;
    auto scene = newScene(QSizeF(360, 200));
    // The pet sleeps in the "nest" bed, then gets two updates at times 1 and 1.1 before the sleep
    // state, bed node and label are read.
    scene->sleep(QStringLiteral("nest"));
    scene->update(1);
    scene->update(1.1);
    // asleep needs both the isSleeping flag and the sleep motion.
    seen.asleep = scene->isSleeping && scene->motion == PetMotion::sleep;
    if (scene->bedNode) {
        seen.bedPicture =
            scene->bedNode->texture() ? scene->bedNode->texture()->identity() : QString();
        seen.bedSize = scene->bedNode->size();
    }
    // The expected bed size is derived from the nest's shop picture by bedSize. Without a picture
    // it keeps its default, which the judge reports as missing.
    if (const std::optional<QImage> picture = ShopArtwork::image(QStringLiteral("nest"))) {
        seen.expectedBedSize = LivingPetScene::bedSize(picture->size());
    }
    if (scene->sleepLabel) {
        seen.label = scene->sleepLabel->text();
    }
    const GoldenReferenceRig& golden = *scene->rig->golden;
    seen.sleepBlended = golden.idleVideoBody->shader() != nullptr;
    // sleepClip is "sleep" only when the probe finds an action frame among goldenSleepFrames.
    seen.sleepClip = GoldenRigProbe::of(golden, goldenSleepFrames()).actionFrame >= 0
                         ? QStringLiteral("sleep")
                         : QString();
    // Waking must restore idle and remove the bed node, the label and any child named "bed".
    scene->wakeUp();
    seen.awake = !scene->isSleeping && scene->motion == PetMotion::idle;
    seen.bedGone = !scene->bedNode && !scene->sleepLabel && !scene->childNodeWithName("bed");
    // The four toy ids come in the same order as the judge's style table. Each is set as toyID
    // before ball play starts.
    for (const char* id : {"cloud-ball", "mouse", "trail-ball", "disc"}) {
        ToyObservation toy;
        toy.id = QString::fromLatin1(id);
        scene->toyID = toy.id;
        scene->beginBallPlay();
        if (const auto& node = scene->ballNode) {
            // shown means the toy node's parent is the scene itself. The shape is recorded as the
            // text of the path's bounding size.
            toy.shown = node->parent() == scene.get();
            const QSizeF size = node->path().boundingRect().size();
            toy.shape = CheckGroup::text(size);
            toy.fill = node->fillColor().name();
        }
        // stopActivities must take away the ball node and any child named "toy".
        scene->stopActivities();
        toy.removed = !scene->ballNode && !scene->childNodeWithName(QStringLiteral("toy"));
        seen.toys.push_back(toy);
    }
    return seen;
}

void SceneSuiteChecks::judgeBedAndToys(const BedObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("nap: asleep"), true, seen.asleep);
    // The bed's texture identity must be exactly "bed:nest#0".
    group.expectEqual(QStringLiteral("nap: bed picture"), QStringLiteral("bed:nest#0"),
                      seen.bedPicture);
    group.expect(!seen.expectedBedSize.isEmpty(), QStringLiteral("nap: the nest's shop picture"),
                 QStringLiteral("present"), QStringLiteral("missing"));
    group.expectEqual(QStringLiteral("nap: bed size"), seen.expectedBedSize, seen.bedSize);
    group.expectEqual(QStringLiteral("nap: label"), QStringLiteral("z z z"), seen.label);
    group.expectEqual(QStringLiteral("nap: the puppy's sleep clip"), QStringLiteral("sleep"),
                      seen.sleepClip);
    group.expectEqual(QStringLiteral("nap: drawn through the blend"), true, seen.sleepBlended);
    group.expectEqual(QStringLiteral("woken: awake"), true, seen.awake);
    group.expectEqual(QStringLiteral("woken: bed and label gone"), true, seen.bedGone);
    const auto colour = [](double r, double g, double b) {
        return SceneColor::rgb(r, g, b).name();
    };
    struct Style {
        const char* id;
        QSizeF size;
        QString fill;
    };
    // Expected bounding size and fill per toy, indexed in step with seen.toys, so this order must
    // match observeBedAndToys.
    const Style styles[] = {
        {"cloud-ball", QSizeF(22, 22), colour(0.66, 0.54, 0.84)},
        {"mouse", QSizeF(27, 17), colour(0.79, 0.88, 0.78)},
        {"trail-ball", QSizeF(24, 24), colour(0.91, 0.48, 0.36)},
        {"disc", QSizeF(34, 12), colour(0.36, 0.72, 0.59)},
    };
    // With a count other than four the judge stops here, so the indexed loop never reads past
    // seen.toys.
    if (!group.expectEqual(QStringLiteral("toys played"), std::size_t(4), seen.toys.size())) {
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const ToyObservation& toy = seen.toys[i];
        const QString id = QString::fromLatin1(styles[i].id);
        group.expectEqual(id + QStringLiteral(": toy"), id, toy.id);
        group.expectEqual(id + QStringLiteral(": shown"), true, toy.shown);
        group.expectEqual(id + QStringLiteral(": shape"), CheckGroup::text(styles[i].size),
                          toy.shape);
        group.expectEqual(id + QStringLiteral(": colour"), styles[i].fill, toy.fill);
        group.expectEqual(id + QStringLiteral(": removed when play ends"), true, toy.removed);
    }
}

bool runLivingPetSceneChecks() {
    bool held = true;
    // run builds one CheckGroup per line, lets the judge fill it and folds its report into held.
    // report() is called before the &&, so every group reports even after an earlier failure.
    const auto run = [&held](const QString& line, auto judge, const auto& seen) {
        CheckGroup group(line);
        judge(seen, group);
        held = group.report() && held;
    };
    // These four scenarios each observe and then judge in turn.
    run(SceneSuiteChecks::pettingLine, SceneSuiteChecks::judgePetting,
        SceneSuiteChecks::observePetting());
    run(SceneSuiteChecks::bubblesLine, SceneSuiteChecks::judgeBubbles,
        SceneSuiteChecks::observeBubbles());
    run(SceneSuiteChecks::repeatedPettingLine, SceneSuiteChecks::judgeRepeatedPetting,
        SceneSuiteChecks::observeRepeatedPetting());
    run(SceneSuiteChecks::treatsLine, SceneSuiteChecks::judgeTreats,
        SceneSuiteChecks::observeTreats());
    // The remaining scenarios run before their three lines are printed.
    const SceneSuiteChecks::BallObservations ball = SceneSuiteChecks::observeBall();
    // All three observations are taken before any of them is judged; they are then judged in the
    // order bed, breeds, ball.
    const std::vector<SceneSuiteChecks::BreedPoses> breeds = SceneSuiteChecks::observeBreeds();
    const SceneSuiteChecks::BedObservations bed = SceneSuiteChecks::observeBedAndToys();
    run(SceneSuiteChecks::bedAndToysLine, SceneSuiteChecks::judgeBedAndToys, bed);
    run(SceneSuiteChecks::breedsLine, SceneSuiteChecks::judgeBreeds, breeds);
    run(SceneSuiteChecks::ballLine, SceneSuiteChecks::judgeBall, ball);
    return held;
}

// ---------------------------------------------------------------- desktop play

std::vector<SceneSuiteChecks::PlayCase> SceneSuiteChecks::observeDesktopPlay() {
    std::vector<PlayCase> seen;
    // Two screens are used: one at (0, 30) and one at negative coordinates (-1200, -100). On each,
    // the 360-wide panel sits flush with the left edge and then with the right edge, giving four
    // cases.
    for (const QRectF& visible : {QRectF(0, 30, 1440, 900), QRectF(-1200, -100, 1200, 800)}) {
        for (double panelX : {visible.left(), visible.right() - 360}) {
            PlayCase play;
            play.visible = visible;
            // The panel is 360 × 200, placed 28 from the screen's top value.
            play.panel = QRectF(panelX, visible.top() + 28, 360, 200);
            play.play = desktopPlayFrame(play.panel, visible);
            // rigX is the panel's centre, 180 in from its left, expressed in play-frame
            // coordinates. For the panel at x 1080 on the first screen the frame starts at 860, so
            // rigX is 400.
            play.rigX = play.panel.left() + 180 - play.play.left();
            auto scene = newScene(QSizeF(360, 200));
            // The rig is placed at 180 as in the panel. The scene then takes the play frame's size
            // and the rig moves to rigX, so it should stay put on screen; placedX and placedY
            // record where it ended up.
            scene->placeRig(180, 12);
            scene->setSize(play.play.size());
            scene->placeRig(play.rigX, 12);
            play.placedX = scene->rig->position().x();
            play.placedY = scene->rig->position().y();
            scene->beginBallPlay();
            if (scene->ball) {
                const QPointF b = scene->ball->position;
                // The throw goes 60 further out on the side of the middle where the ball already
                // is, and -60 in y.
                const QPointF target =
                    b.x() > play.play.width() / 2 ? b + QPointF(60, -60) : b + QPointF(-60, -60);
                scene->beginAim(b);
                scene->throwBall(target);
            }
            bool fetched = false;
            // 1200 updates at i / 60 give twenty seconds. fetched needs a fetch seen at some point
            // and the idle motion at the end.
            for (int i = 0; i < 1200; ++i) {
                scene->update(i / 60.0);
                fetched = fetched || scene->motion == PetMotion::fetch;
            }
            play.fetched = fetched && scene->motion == PetMotion::idle;
            play.afterFetchX = scene->rig->position().x();
            // Play is stopped and the scene is restored to 360 × 200 with the rig back at (180,
            // 12); the judge expects exactly those values.
            scene->stopActivities();
            scene->setSize(QSizeF(360, 200));
            scene->placeRig(180, 12);
            play.restingX = scene->rig->position().x();
            play.restingY = scene->rig->position().y();
            seen.push_back(play);
        }
    }
    return seen;
}

void SceneSuiteChecks::judgeDesktopPlay(const std::vector<PlayCase>& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("cases"), std::size_t(4), seen.size());
    for (const PlayCase& play : seen) {
        const QString at =
            QStringLiteral("panel at (%1, %2) on the screen at (%3, %4)")
                .arg(CheckGroup::text(play.panel.left()), CheckGroup::text(play.panel.top()),
                     CheckGroup::text(play.visible.left()), CheckGroup::text(play.visible.top()));
        const QRectF& v = play.visible;
        const QRectF& p = play.panel;
        // The play frame: at most 580 × 270, centred where the screen allows,
        // its bottom on the panel's.
        const double width = std::min(v.width(), 580.0);
        // Height is the room from the panel's top value to the screen's bottom, capped at 270; x
        // centres the width on the panel but clamps it into the screen. First screen, left panel:
        // height min(872, 270) = 270 and x = min(860, max(-110, 0)) = 0. Second screen, right
        // panel: x = min(-580, max(-470, -1200)) = -580.
        const double height = std::min(v.bottom() - p.top(), 270.0);
        const double x =
            std::min(v.right() - width, std::max(p.center().x() - width / 2, v.left()));
        // The whole frame is compared exactly as a QRectF.
        group.expectEqual(at + QStringLiteral(": play frame"), QRectF(x, p.top(), width, height),
                          play.play);
        // The pet keeps its place on the screen and its ground line.
        group.expectNear(at + QStringLiteral(": pet's screen x in play"), p.left() + 180,
                         play.play.left() + play.placedX, 1e-9);
        // Frame left plus placedX must give back the panel's centre on screen; for the right panel
        // on the second screen, -580 + 400 = -180 = -360 + 180. The ground line must stay exactly
        // at 12.
        group.expectNear(at + QStringLiteral(": ground line in play"), 12, play.placedY, 0);
        // After the fetch the dog sits where it started, and again after play.
        group.expectEqual(at + QStringLiteral(": fetched"), true, play.fetched);
        // After the fetch, the rig must be within 2 points of where it was placed.
        group.expect(std::abs(play.afterFetchX - play.placedX) < 2,
                     at + QStringLiteral(": rig x after the fetch"),
                     CheckGroup::text(play.placedX) + QStringLiteral(" ± 2"),
                     CheckGroup::text(play.afterFetchX));
        group.expectNear(at + QStringLiteral(": rig x after play"), 180, play.restingX, 0);
        group.expectNear(at + QStringLiteral(": ground line after play"), 12, play.restingY, 0);
    }
}

// Desktop play uses a single group covering all four cases, and its report decides the result.
bool runDesktopPlayPositionCheck() {
    CheckGroup group(SceneSuiteChecks::desktopPlayLine);
    SceneSuiteChecks::judgeDesktopPlay(SceneSuiteChecks::observeDesktopPlay(), group);
    return group.report();
}
