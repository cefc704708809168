/*
 * Tests of solid::Renderer that build small scenes with solidtest::Stage, render them through
 * draw, and compare chosen pixels or whole-image sums with values worked out by hand. Many checks
 * go through linearOf and srgbByteOf, because the renderer lights and averages in linear light and
 * only then stores sRGB bytes. The cases cover coverage, depth order, omni against ambient light,
 * soft shadows, facing, multisampling, degenerate geometry and identical output for any thread
 * count. Table-driven tests build a fresh Stage for each case, so no lights or nodes carry over.
 */
#include "SolidTestSupport.h"

#include "platform/solid/Renderer.h"

#include <gtest/gtest.h>

#include <limits>

using solid::Geometry;
using solid::Light;
using solid::Renderer;
using solidtest::grey;
using solidtest::matte;
using solidtest::painted;
using solidtest::Stage;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A new Renderer is built on every call. With the defaults (200 by 200 pixels, and Stage's scale
// of 2 showing 4 units) each unit is 50 pixels, so pixel (100, 100) is the world origin and pixel
// x stands for world x = (x - 100) / 50.
QImage draw(const Stage& stage, QSize size = {200, 200}, int samples = 4, int threads = 2) {
    Renderer renderer(threads);
    return renderer.render(*stage.scene, *stage.camera, size, samples);
}

// Runs once with 1 sample and once with 4. The unit sphere's disc has a radius of 50 pixels, so
// its area is π·2500, about 7854 pixels.
TEST(SolidRenderer, AnOrthographicSphereCoversItsDisc) {
    for (int samples : {1, 4}) {
        Stage stage(2); // 200 pixels show 4 units: 50 pixels a unit
        stage.add(painted(Geometry::sphere(1), matte(Qt::white)));
        stage.light(Light::Type::Ambient, 1000);
        const QImage image = draw(stage, {200, 200}, samples);
        // Edge pixels are averaged in linear light: their share of white.
        double covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A half-covered edge pixel has to count 0.5, not its brighter sRGB value, so each
                // grey is taken back to linear light first. The black background adds nothing to
                // the sum.
                covered += solidtest::linearOf(grey(image, x, y) / 255.0);
            }
        }
        EXPECT_NEAR(covered, pi * 50 * 50, 0.01 * pi * 50 * 50) << samples << " samples";
    }
}

TEST(SolidRenderer, TheNearerSurfaceWinsWhateverTheOrder) {
    // Both insertion orders are tried, so the result cannot come from drawing order. The squares
    // span x from -0.5 to 1.5 (near) and from -1.5 to 0.5 (far).
    for (bool nearFirst : {true, false}) {
        Stage stage;
        stage.light(Light::Type::Ambient, 1000);
        auto nearSquare = painted(Geometry::mesh(solidtest::square()), matte(Qt::red));
        auto farSquare = painted(Geometry::mesh(solidtest::square()), matte(Qt::blue));
        if (nearFirst) {
            stage.add(nearSquare, {0.5f, 0, 1});
            stage.add(farSquare, {-0.5f, 0, -1});
        } else {
            stage.add(farSquare, {-0.5f, 0, -1});
            stage.add(nearSquare, {0.5f, 0, 1});
        }
        const QImage image = draw(stage);
        // Pixel 100 is world x = 0, inside both squares. The red one at z = 1 is nearer the camera
        // at z = 10 than the blue one at z = -1.
        EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0)) << nearFirst; // overlap
        // Pixel 40 is world x = -1.2, which only the far square covers.
        EXPECT_EQ(image.pixel(40, 100), qRgb(0, 0, 255)) << nearFirst;  // far one alone
    }
}

TEST(SolidRenderer, OmniLightsTheFacingSideAndAmbientLightsAllEvenly) {
    struct Case {
        QVector3D light;
        QPoint bright;
        QPoint dark;
    };
    // 35 pixels from the centre is 0.7 units across the unit sphere.
    const Case cases[] = {
        {{10, 0, 0}, {135, 100}, {65, 100}},
        {{-10, 0, 0}, {65, 100}, {135, 100}},
        {{0, 10, 0}, {100, 65}, {100, 135}},
        {{0, -10, 0}, {100, 135}, {100, 65}},
    };
    // There is no ambient light here, so the side facing away must be exactly 0. Image rows grow
    // downward, so a light at +y brightens row 65, above the centre.
    for (const Case& c : cases) {
        Stage stage;
        stage.add(painted(Geometry::sphere(1), matte(Qt::white)));
        stage.light(Light::Type::Omni, 1000, c.light);
        const QImage image = draw(stage);
        EXPECT_GT(grey(image, c.bright.x(), c.bright.y()), 150);
        EXPECT_EQ(grey(image, c.dark.x(), c.dark.y()), 0);
    }

    // Half-strength ambient light: half the colour, in linear light.
    Stage ambient;
    // The channels are given as sRGB fractions. For red, linearOf(0.8) is about 0.604, half of
    // that is 0.302, and srgbByteOf of that gives about 149.
    ambient.add(painted(Geometry::sphere(1), matte(QColor::fromRgbF(0.8f, 0.4f, 0.2f))));
    ambient.light(Light::Type::Ambient, 500);
    const QImage image = draw(ambient);
    using solidtest::linearOf;
    using solidtest::srgbByteOf;
    // All four points, including ones 40 pixels from the centre, must match, since ambient light
    // does not depend on the surface normal.
    for (QPoint p : {QPoint(100, 100), QPoint(65, 100), QPoint(135, 120), QPoint(100, 60)}) {
        const QRgb c = image.pixel(p);
        EXPECT_NEAR(qRed(c), srgbByteOf(0.5 * linearOf(0.8)), 1);
        EXPECT_NEAR(qGreen(c), srgbByteOf(0.5 * linearOf(0.4)), 1);
        EXPECT_NEAR(qBlue(c), srgbByteOf(0.5 * linearOf(0.2)), 1);
    }
}

