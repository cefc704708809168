/*
 * Drives a LivingPetScene and records what it shows, then reads and judges the recorded traces.
 * SceneTrace holds a reference to the scene, so the scene must outlive it. Each step, update or
 * call appends one SceneSnapshot, in order. TraceReading derives indices and busy time from a
 * finished trace, and TraceJudge turns those readings into CheckGroup expectations that several
 * scene checks share.
 */
#include "tools/SceneTrace.h"

#include "scene/FrameSources.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenIdleVideo.h"
#include "scene/KittenReactionRig.h"
#include "scene/LivingPetScene.h"
#include "tools/GoldenRigProbe.h"

namespace {

// Counts every node below `node`, not the node itself: a root with two children that each hold one
// child gives 4.
int countNodes(const stage::Node& node) {
    int count = 0;
    for (const stage::NodePtr& child : node.children()) {
        count += 1 + countNodes(*child);
    }
    return count;
}

} // namespace

void SceneTrace::step(int n) {
    // Step 30, for example, updates at 100.5 s, so the same step numbers always give the same
    // timestamps.
    update(n, 100 + n / 60.0);
}

void SceneTrace::steps(int first, int last) {
    for (int n = first; n <= last; ++n) {
        step(n);
    }
}

void SceneTrace::update(int n, double timestamp) {
    scene_.update(timestamp);
    // The snapshot is taken after the update, so it shows the state the update produced.
    snapshots_.push_back(capture(QStringLiteral("step %1").arg(n), n));
}

int SceneTrace::search(int first, int last, const std::function<bool()>& goOn) {
    int n = first;
    // The condition is tested before each step. If it is false at once, no step runs and `first`
    // comes back. Otherwise the result is the first step number not taken.
    while (n <= last && goOn()) {
        step(n);
        ++n;
    }
    return n;
}

void SceneTrace::call(const QString& what, const std::function<void()>& action) {
    action();
    // Calls are recorded with step -1, which busyTime and end use to tell them from timed steps.
    snapshots_.push_back(capture(what, -1));
}

void SceneTrace::react(PetMotion motion) {
    call(QStringLiteral("react ") + motion.rawValue(), [&] { scene_.react(motion); });
}

SceneSnapshot SceneTrace::capture(const QString& event, int step) const {
    const LivingPetScene& scene = scene_;
    SceneSnapshot shot;
    shot.event = event;
    shot.step = step;
    shot.clock = scene.clock;
    shot.motion = scene.motion;
    shot.stateUntil = scene.stateUntil;
    shot.rig = scene.rig->position();
    shot.sleeping = scene.isSleeping;
    shot.pendingPetting = scene.pendingPetting;
    shot.visit = scene.care.has_value();
    shot.playMode = scene.playMode;
    shot.ball = scene.ball.has_value();
    // Ball position and landing are read only while a ball exists; otherwise they keep the
    // snapshot's defaults.
    if (scene.ball) {
        shot.ballPosition = scene.ball->position;
        shot.ballLanded = scene.ball->landed;
    }
    shot.carry = scene.carry;
    // Passing the scene as the root counts all its descendants, so the count changes as nodes such
    // as the bed or the sleep label come and go.
    shot.sceneNodes = countNodes(scene);
    // busyTime reads this flag on the snapshot before each step.
    shot.busy = scene.motion != PetMotion::idle || scene.care || scene.playMode ||
                scene.isSleeping || scene.pendingPetting;
    shot.nextKittenYawn = scene.nextKittenYawn;
    shot.nextKittenSelfPlay = scene.nextKittenSelfPlay;
    shot.nextKittenScratch = scene.nextKittenScratch;
    shot.nextSniffWalk = scene.nextSniffWalk;
    shot.nextGrooming = scene.nextGrooming;
    shot.nextIdle = scene.nextIdle;
    shot.nextAutomaticIsTailChase = scene.nextAutomaticIsTailChase;
    shot.bed = scene.bedNode != nullptr;
    shot.sleepLabel = scene.sleepLabel != nullptr;
    if (const auto& kitten = scene.rig->kitten) {
        shot.kitten = true;
        shot.kittenStart = kitten->actionStart;
        shot.kittenKind = kitten->actionKind;
        shot.kittenBlend = kitten->shader() != nullptr;
        shot.kittenIdleFrame =
            GoldenRigProbe::frameNumber(KittenIdleVideo::frames(), kitten->texture());
        // Clip and flow frames are looked up only for a kind inside the reaction rig's range. For
        // any other kind, such as a negative one, they stay -1, while the idle frame is still
        // read.
        if (kitten->actionKind >= 0 && kitten->actionKind < KittenReactionRig::kindCount) {
            const int kind = int(kitten->actionKind);
            shot.kittenClipFrame =
                GoldenRigProbe::frameNumber(kittenClipFrames(kind), kitten->texture());
            shot.kittenFlowFrame = GoldenRigProbe::frameNumber(kittenEntryFlowFrames(kind),
                                                               kitten->flowTexture->textureValue());
        }
    }
    if (const auto& golden = scene.rig->golden) {
        shot.goldenClip = golden->actionKind;
    }
    return shot;
}

