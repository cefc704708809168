/*
 * Builds the puppy prototype's scene graph: pivot nodes under one root carry ellipsoid parts, and
 * the spine, neck and leg nodes get capsules stretched between points on each pose. The
 * constructor builds the parts and the stage, then poses time 0, so every capsule and eyelid has
 * geometry before it is first used. pose turns a time into eased weights (eyes open, hips wake,
 * bow) that move the pivots, refit the capsules, rebuild the eyelids and sway the tail and body.
 */
#include "studio/GoldenFullBody.h"

#include "scene/SceneColor.h"
#include "studio/StudioTiming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Weight 0 gives a and weight 1 gives b; lerp(0.79, 0.36, 0.5) is 0.575.
double lerp(double a, double b, double w) {
    return a + (b - a) * w;
}

QVector3D vec(double x, double y, double z) {
    return QVector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

solid::Material matte(const QColor& color, float roughness) {
    solid::Material material;
    material.diffuse = color;
    material.roughness = roughness;
    return material;
}

// The eyelid dome: 9 rows from its crown down by the extent, 21 columns
// across the front half of the eye.
constexpr int lidRows = 9;
constexpr int lidColumns = 21;
// These are the semi-axes of the dome's ellipsoid in x, y and z; lidForward moves the dome
// slightly forward along z.
constexpr double lidA = 0.137, lidB = 0.157, lidC = 0.155, lidForward = 0.006;

} // namespace

GoldenFullBody::GoldenFullBody()
    : scene(std::make_shared<solid::Scene>()), root(solid::Node::create(QStringLiteral("body"))),
      camera(solid::Node::create(QStringLiteral("camera"))),
      head(solid::Node::create(QStringLiteral("head"))),
      chest(solid::Node::create(QStringLiteral("chest"))),
      hips(solid::Node::create(QStringLiteral("hips"))),
      spine(solid::Node::create(QStringLiteral("spine"))),
      neck(solid::Node::create(QStringLiteral("neck"))),
      tail(solid::Node::create(QStringLiteral("tail"))), gold(SceneColor::rgb(0.78, 0.45, 0.14)),
      cream(SceneColor::rgb(0.98, 0.84, 0.61)) {
    scene->setBackground(SceneColor::rgb(0.94, 0.97, 0.94));
    scene->rootNode()->addChild(root);
    for (const solid::NodePtr& pivot : {spine, neck, chest, hips, head, tail}) {
        root->addChild(pivot);
    }
    // The parts come before pose(0), which reads paws, limbs and lids; buildStage must run before
    // setCameraAngle, because it attaches the camera.
    buildParts();
    buildStage();
    setCameraAngle(QStringLiteral("Three-quarter"));
    pose(0);
}

solid::NodePtr GoldenFullBody::addPart(const solid::NodePtr& parent, const QColor& color,
                                       const QVector3D& scale, const QVector3D& position) {
    auto part = solid::Node::create();
    auto sphere = solid::Geometry::sphere(1, 36);
    sphere->setMaterial(matte(color, 0.85f));
    part->setGeometry(std::move(sphere));
    part->setScale(scale);
    part->setPosition(position);
    parent->addChild(part);
    return part;
}

