/*
 * Checks the full-body golden model built from solid nodes. pose sets every node from the time
 * alone: it holds the start pose before 0, the bow from 2.9 to 4.2 and the end pose from 7 on.
 * Camera presets move only the camera, placeSegment makes capsules between two points, the eyelid
 * domes carry outward normals, and a rendered frame shows the coat's colour and a shadow. Snapshot
 * and collect record a whole node tree so two poses can be compared exactly, and project maps a
 * scene point to a pixel for the render checks.
 */
#include "studio/GoldenFullBody.h"

#include "platform/solid/DrawList.h"
#include "platform/solid/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.z(), expected.z(), tolerance) << "z";
}

// How far down the lids reach: the polar angle of their lowest row.
double lidExtent(const GoldenFullBody& model) {
    // The lid mesh has 21 vertices a row (189 = 21 × 9), so index 21 × 8 opens the last row; 0.157
    // is the shell's vertical semi-axis, as in the normal check below.
    const auto& positions = model.lids[0]->geometry()->triangles()->positions();
    const float y = positions[21 * 8].y();
    // The clamp keeps acos in its domain when float rounding pushes y/0.157 past ±1; dividing by
    // 0.125 × 8, which is 1, leaves the angle itself.
    return std::acos(std::clamp(y / 0.157, -1.0, 1.0)) / (0.125 * 8);
}

TEST(GoldenFullBody, PosesTheWakeAndTheBowFromTimeAlone) {
    struct Case {
        double time;
        QVector3D chest, hips, head;
        float headPitch, frontFootZ;
        double lidExtent;
        bool frontStraight;
    };
    // Times 0 and −3 give the same pose, as do 2.9, 3.5 and 4.2, and so do 7 and 60. The end
    // differs from the start in the hips' height (0.97 against 0.64) and in the lids (0.2 against
    // 2.96).
    const Case cases[] = {
        {0, {0, 0.79f, 0.35f}, {0, 0.64f, -0.54f}, {0, 1.57f, 0.55f}, 0, 0.45f, 2.96, false},
        {-3, {0, 0.79f, 0.35f}, {0, 0.64f, -0.54f}, {0, 1.57f, 0.55f}, 0, 0.45f, 2.96, false},
        {2.9, {0, 0.36f, 0.70f}, {0, 0.97f, -0.63f}, {0, 0.82f, 1.17f}, 0.27f, 1.6f, 0.2, true},
        {3.5, {0, 0.36f, 0.70f}, {0, 0.97f, -0.63f}, {0, 0.82f, 1.17f}, 0.27f, 1.6f, 0.2, true},
        {4.2, {0, 0.36f, 0.70f}, {0, 0.97f, -0.63f}, {0, 0.82f, 1.17f}, 0.27f, 1.6f, 0.2, true},
        {7, {0, 0.79f, 0.35f}, {0, 0.97f, -0.54f}, {0, 1.57f, 0.55f}, 0, 0.45f, 0.2, false},
        {60, {0, 0.79f, 0.35f}, {0, 0.97f, -0.54f}, {0, 1.57f, 0.55f}, 0, 0.45f, 0.2, false},
    };
    GoldenFullBody model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        model.pose(c.time);
        expectNear(model.chest->position(), c.chest);
        expectNear(model.hips->position(), c.hips);
        expectNear(model.head->position(), c.head);
        EXPECT_NEAR(model.head->eulerAngles().x(), c.headPitch, 1e-6);
        EXPECT_NEAR(model.paws[0]->position().z(), c.frontFootZ, 1e-5);
        EXPECT_NEAR(model.paws[1]->position().z(), c.frontFootZ, 1e-5);
        EXPECT_NEAR(model.paws[2]->position().z(), -0.7, 1e-6);
        EXPECT_NEAR(lidExtent(model), c.lidExtent, 1e-3);
        EXPECT_EQ(model.frontStraight, c.frontStraight);
        // The sway is zero at both ends of the movement.
        if (c.time <= 0 || c.time >= 7) {
            EXPECT_NEAR(model.root->eulerAngles().y(), 0, 1e-6);
        }
    }
}

// Everything a pose sets, for comparing two poses.
struct Snapshot {
    std::vector<QVector3D> values;
    std::vector<double> heights;
    std::vector<uint64_t> meshes;
    // The defaulted == compares the three vectors element by element, so two snapshots match only
    // when the same values come in the same visiting order.
    bool operator==(const Snapshot&) const = default;
};

// The walk is depth first with parents before children. It records each node's position, Euler
// angles and scale, and for a node with geometry its height and a hash of its triangle mesh, or 0
// when there is none.
void collect(const solid::Node& node, Snapshot& out) {
    out.values.push_back(node.position());
    out.values.push_back(node.eulerAngles());
    out.values.push_back(node.scale());
    if (const auto& g = node.geometry()) {
        out.heights.push_back(g->height());
        out.meshes.push_back(g->triangles() ? g->triangles()->contentHash() : 0);
    }
    for (const auto& child : node.children()) {
        collect(*child, out);
    }
}

Snapshot snapshotOf(const solid::Node& node) {
    Snapshot s;
    collect(node, s);
    return s;
}