std::vector<std::size_t> TraceReading::entries(const std::vector<SceneSnapshot>& trace,
                                               PetMotion motion) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // An entry is a snapshot whose motion matches while the one before does not; index 0
        // counts when it matches. Motions idle, X, X, idle, X give entries 1 and 4 for X.
        const bool before = i > 0 && trace[i - 1].motion == motion;
        if (trace[i].motion == motion && !before) {
            found.push_back(i);
        }
    }
    return found;
}

double TraceReading::busyTime(const std::vector<SceneSnapshot>& trace, std::size_t from,
                              std::size_t to) {
    double busy = 0;
    // Calls (step -1) add nothing, and a step's time counts only if the snapshot before it was
    // busy. With clocks 100, 100.1, 100.2 and busy true, false, the range 0 to 2 gives 0.1. A `to`
    // past the end is cut at the last snapshot.
    for (std::size_t i = from + 1; i <= to && i < trace.size(); ++i) {
        if (trace[i].step >= 0 && trace[i - 1].busy) {
            busy += trace[i].clock - trace[i - 1].clock;
        }
    }
    return busy;
}

std::size_t TraceReading::endOf(const std::vector<SceneSnapshot>& trace, std::size_t from,
                                PetMotion motion) {
    for (std::size_t i = from + 1; i < trace.size(); ++i) {
        if (trace[i].motion != motion) {
            return i;
        }
    }
    return trace.size();
}

// ---------------------------------------------------------------- judgements

std::size_t TraceJudge::find(const Trace& trace, const QString& event, std::size_t from) {
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].event == event) {
            return i;
        }
    }
    return trace.size();
}

QString TraceJudge::where(const SceneSnapshot& shot) {
    return shot.event + QStringLiteral(" (clock ") + CheckGroup::text(shot.clock) +
           QStringLiteral(" s)");
}

// A paused deadline moved by exactly the busy time between two snapshots.
void TraceJudge::pushed(const Trace& trace, CheckGroup& group, const QString& name,
                        double SceneSnapshot::*deadline, std::size_t from, std::size_t to) {
    // Either index past the end records one failure instead of reading out of range.
    if (from >= trace.size() || to >= trace.size()) {
        group.expect(false, name + QStringLiteral(" pushed"), QStringLiteral("a drive to judge"),
                     QStringLiteral("missing snapshots"));
        return;
    }
    const double busy = TraceReading::busyTime(trace, from, to);
    // The deadline must have moved forward by exactly the busy time, within timeTolerance. A
    // deadline that ran on while idle, or stood still while busy, shows up as a difference here.
    group.expectNear(name + QStringLiteral(" from ") + trace[from].event + QStringLiteral(" to ") +
                         trace[to].event + QStringLiteral(", moved by the busy time"),
                     busy, trace[to].*deadline - trace[from].*deadline, timeTolerance);
}

// The motion plays for its length and then gives way to sitting idle, the
// kitten back on its idle loop.
std::size_t TraceJudge::end(const Trace& trace, CheckGroup& group, std::size_t start,
                            PetMotion motion, double duration) {
    const SceneSnapshot& begun = trace[start];
    const QString name = motion.rawValue();
    // The length is read from the snapshot where the motion began: its deadline minus its clock.
    group.expectNear(name + QStringLiteral(" from ") + where(begun) + QStringLiteral(": length"),
                     duration, begun.stateUntil - begun.clock, timeTolerance);
    const std::size_t end = TraceReading::endOf(trace, start, motion);
    if (!group.expect(end < trace.size(), name + QStringLiteral(" from ") + where(begun),
                      QStringLiteral("ends within the drive"), QStringLiteral("still playing"))) {
        // On failure the trace's size comes back, so callers must not index with it.
        return end;
    }
    const SceneSnapshot& ended = trace[end];
    group.expectEqual(where(ended) + QStringLiteral(": motion after ") + name,
                      PetMotion(PetMotion::idle), ended.motion);
    group.expect(ended.clock >= begun.stateUntil - timeTolerance,
                 where(ended) + QStringLiteral(": end of ") + name,
                 QStringLiteral("not before ") + CheckGroup::text(begun.stateUntil),
                 CheckGroup::text(ended.clock));
    // Together with the check above, this pins the end to the first snapshot past the deadline.
    // Since endOf starts after `start`, end − 1 is never before `start`.
    group.expect(trace[end - 1].clock < begun.stateUntil, where(trace[end - 1]),
                 name + QStringLiteral(" still playing before ") +
                     CheckGroup::text(begun.stateUntil),
                 QStringLiteral("already ended"));
    // The kitten's picture is judged only when the ending snapshot is a timed step.
    if (ended.kitten && ended.step >= 0) {
        group.expect(ended.kittenIdleFrame >= 0 && !ended.kittenBlend,
                     where(ended) + QStringLiteral(": kitten picture after ") + name,
                     QStringLiteral("an idle loop frame"),
                     QStringLiteral("clip frame %1").arg(ended.kittenClipFrame));
    }
    return end;
}

// No motion of `others` ever starts.
void TraceJudge::never(const Trace& trace, CheckGroup& group,
                       std::initializer_list<PetMotion> others) {
    for (PetMotion motion : others) {
        // Counts entries rather than snapshots, so a motion held over many snapshots counts once;
        // each listed motion must have zero entries.
        group.expectEqual(motion.rawValue() + QStringLiteral(" started"), std::size_t(0),
                          TraceReading::entries(trace, motion).size());
    }
}