// Seen from straight above: 50 pixels a unit, world (x, z) at pixel
// (100 + 50 x, 100 + 50 z). A ball floats over the floor, lit from the
// upper left, so its shadow falls to the right of it.
QImage floorSeenFromAbove(bool withBall) {
    Stage stage(2);
    stage.scene->setBackground(Qt::gray);
    // A pitch of -π/2 turns the camera's -Z front to point straight down, and its up to world -Z,
    // so pixel rows grow with world z.
    stage.camera->setEulerAngles({-pi / 2, 0, 0});
    stage.camera->setPosition({0, 10, 0});
    stage.add(painted(Geometry::floor(), matte(Qt::white)));
    if (withBall) {
        stage.add(painted(Geometry::sphere(0.5), matte(Qt::white)), {0, 1.5f, 0});
    }
    // With withBall false the same light gives a bare floor to compare against, pixel by pixel.
    stage.light(Light::Type::Omni, 700, {-5, 10, 0}, true);
    stage.light(Light::Type::Ambient, 300);
    return draw(stage);
}

TEST(SolidRenderer, ABallCastsASoftShadowOnTheFloorAwayFromTheLight) {
    const QImage lit = floorSeenFromAbove(true);
    const QImage bare = floorSeenFromAbove(false);
    // The line from the light at (-5, 10, 0) through the ball's centre (0, 1.5, 0) runs along (5,
    // -8.5, 0). It reaches y = 0 after 1.5/8.5 more, at x of about 0.88, which is pixel 144.
    const int underShadow = grey(lit, 145, 100);         // world (0.9, 0, 0)
    const int beside = grey(lit, 145, 175);              // world (0.9, 0, 1.5)
    const int lightSide = grey(lit, 50, 100);            // world (-1, 0, 0)
    // The ambient share is 300 of 1000, about 0.3 in linear light. The 0.33 bound is about 155 as
    // a byte.
    EXPECT_LT(underShadow, solidtest::srgbByteOf(0.33)); // about the ambient part alone
    EXPECT_GT(beside, 230);
    EXPECT_NEAR(beside, grey(bare, 145, 175), 2) << "shadow beside the ball";
    EXPECT_NEAR(lightSide, grey(bare, 50, 100), 2) << "shadow on the light's side";
    // Soft: across the shadow's edge the floor passes through greys.
    int between = 0;
    // This scans row 100 rightward from under the ball. A pixel counts only if it is at least 20
    // levels clear of both the shadow and the lit floor, so a hard edge that jumps straight from
    // dark to lit gives none.
    for (int x = 145; x < 200; ++x) {
        const int g = grey(lit, x, 100);
        between += (g > underShadow + 20 && g < beside - 20) ? 1 : 0;
    }
    EXPECT_GE(between, 2);
}

TEST(SolidRenderer, DoubleSidedFacesShowBothSides) {
    struct Case {
        bool facesViewer;
        bool doubleSided;
        int expected; // grey at the centre
    };
    const Case cases[] = {
        {true, false, 255}, {false, false, 0}, {true, true, 255}, {false, true, 255}};
    for (const Case& c : cases) {
        Stage stage;
        auto node = stage.add(
            painted(Geometry::mesh(solidtest::square()), matte(Qt::white, c.doubleSided)));
        // A yaw of π turns the square's +Z face to -Z, away from the camera at z = 10.
        node->setEulerAngles({0, c.facesViewer ? 0.0f : pi, 0});
        stage.light(Light::Type::Omni, 1000, {0, 0, 20}); // beside the camera
        const QImage image = draw(stage);
        EXPECT_NEAR(grey(image, 100, 100), c.expected, 3) << c.facesViewer << " " << c.doubleSided;
    }
}