void GoldenFullBody::buildParts() {
    const QColor brownEar = SceneColor::blended(gold, SceneColor::systemBrown(), 0.12);
    const QColor brownBrow = SceneColor::blended(gold, SceneColor::systemBrown(), 0.18);
    const QColor white = SceneColor::rgb(1, 1, 1);

    addPart(chest, gold, vec(0.4, 0.48, 0.43), vec(0, 0, 0));
    addPart(chest, cream, vec(0.29, 0.37, 0.13), vec(0, -0.04, 0.34));
    addPart(hips, gold, vec(0.41, 0.42, 0.44), vec(0, 0, 0));
    addPart(head, gold, vec(0.53, 0.49, 0.48), vec(0, 0, 0));
    addPart(head, cream, vec(0.33, 0.2, 0.28), vec(0, -0.16, 0.38));
    addPart(head, SceneColor::rgb(0.08, 0.08, 0.08), vec(0.105, 0.075, 0.09), vec(0, -0.1, 0.64));
    for (double s : {-1.0, 1.0}) {
        // The ear tilts 0.13 radians about z, mirrored by s, and the eye, lid and brow mirror
        // their x the same way.
        auto ear = addPart(head, brownEar, vec(0.16, 0.38, 0.19), vec(0.48 * s, -0.1, 0));
        ear->setEulerAngles(vec(0, 0, 0.13 * s));
        auto eye = addPart(head, white, vec(0.13, 0.15, 0.07), vec(0.22 * s, 0.11, 0.405));
        eyes.push_back(eye);
        // The three parts added to the eye are given in the eye's own space, so they follow it.
        addPart(eye, SceneColor::rgb(0.2, 0.1, 0.045), vec(0.73, 0.8, 0.85), vec(0, 0, 0.57));
        addPart(eye, SceneColor::rgb(0, 0, 0), vec(0.41, 0.63, 0.86), vec(0, 0, 0.95));
        addPart(eye, white, vec(0.16, 0.16, 0.25), vec(-0.24, 0.3, 1.66));
        // The lid sits at the eye's position but under head, outside the eye's transform, so the
        // eye's scale does not shape it; pose sets its mesh.
        auto lid = solid::Node::create(QStringLiteral("lid"));
        lid->setPosition(eye->position());
        head->addChild(lid);
        lids.push_back(lid);
        addPart(head, brownBrow, vec(0.1, 0.035, 0.05), vec(0.22 * s, 0.3, 0.39));
    }
    // The ruff: a ring of tufts round the base of the neck. Those over the bib
    // are cream; the rest show at the shoulders and the top of the chest, where
    // a light tuft reads as a stray spot, so they are the coat's colour.
    for (int i = 0; i < 10; ++i) {
        // Ten tufts sit 36 degrees apart on a circle of radius 0.31 centred 0.2 above the chest
        // pivot.
        const double a = 2 * std::numbers::pi * i / 10;
        const double x = 0.31 * std::cos(a);
        const double y = 0.2 + 0.31 * std::sin(a);
        // This tests whether a tuft lies inside the bib ellipse (semi-axes 0.29 by 0.37, centred
        // at y -0.04). Tuft 7 at (-0.096, -0.095) scores 0.13 and is cream; tuft 0 at (0.31, 0.2)
        // scores 1.14 and is gold.
        const bool overBib = std::pow(x / 0.29, 2) + std::pow((y + 0.04) / 0.37, 2) <= 1;
        addPart(chest, overBib ? cream : gold, vec(0.11, 0.16, 0.1), vec(x, y, 0.1));
    }
    for (int i = 0; i < 4; ++i) {
        // Leg nodes start without geometry; placeSegment gives each one a capsule on the first
        // pose.
        auto leg = solid::Node::create(QStringLiteral("leg"));
        root->addChild(leg);
        limbs.push_back(leg);
        // Paws hang from root rather than from the leg, and pose places them at the foot points.
        auto paw = addPart(root, gold, vec(0.16, 0.1, 0.23), vec(0, 0, 0));
        paws.push_back(paw);
        addPart(paw, cream, vec(0.09, 0.33, 0.1), vec(-0.34375, -0.22, 0.75));
        addPart(paw, cream, vec(0.09, 0.33, 0.1), vec(0.15625, -0.22, 0.75));
    }
    // The tail parts sit at negative z, behind the tail pivot, which pose moves along with the
    // hips.
    addPart(tail, gold, vec(0.16, 0.16, 0.49), vec(0, 0, -0.35));
    addPart(tail, cream, vec(0.11, 0.11, 0.25), vec(0, 0, -0.72));
}

void GoldenFullBody::buildStage() {
    auto floor = solid::Node::create(QStringLiteral("floor"));
    auto plane = solid::Geometry::floor();
    plane->setMaterial(matte(SceneColor::rgb(0.91, 0.95, 0.91), 1.0f));
    floor->setGeometry(std::move(plane));
    scene->rootNode()->addChild(floor);

    auto lens = std::make_shared<solid::Camera>();
    lens->orthographicScale = 2.35;
    lens->zFar = 50;
    camera->setCamera(std::move(lens));
    scene->rootNode()->addChild(camera);

    auto omni = std::make_shared<solid::Light>();
    omni->type = solid::Light::Type::Omni;
    omni->intensity = 750;
    omni->castsShadow = true;
    omni->shadowRadius = 12;
    auto omniNode = solid::Node::create(QStringLiteral("omni"));
    omniNode->setLight(std::move(omni));
    omniNode->setPosition(vec(-3, 6, 4));
    scene->rootNode()->addChild(omniNode);

    auto ambient = std::make_shared<solid::Light>();
    ambient->type = solid::Light::Type::Ambient;
    ambient->intensity = 750;
    auto ambientNode = solid::Node::create(QStringLiteral("ambient"));
    ambientNode->setLight(std::move(ambient));
    scene->rootNode()->addChild(ambientNode);
}

