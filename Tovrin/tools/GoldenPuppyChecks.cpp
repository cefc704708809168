/*
 * Checks the golden puppy portrait's rig and scene against curves recomputed here. The idle loop
 * covers chest-only breathing on the body's warp grid, a blink and a tail wag. The one-shot wake
 * opens the eyelids, stretches and settles, then hands over to the idle loop. observe drives one
 * rig through the idle loop and one scene through pause, reset, wake and replay, recording RigPose
 * and SceneFrame snapshots. judgeIdle and judgeWake compare those snapshots, and both use
 * judgePose for every channel of a pose.
 */
#include "tools/GoldenPuppyChecks.h"

#include "studio/GoldenPuppyRig.h"
#include "studio/GoldenPuppyScene.h"
#include "studio/StudioTiming.h"

#include <cmath>
#include <numbers>

namespace {

// The uniform and the grid are 32-bit floats.
constexpr double kTolerance = 1e-6;
constexpr double kPi = std::numbers::pi;

double sq(double x) {
    return x * x;
}

// The idle loop's curves.
QPointF breathing(double u, double v, double time) {
    // Points outside the chest window keep their place. a and b are sin² bumps that peak
    // mid-window (v 0.415, u 0.5), and l goes 0, 1, 0 over 4 s, so the loop repeats every 4 s. At
    // u 0.5, v 0.415 and 2 s the offset is (0, 0.004); elsewhere x pushes away from the centre
    // line u 0.5.
    if (!(v > 0.18 && v < 0.65 && u > 0.15 && u < 0.85)) {
        return {};
    }
    const double a = sq(std::sin(kPi * (v - 0.18) / 0.47));
    const double b = sq(std::sin(kPi * (u - 0.15) / 0.7));
    const double l = (1 - std::cos(kPi * time / 2)) / 2;
    return {(u - 0.5) * 0.022 * a * b * l, 0.004 * a * b * l};
}

// p is the time within the 4 s loop, with negative times counted as 0, and the lids close only for
// p in 2.5 to 2.82 s. At 2.6667 s, x is about 0.52 and sin² about 0.996; at 2.4 s, x is negative
// and the result is exactly 0.
double blink(double t) {
    const double time = std::max(t, 0.0);
    const double p = time - 4 * std::floor(time / 4);
    const double x = (p - 2.5) / 0.32;
    return x >= 0 && x <= 1 ? sq(std::sin(kPi * x)) : 0;
}

// A 2 s wag of 0.28 radians. Its steepest slope, 0.28π per second, bounds the tail's step between
// idle samples in judgeIdle.
double wag(double t) {
    return 0.28 * std::sin(kPi * t);
}

// The wake's curves.
double envelope(double t) {
    return StudioTiming::smoothStep((t - 1.3) / 1.3) *
           (1 - StudioTiming::smoothStep((t - 3.1) / 1.6));
}

// Eyelids read 1 when shut, and the wake opens them between 0.65 and 1.45 s.
double lids(double t) {
    return 1 - StudioTiming::smoothStep((t - 0.65) / 0.8);
}

// The offset depends only on the grid row v. The lean in x fills in between v 0.4 and 0.56, and
// the lift in y between v 0.12 and 0.34. So the top row moves by the full (-0.025, 0.045) times
// the envelope, and judgeWake expects rows at and below v 0.12 not to move.
QPointF stretch(double v, double t) {
    return QPointF(-0.025 * StudioTiming::smoothStep((v - 0.4) / 0.16),
                   0.045 * StudioTiming::smoothStep((v - 0.12) / 0.22)) *
           envelope(t);
}

QString at(const QString& what, double time) {
    return what + QStringLiteral(" at ") + CheckGroup::text(time) + QStringLiteral(" s");
}

// The pose's time and mode come from the scene's own clock, not from the timestamp passed to
// update, so judgePose follows the scene's elapsed time.
GoldenPuppyChecks::SceneFrame frameOf(const GoldenPuppyScene& scene, double timestamp) {
    GoldenPuppyChecks::SceneFrame frame;
    frame.timestamp = timestamp;
    frame.elapsed = scene.elapsed;
    frame.waking = scene.waking;
    frame.playing = scene.playing;
    frame.previous = scene.previous.has_value();
    frame.pose = GoldenPuppyChecks::poseOf(*scene.puppy);
    frame.pose.time = scene.elapsed;
    frame.pose.waking = scene.waking;
    return frame;
}

// Every channel of a pose against the curves: the idle loop at `time`, or
// the wake at `time`.
bool judgePose(const GoldenPuppyChecks::RigPose& pose, bool waking, double time,
               const QString& where, CheckGroup& group) {
    // Returns true only when this call added no failure. It stops at the first wrong grid point,
    // so one bad pose adds one line, not 117.
    const std::size_t before = group.failures().size();
    double expectedWag = wag(time);
    // During the wake the wag fades out between 4.7 and 5.5 s, when the one-shot ends, and the
    // idle loop's wag then starts from sin 0 = 0.
    if (waking) {
        expectedWag *= 1 - StudioTiming::smoothStep((time - 4.7) / 0.8);
    }
    group.expectNear(where + QStringLiteral(": tail angle"), expectedWag, pose.tailAngle,
                     kTolerance);
    group.expectNear(where + QStringLiteral(": eyelids"), waking ? lids(time) : blink(time),
                     pose.eyelids, kTolerance);
    // The grid is 9 columns by 13 rows. Point n = 9i + k has source (k / 8, i / 12), computed in
    // float like the grid, so the last point, 116, is the top-right corner.
    if (!group.expectEqual(where + QStringLiteral(": grid points"), std::size_t(117),
                           pose.destinations.size()) ||
        !group.expectEqual(where + QStringLiteral(": grid sources"), std::size_t(117),
                           pose.sources.size())) {
        return false;
    }
    for (int i = 0; i <= 12; ++i) {
        for (int k = 0; k <= 8; ++k) {
            const std::size_t n = std::size_t(i * 9 + k);
            const QPointF source(float(k) / 8.0f, float(i) / 12.0f);
            const QPointF offset =
                waking ? stretch(source.y(), time) : breathing(source.x(), source.y(), time);
            const QPointF moved = pose.destinations[n] - pose.sources[n];
            const bool ok = std::abs(pose.sources[n].x() - source.x()) <= kTolerance &&
                            std::abs(pose.sources[n].y() - source.y()) <= kTolerance &&
                            std::abs(moved.x() - offset.x()) <= kTolerance &&
                            std::abs(moved.y() - offset.y()) <= kTolerance;
            if (!group.expect(ok, where + QStringLiteral(": grid point %1, %2").arg(k).arg(i),
                              CheckGroup::text(source) + QStringLiteral(" moved by ") +
                                  CheckGroup::text(offset),
                              CheckGroup::text(pose.sources[n]) + QStringLiteral(" moved by ") +
                                  CheckGroup::text(moved))) {
                return false;
            }
        }
    }
    return group.failures().size() == before;
}

} // namespace

