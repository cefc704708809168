/*
 * Runs three groups of behaviour checks on the puppy's clip rig. Each is split into an observe
 * step and a judge step: the observe step drives real rigs and scenes at fixed times and records
 * probes, and the judge step compares those records with expectations inside a CheckGroup. The
 * transition suite plays every clip of the transition table on a fresh rig in name order, then
 * walks one rig through sleep and wake. The alpha-loop check inspects the idle movie's pictures,
 * 360 idle updates, four clip hand-offs and the reference scene's pause. The feeding check runs a
 * desktop scene through a meal, a second meal and an interruption. The judges only read the
 * recorded structs, and each run function returns whether all its groups held.
 */
#include "tools/PuppyClipChecks.h"

#include "scene/CareBowl.h"
#include "scene/ClipTransitionTable.h"
#include "scene/FrameSources.h"
#include "scene/GoldenFoodArt.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/LivingPetScene.h"
#include "studio/GoldenReferenceScene.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Drives the rig with only the petting, look and sleeping flags and the time t, passing false for
// every other flag and nullopt for the last argument, so each check switches on just the one
// behaviour it watches.
void rigUpdate(GoldenReferenceRig& rig, double t, bool sleeping = false, bool petting = false,
               bool look = false) {
    rig.update(petting, false, look, sleeping, false, t, false, false, false, false, false, false,
               false, false, std::nullopt);
}

// Builds a check label such as "idle update at 4.958 s", with the time formatted by
// CheckGroup::text so every group prints times the same way.
QString at(const QString& what, double time) {
    return what + QStringLiteral(" at ") + CheckGroup::text(time) + QStringLiteral(" s");
}

} // namespace

// ---------------------------------------------------------------- suite

QString PuppyClipChecks::suiteLine(const QString& name, const ClipExpectation& clip) {
    // The group's headline, filled from the clip's table row: its first and last frames and the
    // idle frame it is matched to.
    return QStringLiteral("PASS: %1 frames %2...%3, matched idle %4, full alpha and continuous "
                          "return.")
        .arg(name)
        .arg(clip.row.first)
        .arg(clip.row.last)
        .arg(clip.row.idle);
}

const QString PuppyClipChecks::sleepLine =
    QStringLiteral("PASS: sleep enters immediately, holds its final pose, and blends to idle on "
                   "wake.");

// The names are sorted because the table's key order is not relied on, which keeps the groups and
// their output in a fixed order from run to run.
std::vector<PuppyClipChecks::SuiteClip> PuppyClipChecks::observeSuite() {
    QStringList names = clipTransitionTable().keys();
    std::sort(names.begin(), names.end());
    std::vector<SuiteClip> seen;
    for (const QString& name : names) {
        SuiteClip entry{name, ClipExpectation{clipTransition(name)}, {}, {}, {}};
        const FrameList& frames = framesForClip(name);
        const double total = clipTransition(name).totalDuration();
        // A fresh rig for each clip, so no clip inherits another clip's blend or idle phase.
        GoldenReferenceRig rig;
        // Settles the rig in idle at 3.2 s before the clip starts, and every play time below is
        // measured from that moment.
        rigUpdate(rig, 3.2);
        entry.idle = GoldenRigProbe::of(rig, frames);
        // Steps at 60 per second through the clip and one step past it. For example, a clip
        // lasting 1.5 s gives plays = 90, so 91 steps run from 3.2 s to 4.7 s with elapsed times
        // from 0 to 1.5.
        const int plays = static_cast<int>(std::ceil(total * 60));
        for (int k = 0; k <= plays; ++k) {
            const double t = 3.2 + k / 60.0;
            // playAction is repeated at each step with the new time. The probe after each call
            // records what that step shows.
            rig.playAction(name, std::nullopt, t);
            entry.plays.push_back({t, t - 3.2, GoldenRigProbe::of(rig, frames)});
        }
        // One plain idle update 1/60 s after the clip's end, to see what the rig returns to once
        // the clip is over.
        rigUpdate(rig, (total + 3.2) + 1.0 / 60);
        entry.after = GoldenRigProbe::of(rig, frames);
        seen.push_back(entry);
    }
    return seen;
}