void GoldenFullBody::setCameraAngle(const QString& name) {
    // Any name other than Side or Front gives the three-quarter position; every preset raises the
    // camera above the look-at height of 0.85.
    if (name == QLatin1String("Side")) {
        camera->setPosition(vec(5.0, 2.2, 0.3));
    } else if (name == QLatin1String("Front")) {
        camera->setPosition(vec(0, 2.4, 5.0));
    } else {
        camera->setPosition(vec(4.0, 2.6, 4.0));
    }
    camera->lookAt(lookAtPoint());
}

void GoldenFullBody::placeSegment(const solid::NodePtr& node, const QVector3D& from,
                                  const QVector3D& to, double radius) const {
    const QVector3D along = to - from;
    const double length = along.length();
    // Only the first call creates the capsule, so radius matters only then and later radii are
    // ignored.
    if (!node->geometry()) {
        auto capsule = solid::Geometry::capsule(radius, length);
        capsule->setMaterial(matte(gold, 0.85f));
        node->setGeometry(std::move(capsule));
    }
    const solid::GeometryPtr& geometry = node->geometry();
    if (geometry->kind() == solid::Geometry::Kind::Capsule) {
        // The height never drops below the two caps: radius 0.09 with length 0.1 gives a height of
        // 0.18.
        geometry->setHeight(std::max(length, 2 * geometry->radius()));
    }
    node->setPosition((from + to) / 2);
    // A capsule's roll does not show: the shortest turn from +Y will do, and
    // it copes with legs that run almost straight down.
    if (length > 0) {
        node->setOrientation(QQuaternion::rotationTo(QVector3D(0, 1, 0), along / length));
    }
}