const QString GoldenPuppyChecks::wakeLine =
    QStringLiteral("PASS: wake eyes open before stretch, planted paws, stretch/settle endpoints "
                   "and one-shot return to idle.");
const QString GoldenPuppyChecks::idleLine =
    QStringLiteral("PASS: anchored golden body and chest-only breathing across 481 samples, "
                   "continuous tail channel, blink, loop seam, pause and replay.");

GoldenPuppyChecks::RigPose GoldenPuppyChecks::poseOf(const GoldenPuppyRig& rig) {
    RigPose pose;
    pose.layers = int(rig.children().size());
    pose.bodySize = rig.body->size();
    pose.bodyPosition = rig.body->position();
    pose.bodyAnchor = rig.body->anchorPoint();
    pose.tailPosition = rig.tail->position();
    pose.tailAngle = rig.tail->zRotation();
    pose.eyelids = rig.eyelids->floatValue();
    if (const auto& grid = rig.body->warpGeometry()) {
        pose.sources = grid->sourcePositions();
        pose.destinations = grid->destinationPositions();
    }
    return pose;
}

// 481 idle samples at 1/120 s span 0 to 4 s inclusive, so the last one falls on the loop's seam.
GoldenPuppyChecks::PortraitObservations GoldenPuppyChecks::observe() {
    PortraitObservations seen;
    GoldenPuppyRig rig;
    for (int b = 0; b <= 480; ++b) {
        const double t = b / 120.0;
        rig.pose(std::nullopt, t);
        RigPose pose = poseOf(rig);
        pose.time = t;
        seen.idle.push_back(std::move(pose));
    }

    GoldenPuppyScene scene(QSizeF(600, 460));
    // The first update starts the clock at 0 and the next moves it 0.05 s. After playing is turned
    // off, an update must leave it there; judgeIdle expects 0, 0.05, 0.05.
    scene.update(100);
    seen.paused.push_back(frameOf(scene, 100));
    scene.update(100.05);
    seen.paused.push_back(frameOf(scene, 100.05));
    scene.playing = false;
    scene.update(100.1);
    seen.paused.push_back(frameOf(scene, 100.1));
    // Zeroing elapsed and forgetting the previous timestamp before show(0) is expected to put the
    // scene back at the loop's start, which judgeIdle checks.
    scene.elapsed = 0;
    scene.previous.reset();
    scene.show(0);
    seen.reset = frameOf(scene, 0);
    scene.startAnimation(true);
    seen.started = frameOf(scene, 0);
    // The update at timestamp 200 follows no earlier timestamp, so judgeWake expects elapsed still
    // 0. The 720 updates after it cover 6 s, past the wake's 5.5 s, so the last part runs in the
    // idle loop.
    scene.update(200);
    seen.wake.push_back(frameOf(scene, 200));
    for (int e = 1; e <= 720; ++e) {
        const double now = 200 + e / 120.0;
        scene.update(now);
        seen.wake.push_back(frameOf(scene, now));
    }
    // Replay comes after the hand-over and must start the wake again from 0.
    scene.replay();
    seen.replayed = frameOf(scene, 0);
    return seen;
}