TEST(GoldenFullBody, PosingATimeAgainGivesTheSameNodes) {
    GoldenFullBody model;
    model.pose(3.3);
    const Snapshot first = snapshotOf(*model.root);
    model.pose(1.1);
    // The pose at 1.1 must differ from the one at 3.3, so the final equality shows that posing 3.3
    // again rebuilds the same tree rather than keeping anything left from 1.1 or 6.4.
    EXPECT_FALSE(snapshotOf(*model.root) == first);
    model.pose(6.4);
    model.pose(3.3);
    EXPECT_TRUE(snapshotOf(*model.root) == first);
}

TEST(GoldenFullBody, CameraPresetsMoveOnlyTheCamera) {
    struct Case {
        const char* name;
        QVector3D position;
    };
    const Case cases[] = {
        {"Side", {5.0f, 2.2f, 0.3f}}, {"Front", {0, 2.4f, 5.0f}}, {"Three-quarter", {4, 2.6f, 4}},
        {"side", {4, 2.6f, 4}},       {"", {4, 2.6f, 4}},         {"Top", {4, 2.6f, 4}},
    };
    GoldenFullBody model;
    model.pose(2.2);
    const Snapshot body = snapshotOf(*model.root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setCameraAngle(QString::fromLatin1(c.name));
        expectNear(model.camera->position(), c.position);
        // The camera's local −Z axis, taken into world space, must point from the camera toward
        // lookAtPoint.
        const QVector3D front = model.camera->worldTransform().mapVector({0, 0, -1});
        expectNear(front, (GoldenFullBody::lookAtPoint() - c.position).normalized());
        EXPECT_TRUE(snapshotOf(*model.root) == body);
    }
}

TEST(GoldenFullBody, SegmentsAreCapsulesBetweenTheirPoints) {
    struct Case {
        QVector3D from, to;
        double radius;
        double height;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 3, 0}, 0.2, 2},
        {{0.27f, 0.81f, 0.35f}, {0.27f, 0.18f, 0.41f}, 0.09, 0.63285},
        {{1, 1, 1}, {1, 1.1f, 1}, 0.25, 0.5}, // shorter than its caps
        {{0, 2, 0}, {0, 0, 0}, 0.1, 2},       // straight down
    };
    GoldenFullBody model;
    for (const Case& c : cases) {
        auto node = solid::Node::create();
        model.placeSegment(node, c.from, c.to, c.radius);
        ASSERT_TRUE(node->geometry());
        EXPECT_EQ(node->geometry()->kind(), solid::Geometry::Kind::Capsule);
        EXPECT_NEAR(node->geometry()->radius(), c.radius, 1e-9);
        EXPECT_NEAR(node->geometry()->height(), c.height, 1e-4);
        expectNear(node->position(), (c.from + c.to) / 2);
        expectNear(node->worldTransform().mapVector({0, 1, 0}), (c.to - c.from).normalized(),
                   1e-4f);
        // Placed again, twice as long and with another radius: resized, the
        // cap kept.
        model.placeSegment(node, c.from, c.from + (c.to - c.from) * 2, c.radius * 3);
        EXPECT_NEAR(node->geometry()->radius(), c.radius, 1e-9);
        EXPECT_NEAR(node->geometry()->height(),
                    std::max(2.0 * (c.to - c.from).length(), 2 * c.radius), 1e-4);
    }
}

TEST(GoldenFullBody, EyelidsAreLitDomesOverTheEyes) {
    GoldenFullBody model;
    for (double t : {0.0, 0.6, 1.5}) {
        model.pose(t);
        ASSERT_EQ(model.lids.size(), 2u);
        for (const auto& lid : model.lids) {
            const auto& geometry = lid->geometry();
            ASSERT_TRUE(geometry);
            EXPECT_TRUE(geometry->material().doubleSided);
            const auto mesh = geometry->triangles();
            // 960 indices make 320 triangles over the 189 vertices.
            ASSERT_EQ(mesh->positions().size(), 189u);
            ASSERT_EQ(mesh->indices().size(), 960u);
            ASSERT_TRUE(mesh->hasNormals());
            for (size_t i = 0; i < 189; ++i) {
                const QVector3D p = mesh->positions()[i];
                const QVector3D n = mesh->normals()[i];
                EXPECT_NEAR(n.length(), 1, 1e-5);
                // The first 21 vertices face straight up; the rest follow the gradient of an
                // ellipsoid with semi-axes 0.137, 0.157 and 0.155, centred 0.006 along z.
                if (i < 21) {
                    expectNear(n, {0, 1, 0});
                } else {
                    // Outward: along the shell's gradient.
                    const QVector3D g =
                        QVector3D(p.x() / (0.137f * 0.137f), p.y() / (0.157f * 0.157f),
                                  (p.z() - 0.006f) / (0.155f * 0.155f))
                            .normalized();
                    expectNear(n, g, 1e-4f);
                }
            }
        }
    }
    // Each lid sits on its eye.
    for (size_t s = 0; s < 2; ++s) {
        EXPECT_EQ(model.lids[s]->position(), model.eyes[s]->position());
        EXPECT_EQ(model.lids[s]->parent(), model.head.get());
    }
}