solid::GeometryPtr GoldenFullBody::eyelid(double open) const {
    // Cos and sin of 21 angles from 0 to π, computed once. This is the front half-circle, where
    // sin is never negative, so the dome spans only z ≥ lidForward.
    static const auto columns = [] {
        std::array<std::pair<double, double>, lidColumns> cs{};
        for (int j = 0; j < lidColumns; ++j) {
            const double theta = std::numbers::pi * j / (lidColumns - 1);
            cs[static_cast<size_t>(j)] = {std::cos(theta), std::sin(theta)};
        }
        return cs;
    }();
    // Open 1 gives an extent of 0.2 radians, a small cap at the crown; open 0 gives 2.96, a shell
    // reaching nearly down to the ellipsoid's lowest point.
    const double extent = 0.2 + 2.76 * (1 - open);
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    positions.reserve(lidRows * lidColumns);
    normals.reserve(lidRows * lidColumns);
    for (int k = 0; k < lidRows; ++k) {
        const double phi = 0.125 * k * extent;
        const double s = std::sin(phi), c = std::cos(phi);
        for (const auto& [cosTheta, sinTheta] : columns) {
            const double x = lidA * s * cosTheta;
            const double y = lidB * c;
            const double z = lidC * s * sinTheta + lidForward;
            positions.push_back(vec(x, y, z));
            // Outward from the shell's centre: the ellipsoid's gradient. The
            // crown (row 0) is one point; its normal is straight up.
            normals.push_back(
                k == 0 ? QVector3D(0, 1, 0)
                       : vec(x / (lidA * lidA), y / (lidB * lidB), (z - lidForward) / (lidC * lidC))
                             .normalized());
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve((lidRows - 1) * (lidColumns - 1) * 6);
    // Each grid cell becomes two triangles. For row 1, column 2, a is 23, giving (23, 44, 24) and
    // (24, 44, 45); the 8 × 20 cells give the 960 reserved indices.
    for (uint32_t k = 0; k + 1 < lidRows; ++k) {
        for (uint32_t j = 0; j + 1 < lidColumns; ++j) {
            const uint32_t a = lidColumns * k + j;
            indices.insert(indices.end(),
                           {a, a + lidColumns, a + 1, a + 1, a + lidColumns, a + lidColumns + 1});
        }
    }
    auto geometry = solid::Geometry::mesh(std::make_shared<solid::TriangleMesh>(
        std::move(positions), std::move(normals), std::move(indices)));
    solid::Material material = matte(gold, 0.9f);
    material.doubleSided = true;
    geometry->setMaterial(material);
    return geometry;
}

void GoldenFullBody::pose(double time) {
    // Negative times pose as 0, and later times pose as the final frame at length.
    const double t = time >= 0 ? std::min(time, length) : 0; // NaN poses as 0
    // The easing arguments run from 0 to 1 over these windows: open 0.25–1.0 s, wake 0.65–1.45 s,
    // rise 1.5–2.9 s and fall 4.2–6.0 s. bow is rise × (1 − fall).
    const double rise = StudioTiming::smoothStep((t - 1.5) / 1.4);
    const double fall = StudioTiming::smoothStep((t - 4.2) / 1.8);
    const double bow = rise * (1 - fall);
    const double wake = StudioTiming::smoothStep((t - 0.65) / 0.8);
    const double open = StudioTiming::smoothStep((t - 0.25) / 0.75);

    // The bow lowers the chest from 0.79 to 0.36 and pushes it forward from z 0.35 to 0.70. The
    // hips rise with wake rather than bow, and move back with the bow.
    chest->setPosition(vec(0, lerp(0.79, 0.36, bow), lerp(0.35, 0.70, bow)));
    hips->setPosition(vec(0, lerp(0.64, 0.97, wake), lerp(-0.54, -0.63, bow)));
    const QVector3D c = chest->position();
    const QVector3D h = hips->position();
    placeSegment(spine, h, c, 0.34);

    head->setPosition(vec(0, lerp(1.57, 0.82, bow), lerp(0.55, 1.17, bow)));
    const QVector3D headAngles = head->eulerAngles();
    // Keeps the head's y and z angles and tips it 0.27 radians about x at full bow.
    head->setEulerAngles(vec(0.27 * bow, headAngles.y(), headAngles.z()));
    const QVector3D hd = head->position();
    // The neck runs from the chest to a point 0.15 below and 0.16 behind the head's centre.
    placeSegment(neck, c, QVector3D(0, hd.y() - 0.15f, hd.z() - 0.16f), 0.25);

    for (const solid::NodePtr& lid : lids) {
        lid->setGeometry(eyelid(open));
    }

    for (int i = 0; i < 4; ++i) {
        const double s = i % 2 == 0 ? -1 : 1;
        const bool front = i < 2;
        const QVector3D foot =
            front ? vec(0.27 * s, 0.1, lerp(0.45, 1.6, bow)) : vec(0.3 * s, 0.1, -0.7);
        paws[static_cast<size_t>(i)]->setPosition(foot);
        // Front legs hang from just above the chest and hind legs from just below the hips; both
        // end at height 0.18, 0.04 behind the foot.
        const QVector3D top = front ? QVector3D(static_cast<float>(0.27 * s), c.y() + 0.02f, c.z())
                                    : QVector3D(static_cast<float>(0.3 * s), h.y() - 0.06f, h.z());
        placeSegment(limbs[static_cast<size_t>(i)], top,
                     QVector3D(foot.x(), 0.18f, foot.z() - 0.04f), front ? 0.09 : 0.12);
    }

    tail->setPosition(QVector3D(0, h.y() + 0.12f, h.z() - 0.25f));
    // The wag swings 0.15 radians about y with a period of about 2.24 s (2π / 2.8).
    tail->setEulerAngles(vec(-0.35, 0.15 * std::sin(2.8 * t), 0));

    const QVector3D rootAngles = root->eulerAngles();
    root->setEulerAngles(
        vec(rootAngles.x(), 0.08 * std::sin(std::numbers::pi * t / 7), rootAngles.z()));

    frontStraight = bow > 0.95;
}
