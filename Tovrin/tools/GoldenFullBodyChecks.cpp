/*
 * Poses the full-body model through a seven-second bow and judges every sample against the
 * movement's curves, recomputed here. observeBow poses the model once per time, copies what it
 * reads into Pose records and then reads both camera presets. judgeBow checks each record within
 * kTolerance and then checks a few fixed endpoints. verifyBow joins the two under bowLine and
 * returns the group's report. judgeBow relies on the record order: records 0 and 1 are at 0 s, 2
 * to 841 at i / 120 s, 842 at 3.3 s and 843 at 7 s.
 */
#include "tools/GoldenFullBodyChecks.h"

#include "platform/solid/Transaction.h"
#include "studio/GoldenFullBody.h"
#include "studio/StudioTiming.h"

#include <QQuaternion>

#include <cmath>
#include <numbers>

namespace {

// Positions are 32-bit floats.
constexpr double kTolerance = 1e-5;

double lerp(double a, double b, double w) {
    return a + (b - a) * w;
}

// The camera's front is its -z axis turned by its orientation, and lookError is the angle between
// that and the direction to the look-at point. The dot product is clamped to [-1, 1] so that
// rounding just past 1 cannot make acos return NaN.
GoldenFullBodyChecks::Camera cameraOf(const GoldenFullBody& model) {
    GoldenFullBodyChecks::Camera seen;
    seen.position = model.camera->position();
    const QVector3D front = model.camera->orientation().rotatedVector(QVector3D(0, 0, -1));
    const QVector3D wanted = (GoldenFullBody::lookAtPoint() - seen.position).normalized();
    const double dot =
        std::clamp(double(QVector3D::dotProduct(front.normalized(), wanted)), -1.0, 1.0);
    seen.lookError = std::acos(dot);
    return seen;
}

} // namespace

const QString GoldenFullBodyChecks::bowLine =
    QStringLiteral("PASS: full-body bow, extended front legs, grounded feet, coordinated "
                   "chest/hips, endpoint and camera angles.");

GoldenFullBodyChecks::BowObservations GoldenFullBodyChecks::observeBow(GoldenFullBody& model) {
    BowObservations seen;
    // Each sample is posed and read within one solid::Transaction on the model's scene. Paws and
    // legs are read only as far as the model has them, up to four, and the entries beyond stay
    // zero vectors. A spine with no geometry records height 0.
    const auto pose = [&](double t) {
        solid::Transaction transaction(*model.scene);
        model.pose(t);
        Pose p;
        p.time = t;
        p.chest = model.chest->position();
        p.hips = model.hips->position();
        p.head = model.head->position();
        p.headPitch = model.head->eulerAngles().x();
        p.spine = model.spine->position();
        p.spineHeight = model.spine->geometry() ? model.spine->geometry()->height() : 0;
        for (std::size_t i = 0; i < 4 && i < model.paws.size() && i < model.limbs.size(); ++i) {
            p.paws[i] = model.paws[i]->position();
            p.limbs[i] = model.limbs[i]->position();
        }
        p.tail = model.tail->position();
        p.rootYaw = model.root->eulerAngles().y();
        p.frontStraight = model.frontStraight;
        seen.poses.push_back(p);
    };
    // Time 0 is posed twice so judgeBow can compare the two records and catch state carried from
    // one pose into the next.
    pose(0);
    pose(0);
    // 840 steps of 1/120 s reach 7 s; with the two zeros and the two times below, judgeBow expects
    // 844 records.
    for (int i = 1; i <= 840; ++i) {
        pose(i / 120.0);
    }
    pose(3.3);
    pose(7);
    {
        solid::Transaction transaction(*model.scene);
        model.setCameraAngle(QStringLiteral("Side"));
        seen.side = cameraOf(model);
        model.setCameraAngle(QStringLiteral("Front"));
        seen.front = cameraOf(model);
    }
    return seen;
}