void GoldenPuppyChecks::judgeWake(const PortraitObservations& seen, CheckGroup& group) {
    const SceneFrame& started = seen.started;
    group.expectEqual(QStringLiteral("wake started: waking"), true, started.waking);
    group.expectNear(QStringLiteral("wake started: elapsed"), 0, started.elapsed, 0);
    group.expectEqual(QStringLiteral("wake started: previous timestamp"), false, started.previous);
    group.expectEqual(QStringLiteral("wake started: playing"), true, started.playing);
    judgePose(started.pose, true, 0, QStringLiteral("wake started"), group);
    if (!group.expectEqual(QStringLiteral("wake frames"), std::size_t(721), seen.wake.size())) {
        return;
    }
    // Each frame: the clock moves by the frame's time until the one-shot
    // ends at 5.5 s, then the idle loop runs from 0; every channel follows
    // the curve of the mode the frame is in.
    double elapsed = 0;
    bool waking = true;
    int handOvers = 0;
    double firstStretch = -1;
    for (std::size_t e = 0; e < seen.wake.size(); ++e) {
        const SceneFrame& frame = seen.wake[e];
        if (e > 0) {
            // Mirrors the scene's clock: each frame adds the timestamp step clamped to 0 to 0.1 s,
            // here 1/120 s. At 5.5 s the mode switches to idle and elapsed restarts at 0, dropping
            // any excess.
            elapsed += std::clamp(frame.timestamp - seen.wake[e - 1].timestamp, 0.0, 0.1);
        }
        if (waking && elapsed >= 5.5) {
            waking = false;
            elapsed = 0;
            ++handOvers;
        }
        const QString where = at(QStringLiteral("wake update"), frame.timestamp);
        // Mode and clock must agree before the pose is judged, since the expected curves depend on
        // both; a mismatch ends the judging.
        const bool clock =
            group.expectEqual(where + QStringLiteral(": waking"), waking, frame.waking) &&
            group.expectNear(where + QStringLiteral(": elapsed"), elapsed, frame.elapsed, 1e-9);
        if (!clock || !judgePose(frame.pose, waking, frame.elapsed, where, group)) {
            return;
        }
        // The first waking frame with a positive envelope marks the stretch's start, and the
        // eyelids there must already read below 0.1.
        if (waking && firstStretch < 0 && envelope(frame.elapsed) > 0) {
            firstStretch = frame.elapsed;
            // The eyes are (nearly) open before the shoulders begin to lift.
            group.expect(frame.pose.eyelids < 0.1,
                         where + QStringLiteral(": eyelids as the stretch begins"),
                         QStringLiteral("below 0.1"), CheckGroup::text(frame.pose.eyelids));
        }
        if (waking) {
            // Planted paws: the rows at and below v = 0.12 never move.
            for (std::size_t n = 0; n < 18 && n < frame.pose.destinations.size(); ++n) {
                if (!group.expectEqual(where + QStringLiteral(": planted grid point %1").arg(n),
                                       frame.pose.sources[n], frame.pose.destinations[n])) {
                    return;
                }
            }
        }
    }
    group.expectEqual(QStringLiteral("hand-overs to the idle loop"), 1, handOvers);
    group.expect(firstStretch >= 1.3, QStringLiteral("stretch begins"),
                 QStringLiteral("after 1.3 s"), CheckGroup::text(firstStretch));
    // The endpoints: shut and still at 0.5 s, the full stretch from 2.6 to
    // 3.1 s with open eyes, settled from 4.7 s.
    const auto wakeFrame = [&](double time) -> const SceneFrame* {
        for (const SceneFrame& frame : seen.wake) {
            if (frame.waking && std::abs(frame.elapsed - time) < 1e-6) {
                return &frame;
            }
        }
        return nullptr;
    };
    struct Endpoint {
        double time;
        double eyelids;
        QPointF top; // the top row's offset
    };
    // Point 116, the top-right corner at v 1, moves by the full stretch when the envelope is 1 and
    // not at all when it is 0.
    const Endpoint endpoints[] = {{0.5, 1, QPointF(0, 0)},
                                  {2.6, 0, QPointF(-0.025, 0.045)},
                                  {3.1, 0, QPointF(-0.025, 0.045)},
                                  {4.75, 0, QPointF(0, 0)}};
    for (const Endpoint& point : endpoints) {
        const SceneFrame* frame = wakeFrame(point.time);
        const QString where = at(QStringLiteral("wake"), point.time);
        if (!group.expectTrue(frame != nullptr, where + QStringLiteral(": a frame"))) {
            continue;
        }
        group.expectNear(where + QStringLiteral(": eyelids"), point.eyelids, frame->pose.eyelids,
                         kTolerance);
        // judgePose has already reported a short grid; this guard keeps index 116 in range.
        if (frame->pose.destinations.size() == 117) {
            const QPointF top = frame->pose.destinations[116] - frame->pose.sources[116];
            group.expectNear(where + QStringLiteral(": top row x"), point.top.x(), top.x(),
                             kTolerance);
            group.expectNear(where + QStringLiteral(": top row y"), point.top.y(), top.y(),
                             kTolerance);
        }
    }
    // A replay after the hand-over plays the wake again.
    const SceneFrame& replayed = seen.replayed;
    group.expectEqual(QStringLiteral("replay: waking"), true, replayed.waking);
    group.expectNear(QStringLiteral("replay: elapsed"), 0, replayed.elapsed, 0);
    group.expectEqual(QStringLiteral("replay: previous timestamp"), false, replayed.previous);
    group.expectEqual(QStringLiteral("replay: playing"), true, replayed.playing);
    judgePose(replayed.pose, true, 0, QStringLiteral("replay"), group);
}