// Each observed play is checked against the expectation built from the table row. The checks cover
// the frame, the row's range, never stepping backwards, the weight, the idle frame underneath and
// full opacity. After that come the fade-out and the state after the clip.
void PuppyClipChecks::judgeSuiteClip(const SuiteClip& seen, CheckGroup& group) {
    const ClipExpectation& clip = seen.clip;
    const QString& name = seen.name;
    const long long entryIdle = ClipExpectation::idleLoopFrame(3.2);
    group.expectEqual(name + QStringLiteral(": idle frame before"), entryIdle, seen.idle.idleFrame);
    // The same count that observeSuite's loop yields for a clip of this length, ceil(total × 60) +
    // 1. A different count means the clip's length and its table entry disagree.
    const int wanted = static_cast<int>(std::ceil(clip.total() * 60)) + 1;
    group.expectEqual(name + QStringLiteral(": plays"), wanted,
                      static_cast<int>(seen.plays.size()));
    // previous starts at -1 so that the first play passes the order test whatever its frame is.
    int previous = -1;
    // previousWeight starts at 2, above any weight up to 1, so the first step of the exit passes.
    // After that, each step's weight may only stay the same or fall.
    double previousWeight = 2;
    for (const Step& play : seen.plays) {
        const QString where = at(name + QStringLiteral(", play"), play.time);
        const GoldenRigProbe& shown = play.probe;
        group.expectEqual(where + QStringLiteral(": clip frame"), clip.frame(play.elapsed),
                          shown.actionFrame);
        group.expect(shown.actionFrame >= clip.row.first && shown.actionFrame <= clip.row.last,
                     where + QStringLiteral(": frame range"),
                     QStringLiteral("%1...%2").arg(clip.row.first).arg(clip.row.last),
                     CheckGroup::text(shown.actionFrame));
        group.expect(shown.actionFrame >= previous, where + QStringLiteral(": order"),
                     QStringLiteral("frame %1 or later").arg(previous),
                     CheckGroup::text(shown.actionFrame));
        previous = shown.actionFrame;
        group.expectNear(where + QStringLiteral(": clip weight"), clip.weight(play.elapsed),
                         shown.weight, 1e-5);
        group.expectEqual(where + QStringLiteral(": idle frame under the clip"),
                          clip.idleUnder(play.elapsed, entryIdle), shown.idleFrame);
        group.expectNear(where + QStringLiteral(": opacity"), 1.0, shown.alpha, 0);
        // The weight is only required to fall once the elapsed time reaches the clip's body end.
        // Before that the blend may rise or hold.
        if (play.elapsed >= clip.bodyEnd()) {
            group.expect(shown.weight <= previousWeight, where + QStringLiteral(": exit weight"),
                         QStringLiteral("at most ") + CheckGroup::text(previousWeight),
                         CheckGroup::text(shown.weight));
            previousWeight = shown.weight;
        }
    }
    // Guarded because with no plays there is no last weight to read; the play-count check above
    // reports that case.
    if (!seen.plays.empty()) {
        group.expectNear(name + QStringLiteral(": weight at the end"), 0.0,
                         seen.plays.back().probe.weight, 1e-6);
    }
    // After the clip the rig must sit on the row's matched idle frame, with no blend and no clip
    // kind, which is the continuous return the headline names.
    group.expectEqual(name + QStringLiteral(", after the clip: idle frame"), clip.row.idle,
                      seen.after.idleFrame);
    group.expectEqual(name + QStringLiteral(", after the clip: blend left"), false,
                      seen.after.blended);
    group.expectEqual(name + QStringLiteral(", after the clip: clip left"), QString(),
                      seen.after.actionKind);
    group.expectNear(name + QStringLiteral(", after the clip: opacity"), 1.0, seen.after.alpha, 0);
}

