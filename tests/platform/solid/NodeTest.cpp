#include "SolidTestSupport.h"

#include "platform/solid/DrawList.h"

#include <gtest/gtest.h>

using solid::Node;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

void expectNear(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.z(), expected.z(), tolerance) << "z";
}

TEST(SolidNode, EulerAnglesApplyRollThenYawThenPitch) {
    struct Case {
        QVector3D euler;
        QVector3D point;
        QVector3D expected;
    };
    const Case cases[] = {
        // Roll alone turns +X toward +Y; yaw alone turns +Z toward +X.
        {{0, 0, pi / 2}, {1, 0, 0}, {0, 1, 0}},
        {{0, pi / 2, 0}, {0, 0, 1}, {1, 0, 0}},
        {{pi / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Roll first, pitch last: +X rolls to +Y, then pitches to +Z. The
        // other order would leave it at +Y.
        {{pi / 2, 0, pi / 2}, {1, 0, 0}, {0, 0, 1}},
        // Yaw before pitch: +Z yaws to +X, which pitch leaves alone.
        {{pi / 2, pi / 2, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto node = Node::create();
        node->setEulerAngles(c.euler);
        expectNear(node->localTransform().map(c.point), c.expected);
        EXPECT_EQ(node->eulerAngles(), c.euler); // kept as given
    }
}

TEST(SolidNode, OrientationGivesBackItsEulerAngles) {
    const QVector3D triples[] = {
        {0.3f, -0.7f, 1.1f}, {-0.35f, 0.15f, 0}, {0, 0.08f, 0}, {1.2f, 1.4f, -2.0f}};
    for (const QVector3D& e : triples) {
        auto node = Node::create();
        node->setOrientation(Node::orientationOf(e));
        expectNear(node->eulerAngles(), e, 1e-4f);
    }
}

TEST(SolidNode, ChildrenLiveInTheirParentsScaledSpace) {
    auto parent = Node::create();
    parent->setPosition({0, 1, 0});
    parent->setScale({0.4f, 0.5f, 0.2f});
    parent->setEulerAngles({0, pi / 2, 0});
    auto child = Node::create();
    child->setPosition({0, 0.5f, 1});
    parent->addChild(child);
    // (0, 0.5, 1) scaled to (0, 0.25, 0.2), yawed to (0.2, 0.25, 0), moved up.
    expectNear(child->worldPosition(), {0.2f, 1.25f, 0});

    EXPECT_FALSE(child->addChild(parent)); // a cycle
    EXPECT_FALSE(parent->addChild(parent));
    EXPECT_EQ(parent->children().size(), 1u);
}

TEST(SolidNode, LookAtAimsTheFrontAndKeepsTheHorizonLevel) {
    struct Case {
        QVector3D from;
        QVector3D target;
    };
    const Case cases[] = {
        {{4.0f, 2.6f, 4.0f}, {0, 0.85f, 0}},
        {{5.0f, 2.2f, 0.3f}, {0, 0.85f, 0}},
        {{0, 2.4f, 5.0f}, {0, 0.85f, 0}},
        {{-3, -1, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto camera = Node::create();
        camera->setPosition(c.from);
        camera->lookAt(c.target);
        const QMatrix4x4 m = camera->worldTransform();
        expectNear(m.mapVector({0, 0, -1}), (c.target - c.from).normalized());
        EXPECT_NEAR(m.mapVector({1, 0, 0}).y(), 0, 1e-5f) << "the horizon tilts";
        EXPECT_GT(m.mapVector({0, 1, 0}).y(), 0) << "upside down";
    }
}

TEST(SolidNode, LookAtWithAnUpFrontTurnsByTheShortestRotation) {
    // A segment aims its +Y; the rotation's axis is across both directions,
    // so a vector along that axis stays where it was. Straight down (the
    // antiparallel case) must still turn +Y to -Y.
    const QVector3D directions[] = {{0, -1, 0}, {0.02f, -1, 0.01f}, {0, 0.2f, 1},
                                    {1, 0, 0},  {0, 1, 0},          {-0.3f, -0.9f, 0.4f}};
    for (const QVector3D& d : directions) {
        auto segment = Node::create();
        segment->setPosition({1, 2, 3});
        segment->lookAt(QVector3D(1, 2, 3) + d, QVector3D(0, 1, 0), QVector3D(0, 1, 0));
        const QMatrix4x4 m = segment->worldTransform();
        expectNear(m.mapVector({0, 1, 0}), d.normalized());
        const QVector3D axis = QVector3D::crossProduct(QVector3D(0, 1, 0), d);
        if (axis.length() > 0.1f) {
            expectNear(m.mapVector(axis.normalized()), axis.normalized());
        }
    }
}

TEST(SolidNode, ScaledSpheresShadeAsEllipsoids) {
    // On the ellipsoid x^2/4 + y^2 = 1 the outward normal is along
    // (x / 4, y): the unit sphere's normal through the inverse transpose.
    solidtest::Stage stage;
    auto parent = Node::create();
    parent->setScale({2, 1, 1});
    stage.scene->rootNode()->addChild(parent);
    auto part = Node::create();
    part->setGeometry(solid::Geometry::sphere(1));
    part->setScale({1, 1, 3}); // depth does not matter in the x-y plane
    parent->addChild(part);
    const solid::DrawList list = solid::DrawList::capture(*stage.scene, stage.camera.get());
    ASSERT_EQ(list.items().size(), 1u);
    for (float t : {0.3f, 0.8f, 2.0f, -1.2f}) {
        const QVector3D n(std::cos(t), std::sin(t), 0);
        const QVector3D surface = list.items()[0].world.map(n);
        const QVector3D expected = QVector3D(surface.x() / 4, surface.y(), 0).normalized();
        expectNear(solid::DrawList::mapNormal(list.items()[0].normalMatrix, n).normalized(),
                   expected);
    }
}

} // namespace