TEST(GoldenFullBody, TheModelHoldsItsParts) {
    GoldenFullBody model;
    // Children 0 to 5 are the pivots, with the spine first and the tail last, and the eight leg
    // and paw nodes follow them.
    ASSERT_EQ(model.root->children().size(), 6u + 8u); // six pivots, then leg and paw per leg
    EXPECT_EQ(model.root->children()[0], model.spine);
    EXPECT_EQ(model.root->children()[5], model.tail);
    // Skull, muzzle, nose, then per side ear, eye, lid, brow.
    EXPECT_EQ(model.head->children().size(), 3u + 2u * 4u);
    EXPECT_EQ(model.chest->children().size(), 2u + 10u);
    EXPECT_EQ(model.eyes[0]->children().size(), 3u);
    EXPECT_EQ(model.paws[3]->children().size(), 2u);
    EXPECT_LT(model.eyes[0]->position().x(), 0);
    EXPECT_GT(model.eyes[1]->position().x(), 0);
    for (const auto& leg : model.limbs) {
        EXPECT_EQ(leg->geometry()->kind(), solid::Geometry::Kind::Capsule);
    }
    // The ears are gold moved 12 % toward brown.
    const QColor ear = model.head->children()[3]->geometry()->material().diffuse;
    EXPECT_NEAR(ear.redF(), 0.78 + (0.6 - 0.78) * 0.12, 1e-3);
    EXPECT_NEAR(ear.blueF(), 0.14 + (0.2 - 0.14) * 0.12, 1e-3);
}

TEST(GoldenFullBody, RuffTuftsThatShowAreTheCoatsColour) {
    GoldenFullBody model;
    const auto& parts = model.chest->children(); // chest mass, bib, then the ten tufts
    ASSERT_EQ(parts.size(), 12u);
    // The lambda divides by the part's scale and tests against the unit sphere, treating the part
    // as an ellipsoid around its position whose rotation is ignored.
    auto inside = [](const solid::NodePtr& part, QVector3D p) {
        const QVector3D q = (p - part->position()) / part->scale();
        return q.lengthSquared() < 1;
    };
    int shown = 0;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const QVector3D c = parts[i]->position();
        const QVector3D r = parts[i]->scale();
        // A tuft shows where one of its extremes lies outside the chest and the bib.
        bool shows = false;
        // Only the ±x and ±y extremes of each tuft are tried; a tuft counts as showing when any
        // one of them lies outside both the chest mass and the bib.
        for (const QVector3D axis : {QVector3D(r.x(), 0, 0), QVector3D(0, r.y(), 0)}) {
            for (const QVector3D p : {c + axis, c - axis}) {
                shows = shows || (!inside(parts[0], p) && !inside(parts[1], p));
            }
        }
        if (shows) {
            ++shown;
            EXPECT_EQ(parts[i]->geometry()->material().diffuse, model.gold) << "tuft " << i - 2;
        }
    }
    // At least one tuft must show, so the colour check cannot pass without testing anything.
    EXPECT_GT(shown, 0);
}

// Where a scene point lands in a picture of the model's camera.
QPoint project(const GoldenFullBody& model, QVector3D point, QSize size) {
    // The point is taken into camera space, then scaled at height / (2 × orthographicScale) pixels
    // per unit around the image centre. y is negated because image rows grow downward, and the
    // casts truncate toward zero.
    const QVector3D c = model.camera->worldTransform().inverted().map(point);
    const double perUnit = size.height() / (2 * model.camera->camera()->orthographicScale);
    return QPoint(static_cast<int>(size.width() / 2.0 + c.x() * perUnit),
                  static_cast<int>(size.height() / 2.0 - c.y() * perUnit));
}

TEST(GoldenFullBody, ARenderedFrameShowsTheCoatAndItsShadow) {
    GoldenFullBody model;
    model.pose(3.5); // the bow
    solid::Renderer renderer(2);
    const QSize size(600, 480);
    const QImage frame = renderer.render(*model.scene, *model.camera, size, 4);
    auto coatLike = [](QRgb c) {
        // Warm: red above green above blue, clearly not the grey-green floor.
        return qRed(c) > qGreen(c) + 20 && qGreen(c) > qBlue(c) + 20;
    };
    // In the bow, the centres of the chest, hips and head must land on warm coat pixels.
    for (const auto& part : {model.chest, model.hips, model.head}) {
        const QPoint p = project(model, part->worldPosition(), size);
        EXPECT_TRUE(coatLike(frame.pixel(p))) << part->name().toStdString();
    }
    // The light stands at (-3, 6, 4): the body's shadow falls toward +x, -z.
    const QPoint shadow = project(model, {0.45f, 0, -0.55f}, size);
    const QPoint lightSide = project(model, {-1.3f, 0, 0.8f}, size);
    // The point on the shadow side must be more than 40 grey levels darker than the ground on the
    // light's side.
    EXPECT_LT(qGray(frame.pixel(shadow)) + 40, qGray(frame.pixel(lightSide)));
}

} // namespace