// A single rig carries the whole sequence, so the order matters. It sleeps at 1 s and 7 s, with
// elapsed measured from 1, and is then updated awake at 8, 8.5 and 8.52 s, with elapsed measured
// from 8.
PuppyClipChecks::SleepObservations PuppyClipChecks::observeSleep() {
    SleepObservations seen;
    const FrameList& sleep = goldenSleepFrames();
    GoldenReferenceRig rig;
    for (double t : {1.0, 7.0}) {
        rigUpdate(rig, t, true);
        seen.updates.push_back({t, t - 1, GoldenRigProbe::of(rig, sleep)});
    }
    for (double t : {8.0, 8.5, 8.52}) {
        rigUpdate(rig, t);
        seen.updates.push_back({t, t - 8, GoldenRigProbe::of(rig, sleep)});
    }
    return seen;
}

void PuppyClipChecks::judgeSleep(const SleepObservations& seen, CheckGroup& group) {
    // The fixed indices below need all five updates, so the judge stops here if any are missing.
    if (!group.expectEqual(QStringLiteral("updates"), 5, static_cast<int>(seen.updates.size()))) {
        return;
    }
    // The idle frame expected underneath the sleep clip throughout the sleep, taken from the
    // loop's frame at the moment sleep began.
    const long long asleepIdle = ClipExpectation::idleLoopFrame(1);
    // Entering: the sleep movie's frame 8 blended in from the first update.
    const GoldenRigProbe& first = seen.updates[0].probe;
    group.expectEqual(QStringLiteral("sleep at 1 s: drawn through the blend"), true, first.blended);
    group.expectEqual(QStringLiteral("sleep at 1 s: sleep frame"), 8, first.actionFrame);
    group.expectNear(QStringLiteral("sleep at 1 s: weight"), 0.0, first.weight, 1e-6);
    group.expectEqual(QStringLiteral("sleep at 1 s: idle frame under"), asleepIdle,
                      first.idleFrame);
    // Holding: the last sleep frame at full weight.
    const GoldenRigProbe& held = seen.updates[1].probe;
    group.expectEqual(QStringLiteral("sleep at 7 s: sleep frame"), 119, held.actionFrame);
    group.expectNear(QStringLiteral("sleep at 7 s: weight"), 1.0, held.weight, 1e-6);
    group.expectEqual(QStringLiteral("sleep at 7 s: idle frame under"), asleepIdle, held.idleFrame);
    // Waking: from the last sleep picture over idle frame 0 to the loop alone.
    const GoldenRigProbe& woken = seen.updates[2].probe;
    group.expectEqual(QStringLiteral("wake at 8 s: drawn through the blend"), true, woken.blended);
    group.expectEqual(QStringLiteral("wake at 8 s: picture"), 119, woken.actionFrame);
    group.expectNear(QStringLiteral("wake at 8 s: weight"), 1.0, woken.weight, 1e-6);
    group.expectEqual(QStringLiteral("wake at 8 s: idle frame under"), 0, woken.idleFrame);
    // Half a second after waking the blend weight must already have reached 0.
    const GoldenRigProbe& settled = seen.updates[3].probe;
    group.expectNear(QStringLiteral("wake at 8.5 s: weight"), 0.0, settled.weight, 1e-6);
    group.expectEqual(QStringLiteral("wake at 8.5 s: idle frame"), 0, settled.idleFrame);
    // By 8.52 s the blend itself must be gone, leaving the loop drawn alone at full opacity.
    const GoldenRigProbe& idle = seen.updates[4].probe;
    group.expectEqual(QStringLiteral("idle at 8.52 s: blend left"), false, idle.blended);
    group.expectEqual(QStringLiteral("idle at 8.52 s: idle frame"), 0, idle.idleFrame);
    group.expectNear(QStringLiteral("idle at 8.52 s: opacity"), 1.0, idle.alpha, 0);
}