void GoldenFullBodyChecks::judgeBow(const BowObservations& seen, CheckGroup& group) {
    // Stops before any check reads records by their position when the count is off.
    if (!group.expectEqual(QStringLiteral("poses"), std::size_t(844), seen.poses.size())) {
        return;
    }
    const auto near = [&](const QString& what, const QVector3D& expected, const QVector3D& actual) {
        const bool ok = (expected - actual).length() <= kTolerance;
        return group.expect(
            ok, what,
            QStringLiteral("(%1, %2, %3)")
                .arg(CheckGroup::text(double(expected.x())), CheckGroup::text(double(expected.y())),
                     CheckGroup::text(double(expected.z()))),
            QStringLiteral("(%1, %2, %3)")
                .arg(CheckGroup::text(double(actual.x())), CheckGroup::text(double(actual.y())),
                     CheckGroup::text(double(actual.z()))));
    };
    for (const Pose& p : seen.poses) {
        const QString at =
            QStringLiteral("pose at ") + CheckGroup::text(p.time) + QStringLiteral(" s: ");
        const double t = std::clamp(p.time, 0.0, 7.0);
        // bow rises between 1.5 and 2.9 s and falls between 4.2 and 6.0 s; wake, which lifts the
        // hips, rises between 0.65 and 1.45 s.
        const double bow = StudioTiming::smoothStep((t - 1.5) / 1.4) *
                           (1 - StudioTiming::smoothStep((t - 4.2) / 1.8));
        const double wake = StudioTiming::smoothStep((t - 0.65) / 0.8);
        // The failures so far, so the end of the loop can tell how many this one pose added.
        const std::size_t before = group.failures().size();
        // The bow: chest down and forward, head low and pitched, hips up.
        const QVector3D chest(0, lerp(0.79, 0.36, bow), lerp(0.35, 0.70, bow));
        // Hip height follows wake while hip depth follows bow.
        const QVector3D hips(0, lerp(0.64, 0.97, wake), lerp(-0.54, -0.63, bow));
        near(at + QStringLiteral("chest"), chest, p.chest);
        near(at + QStringLiteral("hips"), hips, p.hips);
        near(at + QStringLiteral("head"),
             QVector3D(0, lerp(1.57, 0.82, bow), lerp(0.55, 1.17, bow)), p.head);
        group.expectNear(at + QStringLiteral("head pitch"), 0.27 * bow, p.headPitch, kTolerance);
        // Chest and hips move together: the spine spans them.
        near(at + QStringLiteral("spine between hips and chest"), (chest + hips) / 2, p.spine);
        // The spine's capsule spans chest to hips but is never shorter than 0.68. With the chest
        // at (0, 0.79, 0.35) and the hips at (0, 0.64, -0.54) the span is about 0.90, so the floor
        // does not apply there.
        group.expectNear(at + QStringLiteral("spine length"),
                         std::max(double((chest - hips).length()), 0.68), p.spineHeight,
                         kTolerance);
        // Grounded feet; the front legs reach forward with the bow.
        for (int leg = 0; leg < 4; ++leg) {
            // Even legs lie at negative x and odd legs at positive x; legs 0 and 1 are the front
            // pair.
            const double s = leg % 2 == 0 ? -1 : 1;
            const bool front = leg < 2;
            const QVector3D foot = front ? QVector3D(0.27 * s, 0.1, lerp(0.45, 1.6, bow))
                                         : QVector3D(0.3 * s, 0.1, -0.7);
            near(at + QStringLiteral("paw %1").arg(leg), foot, p.paws[std::size_t(leg)]);
            const QVector3D top = front ? QVector3D(0.27 * s, chest.y() + 0.02, chest.z())
                                        : QVector3D(0.3 * s, hips.y() - 0.06, hips.z());
            // A leg's midpoint lies halfway from its top to a point 0.18 high and 0.04 behind its
            // paw. For leg 2 with the hips at y 0.64, z -0.54, the top is (-0.3, 0.58, -0.54), the
            // lower point is (-0.3, 0.18, -0.74) and the midpoint is (-0.3, 0.38, -0.64).
            near(at + QStringLiteral("leg %1").arg(leg),
                 (top + QVector3D(foot.x(), 0.18, foot.z() - 0.04)) / 2, p.limbs[std::size_t(leg)]);
        }
        near(at + QStringLiteral("tail"), QVector3D(0, hips.y() + 0.12, hips.z() - 0.25), p.tail);
        // Sway peaks at 0.08 at 3.5 s and is 0 at 0 s and 7 s.
        group.expectNear(at + QStringLiteral("sway"), 0.08 * std::sin(std::numbers::pi * t / 7),
                         p.rootYaw, kTolerance);
        group.expectEqual(at + QStringLiteral("front legs straight"), bow > 0.95, p.frontStraight);
        // Stops after more than 20 failures in one pose or 60 in all, so a broken curve adds a
        // bounded number of lines to the report.
        if (group.failures().size() > before + 20 || group.failures().size() > 60) {
            return;
        }
    }
    // The first pose again gives the same state; the bow is held at 3.3 s
    // with straight front legs reaching to z 1.6; 7 s stands as at the start.
    const Pose& first = seen.poses[0];
    const Pose& again = seen.poses[1];
    near(QStringLiteral("time 0 posed twice: chest"), first.chest, again.chest);
    near(QStringLiteral("time 0 posed twice: paw 0"), first.paws[0], again.paws[0]);
    // The records at 3.3 s and 7 s are the two appended after the 840 steps.
    const Pose& held = seen.poses[842];
    group.expectEqual(QStringLiteral("bow at 3.3 s: front legs straight"), true,
                      held.frontStraight);
    near(QStringLiteral("bow at 3.3 s: chest"), QVector3D(0, 0.36, 0.70), held.chest);
    near(QStringLiteral("bow at 3.3 s: front paw"), QVector3D(-0.27, 0.1, 1.6), held.paws[0]);
    group.expectEqual(QStringLiteral("bow at 3.3 s: hips above chest"), true,
                      held.hips.y() > held.chest.y());
    const Pose& end = seen.poses[843];
    near(QStringLiteral("end at 7 s: chest"), QVector3D(0, 0.79, 0.35), end.chest);
    near(QStringLiteral("end at 7 s: head"), QVector3D(0, 1.57, 0.55), end.head);
    group.expectNear(QStringLiteral("end at 7 s: sway"), 0, end.rootYaw, kTolerance);
    group.expectEqual(QStringLiteral("end at 7 s: front legs straight"), false, end.frontStraight);
    // The camera presets, each looking at the puppy's middle.
    near(QStringLiteral("camera \"Side\": position"), QVector3D(5.0, 2.2, 0.3), seen.side.position);
    // The look direction is allowed 1e-3 radians, looser than the positions.
    group.expectNear(QStringLiteral("camera \"Side\": looks at the middle (radians off)"), 0,
                     seen.side.lookError, 1e-3);
    near(QStringLiteral("camera \"Front\": position"), QVector3D(0, 2.4, 5.0), seen.front.position);
    group.expectNear(QStringLiteral("camera \"Front\": looks at the middle (radians off)"), 0,
                     seen.front.lookError, 1e-3);
}

bool GoldenFullBodyChecks::verifyBow(GoldenFullBody& model) {
    CheckGroup group(bowLine);
    judgeBow(observeBow(model), group);
    return group.report();
}