void GoldenPuppyChecks::judgeIdle(const PortraitObservations& seen, CheckGroup& group) {
    if (!group.expectEqual(QStringLiteral("idle samples"), std::size_t(481), seen.idle.size())) {
        return;
    }
    const RigPose& first = seen.idle.front();
    // The rig must have two child layers and a body 160 high.
    group.expectEqual(QStringLiteral("rig layers"), 2, first.layers);
    group.expect(first.bodySize.height() == 160 && first.bodySize.width() > 0,
                 QStringLiteral("body size"), QStringLiteral("160 high"),
                 CheckGroup::text(first.bodySize));
    double largestStep = 0;
    for (std::size_t b = 0; b < seen.idle.size(); ++b) {
        const RigPose& pose = seen.idle[b];
        const QString where = at(QStringLiteral("idle sample"), pose.time);
        // Anchored: the body stands on its bottom centre at the rig's origin.
        const bool anchored =
            group.expectEqual(where + QStringLiteral(": body position"), QPointF(0, 0),
                              pose.bodyPosition) &&
            group.expectEqual(where + QStringLiteral(": body anchor"), QPointF(0.5, 0),
                              pose.bodyAnchor) &&
            group.expectEqual(where + QStringLiteral(": body size"), first.bodySize,
                              pose.bodySize) &&
            group.expectEqual(where + QStringLiteral(": tail base"),
                              QPointF(first.bodySize.width() * 0.34, 29), pose.tailPosition);
        if (!anchored || !judgePose(pose, false, pose.time, where, group)) {
            return;
        }
        if (b > 0) {
            largestStep =
                std::max(largestStep, std::abs(pose.tailAngle - seen.idle[b - 1].tailAngle));
        }
    }
    // A continuous tail: no step larger than the wag's steepest slope allows.
    group.expect(largestStep <= 0.28 * kPi / 120 + kTolerance,
                 QStringLiteral("largest tail step between samples"),
                 QStringLiteral("at most ") + CheckGroup::text(0.28 * kPi / 120),
                 CheckGroup::text(largestStep));
    // The blink: shut at 2.6667 s, open outside 2.5 to 2.82 s.
    group.expect(seen.idle[320].eyelids > 0.99, QStringLiteral("blink at 2.6667 s"),
                 QStringLiteral("above 0.99"), CheckGroup::text(seen.idle[320].eyelids));
    group.expectNear(QStringLiteral("eyes at 2.4 s"), 0, seen.idle[288].eyelids, 0);
    // The loop seam: 4 s poses as 0 s.
    const RigPose& seam = seen.idle.back();
    group.expectNear(QStringLiteral("seam: tail angle"), first.tailAngle, seam.tailAngle,
                     kTolerance);
    group.expectNear(QStringLiteral("seam: eyelids"), first.eyelids, seam.eyelids, 0);
    for (std::size_t n = 0; n < seam.destinations.size() && n < first.destinations.size(); ++n) {
        const QPointF d = seam.destinations[n] - first.destinations[n];
        if (!group.expect(std::abs(d.x()) <= kTolerance && std::abs(d.y()) <= kTolerance,
                          QStringLiteral("seam: grid point %1").arg(n),
                          CheckGroup::text(first.destinations[n]),
                          CheckGroup::text(seam.destinations[n]))) {
            break;
        }
    }
    // Pause: the clock starts at the first frame, moves 0.05 s, then holds
    // while the timestamps go on; the reset shows the loop's start.
    if (group.expectEqual(QStringLiteral("pause updates"), std::size_t(3), seen.paused.size())) {
        const double expected[] = {0, 0.05, 0.05};
        for (std::size_t i = 0; i < 3; ++i) {
            const SceneFrame& frame = seen.paused[i];
            const QString where = at(QStringLiteral("scene update"), frame.timestamp);
            group.expectNear(where + QStringLiteral(": elapsed"), expected[i], frame.elapsed, 1e-9);
            group.expectEqual(where + QStringLiteral(": previous timestamp"), true, frame.previous);
            judgePose(frame.pose, false, frame.elapsed, where, group);
        }
    }
    group.expectNear(QStringLiteral("reset: elapsed"), 0, seen.reset.elapsed, 0);
    group.expectEqual(QStringLiteral("reset: previous timestamp"), false, seen.reset.previous);
    judgePose(seen.reset.pose, false, 0, QStringLiteral("reset"), group);
}

// Observes once, then reports the wake first and the idle loop second; both groups report before
// their results are combined, so a failed wake still prints the idle report.
bool runGoldenPuppyChecks() {
    const GoldenPuppyChecks::PortraitObservations seen = GoldenPuppyChecks::observe();
    CheckGroup wake(GoldenPuppyChecks::wakeLine);
    GoldenPuppyChecks::judgeWake(seen, wake);
    const bool woke = wake.report();
    CheckGroup idle(GoldenPuppyChecks::idleLine);
    GoldenPuppyChecks::judgeIdle(seen, idle);
    return idle.report() && woke;
}