bool runClipTransitionSuite() {
    bool held = true;
    for (const PuppyClipChecks::SuiteClip& clip : PuppyClipChecks::observeSuite()) {
        CheckGroup group(PuppyClipChecks::suiteLine(clip.name, clip.clip));
        PuppyClipChecks::judgeSuiteClip(clip, group);
        // report() is called before &&, so every clip's group prints even after an earlier
        // failure. Writing held && report() would skip the remaining reports once one clip failed.
        held = group.report() && held;
    }
    CheckGroup sleep(PuppyClipChecks::sleepLine);
    PuppyClipChecks::judgeSleep(PuppyClipChecks::observeSleep(), sleep);
    return sleep.report() && held;
}

// ---------------------------------------------------------------- alpha loop

const QString PuppyClipChecks::alphaLoopLine =
    QStringLiteral("PASS: 120-frame alpha movie, exact loop endpoints, visible motion, stable "
                   "placement, action handoffs and pause.");

// Looks at three things in turn: the idle movie's pictures, one rig run through three passes of
// the loop and then four hand-offs, and the reference scene's clock around a pause.
PuppyClipChecks::AlphaLoopObservations PuppyClipChecks::observeAlphaLoop() {
    AlphaLoopObservations seen;
    const FrameList& idle = GoldenIdleVideo::frames();
    seen.frameCount = static_cast<int>(idle.size());
    std::vector<QImage> pictures;
    for (const stage::TexturePtr& frame : idle) {
        // Each picture is converted to premultiplied ARGB32, so every scanline can be read as QRgb
        // values and the pictures are compared in a single format.
        pictures.push_back(frame->image().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    if (!pictures.empty()) {
        const QImage& first = pictures.front();
        for (int y = 0; y < first.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(first.constScanLine(y));
            for (int x = 0; x < first.width(); ++x) {
                // Only frame 0 is scanned. The flags record whether any pixel is fully transparent
                // and whether any is fully opaque.
                seen.transparentPixels = seen.transparentPixels || qAlpha(row[x]) == 0;
                seen.opaquePixels = seen.opaquePixels || qAlpha(row[x]) == 255;
            }
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The index wraps modulo the picture count, so the last picture is compared with the
        // first, which is the loop's seam. With no pictures, this loop does not run and the modulo
        // is never reached.
        seen.differsFromNext.push_back(pictures[i] != pictures[(i + 1) % pictures.size()]);
    }

    GoldenReferenceRig rig;
    seen.rigScale = rig.drawingScale();
    // 360 updates at 1/24 s cover 15 s, three passes of the 5 s loop. The probes pass an empty
    // frame list because only the idle side is read.
    for (int i = 0; i < 360; ++i) {
        const double t = i / 24.0;
        rigUpdate(rig, t);
        seen.idle.push_back({t, t, GoldenRigProbe::of(rig, {})});
    }
    // The hand-offs continue on the same rig after the loop. Petting starts at 16 s, idle returns
    // at 19 s, look starts at 20 s and idle returns at 26 s, so each one begins from the state the
    // previous one left.
    rigUpdate(rig, 16, false, true);
    seen.handoffs.push_back({16, 0, GoldenRigProbe::of(rig, framesForClip("petting"))});
    rig.showIdle(19);
    seen.handoffs.push_back({19, 0, GoldenRigProbe::of(rig, {})});
    rigUpdate(rig, 20, false, false, true);
    seen.handoffs.push_back({20, 0, GoldenRigProbe::of(rig, framesForClip("look"))});
    rig.showIdle(26);
    seen.handoffs.push_back({26, 0, GoldenRigProbe::of(rig, {})});

    // The lambda records the scene's clip time and its puppy's idle frame after each update. The
    // third update comes after playing is set to false, so it shows whether the clock holds.
    GoldenReferenceScene scene(QSizeF(760, 360));
    const auto record = [&] {
        seen.sceneElapsed.push_back(scene.elapsed);
        seen.sceneFrames.push_back(GoldenRigProbe::of(*scene.puppy, {}).idleFrame);
    };
    scene.update(100);
    record();
    scene.update(100.05);
    record();
    scene.playing = false;
    scene.update(100.1);
    record();
    return seen;
}

// A pair of identical consecutive pictures is reported as a failure. Pairs that differ add no
// check, so a healthy movie adds nothing from this loop.
void PuppyClipChecks::judgeAlphaLoop(const AlphaLoopObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("idle movie frames"), 120, seen.frameCount);
    group.expectEqual(QStringLiteral("idle frame 0 has transparent pixels"), true,
                      seen.transparentPixels);
    group.expectEqual(QStringLiteral("idle frame 0 has opaque pixels"), true, seen.opaquePixels);
    for (std::size_t i = 0; i < seen.differsFromNext.size(); ++i) {
        if (!seen.differsFromNext[i]) {
            group.expect(false, QStringLiteral("idle frame %1 and the next").arg(i),
                         QStringLiteral("different pictures"), QStringLiteral("the same"));
        }
    }
    // Three passes through the loop, in place: at each update the frame the
    // loop's own arithmetic picks for its time (whole part of fmod(t, 5) × 24,
    // which is frame i mod 120 up to the rounding of i / 24 after a wrap).
    const double s = seen.rigScale;
    // The rig's drawing scale is 300/528 ≈ 0.5682. Every size and position below is derived from
    // it.
    group.expectNear(QStringLiteral("drawing scale"), 300.0 / 528.0, s, 1e-12);
    group.expectEqual(QStringLiteral("idle updates"), 360, static_cast<int>(seen.idle.size()));
    for (std::size_t i = 0; i < seen.idle.size(); ++i) {
        const GoldenRigProbe& shown = seen.idle[i].probe;
        const QString where = at(QStringLiteral("idle update"), seen.idle[i].time);
        group.expectEqual(where + QStringLiteral(": frame"),
                          GoldenIdleVideo::frameIndex(seen.idle[i].time), shown.idleFrame);
        group.expectEqual(where + QStringLiteral(": blend"), false, shown.blended);
        group.expectNear(where + QStringLiteral(": opacity"), 1.0, shown.alpha, 0);
        group.expectEqual(where + QStringLiteral(": hidden"), false, shown.hidden);
        // The expected size is the 760 × 360 stage scaled down, about 431.82 × 204.55, and the
        // expected y is 2.5 × 0.5682 − 14 ≈ −12.58, both to within 1e-9.
        group.expectNear(where + QStringLiteral(": width"), 760 * s, shown.size.width(), 1e-9);
        group.expectNear(where + QStringLiteral(": height"), 360 * s, shown.size.height(), 1e-9);
        group.expectNear(where + QStringLiteral(": x"), 0.0, shown.position.x(), 1e-9);
        group.expectNear(where + QStringLiteral(": y"), 2.5 * s - 14, shown.position.y(), 1e-9);
    }
    // The loop's endpoints: its last frame just before 5 s, its first at each wrap.
    for (const auto& [update, frame] : {std::pair{119, 119}, {120, 0}, {240, 0}}) {
        // Guarded so that a short record cannot be indexed out of range. The count check above has
        // already reported any shortfall.
        if (std::size_t(update) < seen.idle.size()) {
            group.expectEqual(at(QStringLiteral("idle update"), seen.idle[update].time) +
                                  QStringLiteral(": loop endpoint"),
                              frame, seen.idle[update].probe.idleFrame);
        }
    }
    // The hand-off checks below index four entries, so the judge stops here if any are missing.
    if (!group.expectEqual(QStringLiteral("hand-offs"), 4,
                           static_cast<int>(seen.handoffs.size()))) {
        return;
    }
    // Petting at 16 s enters at its first frame over the idle frame of 16 s.
    const GoldenRigProbe& petting = seen.handoffs[0].probe;
    group.expectEqual(QStringLiteral("petting at 16 s: clip"), QStringLiteral("petting"),
                      petting.actionKind);
    group.expectEqual(QStringLiteral("petting at 16 s: clip frame"), 12, petting.actionFrame);
    group.expectEqual(QStringLiteral("petting at 16 s: idle frame under"),
                      ClipExpectation::idleLoopFrame(16), petting.idleFrame);
    group.expectNear(QStringLiteral("petting at 16 s: opacity"), 1.0, petting.alpha, 0);
    // Back to idle at 19 s: the loop continues from petting's idle frame.
    const GoldenRigProbe& back = seen.handoffs[1].probe;
    group.expectEqual(QStringLiteral("idle at 19 s: frame"), 49, back.idleFrame);
    group.expectEqual(QStringLiteral("idle at 19 s: blend"), false, back.blended);
    group.expectEqual(QStringLiteral("idle at 19 s: clip"), QString(), back.actionKind);
    // Look at 20 s holds its first frame over the loop's frame of that moment.
    const GoldenRigProbe& look = seen.handoffs[2].probe;
    group.expectEqual(QStringLiteral("look at 20 s: clip"), QStringLiteral("look"),
                      look.actionKind);
    group.expectEqual(QStringLiteral("look at 20 s: clip frame"), 5, look.actionFrame);
    // The expected idle frame is the loop frame at 49.001/24 + 1 ≈ 3.042 s. That is frame 49's
    // time, nudged just past it so rounding lands on 49, taken one second further on.
    group.expectEqual(QStringLiteral("look at 20 s: idle frame under"),
                      ClipExpectation::idleLoopFrame(49.001 / 24 + 1), look.idleFrame);
    const GoldenRigProbe& after = seen.handoffs[3].probe;
    group.expectEqual(QStringLiteral("idle at 26 s: frame"), 7, after.idleFrame);
    group.expectEqual(QStringLiteral("idle at 26 s: blend"), false, after.blended);
    // The reference scene's clock runs, then holds while paused.
    if (!group.expectEqual(QStringLiteral("scene updates"), 3,
                           static_cast<int>(seen.sceneElapsed.size()))) {
        return;
    }
    // The clip time is exactly 0 after the first update at 100 s, so the scene's clock counts from
    // its first update and not from absolute time.
    group.expectNear(QStringLiteral("scene at 100 s: clip time"), 0, seen.sceneElapsed[0], 0);
    group.expectNear(QStringLiteral("scene at 100.05 s: clip time"), 0.05, seen.sceneElapsed[1],
                     1e-9);
    group.expectNear(QStringLiteral("paused scene at 100.1 s: clip time"), seen.sceneElapsed[1],
                     seen.sceneElapsed[2], 0);
    group.expectEqual(QStringLiteral("scene at 100 s: idle frame"), 0, seen.sceneFrames[0]);
    // 0.05 s into the loop at 24 frames per second gives 1.2, whose whole part is frame 1. The
    // paused update must keep both that frame and the clip time.
    group.expectEqual(QStringLiteral("scene at 100.05 s: idle frame"), 1, seen.sceneFrames[1]);
    group.expectEqual(QStringLiteral("paused scene at 100.1 s: idle frame"), 1,
                      seen.sceneFrames[2]);
}

bool runAlphaLoopCheck() {
    CheckGroup group(PuppyClipChecks::alphaLoopLine);
    PuppyClipChecks::judgeAlphaLoop(PuppyClipChecks::observeAlphaLoop(), group);
    return group.report();
}

// ---------------------------------------------------------------- feeding

const QString PuppyClipChecks::feedingLine =
    QStringLiteral("PASS: approved 241-frame feeding playback, single completion, replay, "
                   "interruption, planted position and no duplicate bowl.");

namespace {

// Walks the node tree recursively and counts every CareBowl below the given node. Visibility is
// inherited: a bowl counts as shown only if it and all its ancestors are unhidden with alpha above
// 0. The starting node itself is never tested.
void countBowls(const stage::Node& node, int& total, int& shown, bool visible) {
    for (const stage::NodePtr& child : node.children()) {
        const bool childVisible = visible && !child->isHidden() && child->alpha() > 0;
        if (dynamic_cast<const CareBowl*>(child.get())) {
            ++total;
            shown += childVisible ? 1 : 0;
        }
        countBowls(*child, total, shown, childVisible);
    }
}

// Captures one update's view of the meal: the clocks, the clip, the feeding picture, the rig's
// position, the number of completions so far and the bowl counts.
PuppyClipChecks::FeedingUpdate feedingState(const LivingPetScene& scene, int finished) {
    PuppyClipChecks::FeedingUpdate state;
    state.clock = scene.clock;
    state.visit = scene.care.has_value();
    state.visitElapsed = scene.care ? scene.care->elapsed : 0;
    state.actionKind = scene.rig->golden ? scene.rig->golden->actionKind : QString();
    // foodFrame stays -1 when there is no golden rig or it is hidden. A probed frame is also reset
    // to -1 unless the clip is "food", so another clip's frame is never taken for a feeding
    // picture.
    if (scene.rig->golden && !scene.rig->golden->isHidden()) {
        state.foodFrame = GoldenRigProbe::of(*scene.rig->golden, framesForClip("food")).actionFrame;
        if (state.actionKind != QLatin1String("food")) {
            state.foodFrame = -1;
        }
    }
    state.rigPosition = scene.rig->position();
    state.finished = finished;
    countBowls(scene, state.bowlsInScene, state.bowlsShown, true);
    return state;
}

} // namespace

PuppyClipChecks::FeedingObservations PuppyClipChecks::observeFeeding() {
    FeedingObservations seen;
    seen.frameCount = static_cast<int>(GoldenFoodArt::frames().size());
    LivingPetScene scene(QSizeF(760, 360));
    // The rig is planted at (240, 34). The judge expects it to stay at exactly that point through
    // the meal, the replay and the interruption.
    scene.placeRig(240, 34);
    int finished = 0;
    // The counter is read into every recorded state. It is how the judge sees whether the visit
    // reported its completion exactly once.
    scene.onCareFinished = [&finished] { ++finished; };
    scene.react(PetMotion::eat);
    // 720 updates at 1/60 s give the scene 12 s of clock starting at 0, to cover the meal and the
    // time after it.
    for (int i = 0; i < 720; ++i) {
        scene.update(i / 60.0);
        seen.updates.push_back(feedingState(scene, finished));
    }
    // The first meal's bowl is kept so that the replay can be checked for a different bowl.
    const CareBowlPtr before = scene.foodBowl;
    scene.react(PetMotion::eat);
    seen.replay = feedingState(scene, finished);
    seen.replayHasBowl = scene.foodBowl && scene.careBowl == scene.foodBowl;
    seen.replayBowlIsNew = scene.foodBowl && scene.foodBowl != before;
    // The interruption is recorded right after the second meal starts, with no update in between.
    scene.stopActivities();
    seen.interrupted = feedingState(scene, finished);
    seen.interruptedVisit = scene.care.has_value();
    seen.interruptedMotion = scene.motion;
    return seen;
}

void PuppyClipChecks::judgeFeeding(const FeedingObservations& seen, CheckGroup& group) {
    const ClipExpectation food{clipTransition(QStringLiteral("food"))};
    const QPointF planted(240, 34);
    group.expectEqual(QStringLiteral("feeding pictures"), 241, seen.frameCount);
    group.expectEqual(QStringLiteral("updates"), 720, static_cast<int>(seen.updates.size()));
    std::vector<int> shownFrames;
    for (const FeedingUpdate& update : seen.updates) {
        const QString where = at(QStringLiteral("meal, clock"), update.clock);
        // An update counts as part of the meal while its clock is under the food clip's total. The
        // visit must be present exactly then, with 0 completions during the meal and 1 after it.
        const bool running = update.clock < food.total();
        group.expectEqual(where + QStringLiteral(": visit running"), running, update.visit);
        group.expectEqual(where + QStringLiteral(": visits finished"), running ? 0 : 1,
                          update.finished);
        if (running && update.visit) {
            group.expectNear(where + QStringLiteral(": visit time"), update.clock,
                             update.visitElapsed, 1e-9);
            group.expectEqual(where + QStringLiteral(": feeding picture"),
                              food.frame(update.visitElapsed), update.foodFrame);
            // Consecutive repeats are collapsed, so a picture held over several updates counts
            // once. The list then has to equal 0…240 exactly, and a skipped, revisited or
            // out-of-order picture makes it differ.
            if (shownFrames.empty() || shownFrames.back() != update.foodFrame) {
                shownFrames.push_back(update.foodFrame);
            }
        } else if (!running) {
            group.expectEqual(where + QStringLiteral(": clip after the meal"), QString(),
                              update.actionKind);
        }
        group.expectEqual(where + QStringLiteral(": rig position"), planted, update.rigPosition);
        // No bowl may be visible at any update, and there may be at most one bowl node in the
        // tree.
        group.expectEqual(where + QStringLiteral(": bowls in the scene"), 0, update.bowlsShown);
        group.expect(update.bowlsInScene <= 1, where + QStringLiteral(": bowl nodes"),
                     QStringLiteral("at most 1"), CheckGroup::text(update.bowlsInScene));
    }
    // Every feeding picture once, in order.
    std::vector<int> all(241);
    for (int i = 0; i < 241; ++i) {
        all[std::size_t(i)] = i;
    }
    group.expect(shownFrames == all, QStringLiteral("feeding pictures shown"),
                 QStringLiteral("0...240 in order"),
                 QStringLiteral("%1 pictures, first %2, last %3")
                     .arg(shownFrames.size())
                     .arg(shownFrames.empty() ? -1 : shownFrames.front())
                     .arg(shownFrames.empty() ? -1 : shownFrames.back()));
    // A second meal starts afresh on its first picture with one new bowl.
    group.expectEqual(QStringLiteral("second meal: visit running"), true, seen.replay.visit);
    // The second meal must restart with a visit time of exactly 0 and on picture 0. Its completion
    // count is still 1, because only the first meal has ended.
    group.expectNear(QStringLiteral("second meal: visit time"), 0, seen.replay.visitElapsed, 0);
    group.expectEqual(QStringLiteral("second meal: feeding picture"), 0, seen.replay.foodFrame);
    group.expectEqual(QStringLiteral("second meal: its bowl"), true, seen.replayHasBowl);
    group.expectEqual(QStringLiteral("second meal: a new bowl"), true, seen.replayBowlIsNew);
    group.expectEqual(QStringLiteral("second meal: visits finished"), 1, seen.replay.finished);
    group.expectEqual(QStringLiteral("second meal: rig position"), planted,
                      seen.replay.rigPosition);
    group.expect(seen.replay.bowlsInScene <= 1, QStringLiteral("second meal: bowl nodes"),
                 QStringLiteral("at most 1"), CheckGroup::text(seen.replay.bowlsInScene));
    // Interrupted: the visit ends at once, reported once more.
    group.expectEqual(QStringLiteral("interrupted: visit running"), false, seen.interruptedVisit);
    // Stopping activities ends the second visit and reports it, which brings the count to 2. The
    // motion returns to idle and no bowl node is left in the tree.
    group.expectEqual(QStringLiteral("interrupted: visits finished"), 2, seen.interrupted.finished);
    group.expectEqual(QStringLiteral("interrupted: motion"), PetMotion(PetMotion::idle),
                      seen.interruptedMotion);
    group.expectEqual(QStringLiteral("interrupted: rig position"), planted,
                      seen.interrupted.rigPosition);
    group.expectEqual(QStringLiteral("interrupted: bowl nodes"), 0, seen.interrupted.bowlsInScene);
}

bool runFeedingCheck() {
    CheckGroup group(PuppyClipChecks::feedingLine);
    PuppyClipChecks::judgeFeeding(PuppyClipChecks::observeFeeding(), group);
    return group.report();
}