TEST(SolidRenderer, FourSamplesGivePartlyCoveredEdgePixelsTheirShare) {
    // A square whose right edge stands at x = 50.25 pixels: pixel 50 has one
    // of its four samples (at 0.125) inside, and its centre outside. Four
    // samples give it a quarter of the white's light.
    struct Case {
        int samples;
        int edgePixel;
    };
    // The square is offset to x = -1.995 and spans 2 units, so its right edge is at -0.995 units,
    // which is pixel 100 - 49.75 = 50.25. One sample at the centre, 50.5, misses. With four
    // samples, a quarter of linear white gives srgbByteOf(0.25), which is 137.
    const Case cases[] = {{1, 0}, {4, solidtest::srgbByteOf(0.25)}};
    for (const Case& c : cases) {
        Stage stage;
        stage.add(painted(Geometry::mesh(solidtest::square()), matte(Qt::white)), {-1.995f, 0, 0},
                  {1, 3, 1});
        stage.light(Light::Type::Ambient, 1000);
        const QImage image = draw(stage, {200, 200}, c.samples);
        EXPECT_EQ(grey(image, 49, 100), 255);
        EXPECT_EQ(grey(image, 50, 100), c.edgePixel) << c.samples;
        EXPECT_EQ(grey(image, 51, 100), 0);
    }
}

TEST(SolidRenderer, DegenerateInputIsSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        solid::GeometryPtr geometry;
    };
    auto mesh = [](std::vector<QVector3D> positions, std::vector<uint32_t> indices) {
        return Geometry::mesh(std::make_shared<solid::TriangleMesh>(
            std::move(positions), std::vector<QVector3D>{}, std::move(indices)));
    };
    // Each geometry below must draw nothing at the centre: a flat or repeated-vertex triangle, NaN
    // or infinite coordinates, an index past the 3 positions, a lone pair of indices, far-off
    // coordinates, no vertices, and zero-size primitives.
    const Case cases[] = {
        {"zero area", mesh({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {0, 1, 2})},
        {"a repeated vertex", mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 1})},
        {"not a number", mesh({{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2})},
        {"infinite", mesh({{inf, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2})},
        {"index out of range", mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7})},
        {"half a triangle", mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1})},
        {"far away", mesh({{1e9f, 0, 0}, {2e9f, 0, 0}, {1e9f, 1e9f, 0}}, {0, 1, 2})},
        {"empty", mesh({}, {})},
        {"no radius", Geometry::sphere(0)},
        {"flat capsule", Geometry::capsule(0, 0)},
    };
    for (const Case& c : cases) {
        Stage stage;
        // Making the material double-sided rules out facing as the reason for black. Both lights
        // are on, so anything drawn would show.
        c.geometry->setMaterial(matte(Qt::white, true));
        stage.add(c.geometry);
        stage.light(Light::Type::Omni, 1000, {0, 0, 20}, true);
        stage.light(Light::Type::Ambient, 1000);
        const QImage image = draw(stage, {64, 64});
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.pixel(32, 32), qRgb(0, 0, 0)) << c.name;
        // A sound triangle beside it is still drawn.
        stage.add(painted(Geometry::mesh(solidtest::square()), matte(Qt::white)));
        EXPECT_EQ(draw(stage, {64, 64}).pixel(32, 32), qRgb(255, 255, 255)) << c.name;
    }
    Stage stage;
    // A zero width must give a null image, not a crash.
    EXPECT_TRUE(draw(stage, {0, 10}).isNull());
}

// A floor, a scaled sphere, a tilted capsule, a small double-sided square and a shadowed light
// give most code paths some work.
TEST(SolidRenderer, SameBytesWhateverTheThreadCount) {
    Stage stage(1.5);
    stage.camera->setPosition({3, 2.5f, 4});
    stage.camera->lookAt({0, 0.5f, 0});
    stage.add(painted(Geometry::floor(), matte(QColor(230, 240, 230))));
    stage.add(painted(Geometry::sphere(0.6), matte(QColor(200, 115, 36))), {0, 0.8f, 0},
              {1, 0.8f, 1.3f});
    auto leg = stage.add(painted(Geometry::capsule(0.1, 0.9), matte(Qt::yellow)), {0.4f, 0.45f, 0});
    leg->setEulerAngles({0.2f, 0, 0.3f});
    auto lid = stage.add(painted(Geometry::mesh(solidtest::square()), matte(Qt::green, true)),
                         {-0.5f, 1.2f, 0.5f}, {0.2f, 0.2f, 0.2f});
    lid->setEulerAngles({0.5f, 2.5f, 0});
    stage.light(Light::Type::Omni, 750, {-3, 6, 4}, true);
    stage.light(Light::Type::Ambient, 750);
    const QImage one = draw(stage, {320, 240}, 4, 1);
    for (int threads : {2, 4}) {
        const QImage many = draw(stage, {320, 240}, 4, threads);
        // The sizes are checked first so that memcmp never reads past the smaller buffer. Byte
        // equality means even a one-level difference between thread counts fails.
        ASSERT_EQ(one.sizeInBytes(), many.sizeInBytes());
        EXPECT_EQ(0, std::memcmp(one.constBits(), many.constBits(), one.sizeInBytes()))
            << threads << " threads";
    }
}

} // namespace
