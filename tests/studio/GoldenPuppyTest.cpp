/*
 * Tests the puppy's animation curves, its rig, the eyelid shader and the scene's clock. The curve
 * tests compare static functions at chosen times and mesh points against expected numbers. The rig
 * tests cut layers from a synthetic picture with a body rectangle on the left and a tail rectangle
 * on the right. The shader test paints dark eyes into a coat-coloured texture, at the places the
 * rig's eye constants name, and samples single pixels. The scene tests drive update with explicit
 * times to check how long the wake lasts, how a frame gap is capped, replay and layout.
 */
#include "StudioFixtures.h"

#include "studio/GoldenPuppyAnimation.h"
#include "studio/GoldenPuppyRig.h"
#include "studio/GoldenPuppyScene.h"
#include "studio/GoldenWakeStretch.h"

#include "platform/stage/ShaderInputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GoldenPuppyCurves, BlinkTailAndWakeFollowTheirTimes) {
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    using A = GoldenPuppyAnimation;
    using W = GoldenWakeStretch;
    // Blinks shut at 2.66 s and again at 6.66 s, 4 s apart. At −1.34 s, one period earlier, the
    // lid is still open, so times before the start do not wrap. The tail is up at 0.5 s, level at
    // 1 s and down at 1.5 s. The stretch is full from 2.6 s to 3.1 s. The lids are open from 1.45
    // s.
    const Case cases[] = {
        {"open before the blink", A::blinkAmount(2.5), 0},
        {"shut at 2.66 s", A::blinkAmount(2.66), 1},
        {"open again", A::blinkAmount(2.82), 0},
        {"every cycle", A::blinkAmount(6.66), 1},
        {"before the start", A::blinkAmount(-1.34), 0},
        {"tail level at 1 s", A::tailAngle(1.0), 0},
        {"tail up at 0.5 s", A::tailAngle(0.5), 0.28},
        {"tail down at 1.5 s", A::tailAngle(1.5), -0.28},
        {"no stretch at 0.5 s", W::stretchEnvelope(0.5), 0},
        {"full stretch from 2.6 s", W::stretchEnvelope(2.6), 1},
        {"full stretch to 3.1 s", W::stretchEnvelope(3.1), 1},
        {"stretch over at 4.7 s", W::stretchEnvelope(4.7), 0},
        {"lids shut at 0.5 s", W::lidClosure(0.5), 1},
        {"lids open from 1.45 s", W::lidClosure(1.45), 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.actual, c.expected, 1e-9) << c.what;
    }
}

TEST(GoldenPuppyCurves, BreathingMovesOnlyTheChestAndStretchingWholeRows) {
    struct Case {
        const char* what;
        QVector2D actual;
        QVector2D expected;
    };
    using A = GoldenPuppyAnimation;
    using W = GoldenWakeStretch;
    // breathingOffset takes (u, v, t). At the chest's centre (0.5, 0.415) at t = 2 it lifts by
    // 0.004, and it is zero at the chest's edges and on the head. At u = 0.675 it gives 0.001925
    // outward and half the lift. stretchOffset depends on v and t only. At t = 3, a row at v = 0.6
    // shifts by (−0.025, 0.045), a row at 0.4 only lifts, and a row at 0.1 stays. At t = 0.5 the
    // envelope is 0.
    const Case cases[] = {
        {"the largest lift", A::breathingOffset(0.5f, 0.415f, 2), {0, 0.004f}},
        {"breathed out", A::breathingOffset(0.5f, 0.415f, 0), {0, 0}},
        {"chest's bottom edge", A::breathingOffset(0.5f, 0.18f, 2), {0, 0}},
        {"chest's side edge", A::breathingOffset(0.85f, 0.415f, 2), {0, 0}},
        {"the head", A::breathingOffset(0.5f, 0.8f, 2), {0, 0}},
        {"widens about the middle", A::breathingOffset(0.675f, 0.415f, 2), {0.001925f, 0.002f}},
        {"a stretched top row", W::stretchOffset(0.1f, 0.6f, 3), {-0.025f, 0.045f}},
        {"any u alike", W::stretchOffset(0.9f, 0.6f, 3), {-0.025f, 0.045f}},
        {"a low row lifts only", W::stretchOffset(0.5f, 0.4f, 3), {0, 0.045f}},
        {"the ground row stays", W::stretchOffset(0.5f, 0.1f, 3), {0, 0}},
        {"no stretch yet", W::stretchOffset(0.5f, 0.6f, 0.5), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.actual.x(), c.expected.x(), 2e-5) << c.what;
        EXPECT_NEAR(c.actual.y(), c.expected.y(), 2e-5) << c.what;
    }
}

// A body half (left) and a tail half (right) drawn on a 200 × 100 picture.
QImage layerPicture(bool body, bool tail) {
    // A 50 × 60 body at (10, 20) in the left half and a 30 × 30 tail at (120, 30) in the right
    // half.
    std::initializer_list<QRect> both = {QRect(10, 20, 50, 60), QRect(120, 30, 30, 30)};
    std::initializer_list<QRect> bodyOnly = {QRect(10, 20, 50, 60)};
    std::initializer_list<QRect> tailOnly = {QRect(120, 30, 30, 30)};
    std::initializer_list<QRect> none = {};
    return studiofixtures::withRects(QSize(200, 100), body && tail ? both
                                                      : body       ? bodyOnly
                                                      : tail       ? tailOnly
                                                                   : none);
}

TEST(GoldenPuppyRig, ItsLayersComeFromBothHalvesOrNotAtAll) {
    struct Case {
        bool body, tail;
        size_t layers;
    };
    const Case cases[] = {{true, true, 2}, {true, false, 1}, {false, true, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        // cutLayers yields one layer for each half that has something drawn.
        const auto layers = GoldenPuppyAnimation::cutLayers(layerPicture(c.body, c.tail));
        ASSERT_EQ(layers.size(), c.layers);
        GoldenPuppyRig rig(layers);
        ASSERT_TRUE(rig.body && rig.tail && rig.eyelids); // always there
        // The body, tail and eyelids always exist, but they become children only when both layers
        // were cut.
        EXPECT_EQ(rig.children().size(), c.layers == 2 ? 2u : 0u);
        rig.pose(std::nullopt, 1.0); // posing an empty rig is harmless
    }
    const auto layers = GoldenPuppyAnimation::cutLayers(layerPicture(true, true));
    EXPECT_EQ(layers[0]->pixelSize(), QSize(50, 60));
    EXPECT_EQ(layers[1]->pixelSize(), QSize(30, 30));
    GoldenPuppyRig rig(layers);
    // The body's height is set to 160 and its width keeps the 50:60 aspect, so 50 × 160 / 60 ≈
    // 133.3.
    EXPECT_EQ(rig.body->size(), QSizeF(50.0 * 160 / 60, 160));
    EXPECT_EQ(rig.body->anchorPoint(), QPointF(0.5, 0));
    EXPECT_TRUE(rig.body->shader());
    EXPECT_EQ(rig.tail->size(), QSizeF(46, 46));
    EXPECT_EQ(rig.tail->anchorPoint(), QPointF(0.12, 0.12));
    // The tail hangs at 34% of the body's width and 29 up, and sits behind the body.
    EXPECT_EQ(rig.tail->position(), QPointF(rig.body->size().width() * 0.34, 29));
    EXPECT_EQ(rig.tail->zPosition(), -1);
    // The mesh has 9 × 13 = 117 points, with the last at (1, 1). Index 10 is row 1, column 1,
    // which gives u = 1/8 and v = 1/12.
    EXPECT_EQ(rig.mesh.size(), 117u);
    EXPECT_EQ(rig.mesh[9 * 13 - 1], QVector2D(1, 1));
    EXPECT_EQ(rig.mesh[10], QVector2D(0.125f, 1.0f / 12));
}

// A snapshot of what pose changes: the tail's rotation, the eyelid value and the warp's
// destination points.
struct PoseState {
    double tail;
    float blink;
    std::vector<QPointF> warp;
};

void expectSamePose(const PoseState& a, const PoseState& b) {
    EXPECT_NEAR(a.tail, b.tail, 1e-9);
    EXPECT_FLOAT_EQ(a.blink, b.blink);
    ASSERT_EQ(a.warp.size(), b.warp.size());
    for (size_t i = 0; i < a.warp.size(); ++i) {
        EXPECT_NEAR(a.warp[i].x(), b.warp[i].x(), 1e-7) << i;
        EXPECT_NEAR(a.warp[i].y(), b.warp[i].y(), 1e-7) << i;
    }
}

PoseState poseOf(GoldenPuppyRig& rig, std::optional<double> wake, double t) {
    rig.pose(wake, t);
    return {rig.tail->zRotation(), rig.eyelids->floatValue(),
            rig.body->warpGeometry()->destinationPositions()};
}

TEST(GoldenPuppyRig, PosesTheIdleLoopAndTheWake) {
    GoldenPuppyRig rig(GoldenPuppyAnimation::cutLayers(layerPicture(true, true)));
    // Poses at 0 s and 4 s match, so the idle loop repeats every 4 s.
    expectSamePose(poseOf(rig, std::nullopt, 0), poseOf(rig, std::nullopt, 4));
    EXPECT_FLOAT_EQ(poseOf(rig, std::nullopt, 2.66).blink, 1);
    // Mid-breath only chest points move, and the wake's stretch moves rows.
    const PoseState breath = poseOf(rig, std::nullopt, 2);
    // At t = 2, mid-breath, every mesh point outside the chest box must stay at its rest position.
    for (size_t i = 0; i < rig.mesh.size(); ++i) {
        const QVector2D p = rig.mesh[i];
        const bool chest = p.x() > 0.15f && p.x() < 0.85f && p.y() > 0.18f && p.y() < 0.65f;
        if (!chest) {
            EXPECT_EQ(breath.warp[i], p.toPointF()) << i;
        }
    }
    // Half a second into the wake the lids are shut and there is no stretch yet. The warp
    // therefore equals the idle warp at 0.
    const PoseState waking = poseOf(rig, 0.5, 0.5);
    EXPECT_FLOAT_EQ(waking.blink, 1); // shut, unstretched
    // Both blinks are set to 0 so that only the tail and the warp are compared.
    expectSamePose({waking.tail, 0, waking.warp}, {0.28, 0, poseOf(rig, std::nullopt, 0).warp});
    EXPECT_NEAR(waking.tail, 0.28, 1e-9); // the wag goes on
    const PoseState stretched = poseOf(rig, 3.0, 7.5);
    // At 3 s into the wake the corner point (1, 1) carries the full stretch offset.
    EXPECT_NEAR(stretched.warp.back().x(), 1 - 0.025, 1e-6);
    EXPECT_NEAR(stretched.warp.back().y(), 1 + 0.045, 1e-6);
    // At 5.5 s, where the wake hands over to idle, the tail is at 0 even though idle at 0.5 s
    // would put it at 0.28.
    EXPECT_NEAR(poseOf(rig, 5.5, 0.5).tail, 0, 1e-9); // faded out at the hand-over
}

// One pixel of the body through the eyelid shader at (u, v).
QRgb shaded(const stage::TexturePtr& picture, float blink, float u, float v) {
    // Wraps the blink in a u_blink float uniform, builds the eyelid shader from it and runs its
    // span function for one pixel at (u, v).
    auto uniform = stage::Uniform::makeFloat(QStringLiteral("u_blink"), blink);
    const auto shader = GoldenPuppyRig::eyelidShader(uniform);
    const stage::ShaderInputs inputs(picture, shader->uniforms(), 1.0f);
    uint32_t pixel = 0;
    shader->spanFunction(inputs)(stage::ShaderSpan{u, v, 0, 0, 1}, &pixel);
    return pixel;
}

TEST(GoldenPuppyRig, TheEyelidShaderShutsTheEyesWithTheCoatAbove) {
    // A 400 × 400 body: gold coat, dark eyes where the shader looks for them.
    QImage picture = studiofixtures::filled(QSize(400, 400), QColor(200, 140, 60));
    const QColor eye(20, 15, 10);
    for (const QVector2D& c : GoldenPuppyRig::eyeCentres) {
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                // Maps the pixel centre to uv, with v counted from the bottom, relative to the
                // eye's centre in units of the eye's radii.
                const float qx = ((x + 0.5f) / 400 - c.x()) / GoldenPuppyRig::eyeRadii.x();
                const float qy = (1 - (y + 0.5f) / 400 - c.y()) / GoldenPuppyRig::eyeRadii.y();
                // Painting out to 1.1 rather than 1 keeps samples near the rim inside the dark
                // area.
                if (qx * qx + qy * qy < 1.1f) {
                    picture.setPixelColor(x, y, eye);
                }
            }
        }
    }
    const auto texture = stage::Texture::fromImage(picture);
    const QRgb coat = QColor(200, 140, 60).rgba();
    struct Case {
        const char* where;
        float u, v;
        float blink;
        QRgb expected;
    };
    const QVector2D left = GoldenPuppyRig::eyeCentres[0];
    const QVector2D right = GoldenPuppyRig::eyeCentres[1];
    const float ry = GoldenPuppyRig::eyeRadii.y();
    // Samples lie 0.6 radii above or below an eye's centre. A blink of 0.3 covers the upper sample
    // but not the lower one.
    const Case cases[] = {
        {"open eye", left.x(), left.y() - 0.6f * ry, 0, eye.rgba()},
        {"shut eye", left.x(), left.y() - 0.6f * ry, 1, coat},
        {"other shut eye", right.x(), right.y() - 0.6f * ry, 1, coat},
        {"eye's top, half shut", left.x(), left.y() + 0.6f * ry, 0.3f, coat},
        {"eye's bottom, half shut", left.x(), left.y() - 0.6f * ry, 0.3f, eye.rgba()},
        {"coat beside the eye", 0.9f, 0.5f, 1, coat},
    };
    for (const Case& c : cases) {
        const QRgb p = shaded(texture, c.blink, c.u, c.v);
        EXPECT_NEAR(qRed(p), qRed(c.expected), 2) << c.where;
        EXPECT_NEAR(qGreen(p), qGreen(c.expected), 2) << c.where;
        EXPECT_NEAR(qBlue(p), qBlue(c.expected), 2) << c.where;
    }
    // Shut, a dark lid line runs across the eye's middle.
    const QRgb line = shaded(texture, 1, left.x(), left.y() - 0.06f * ry);
    EXPECT_LT(qRed(line), 140);
    EXPECT_GT(qRed(line), qBlue(line));
}

GoldenPuppyScenePtr fixtureScene(QSizeF size = {700, 460}) {
    return std::make_shared<GoldenPuppyScene>(
        size, std::make_shared<GoldenPuppyRig>(
                  GoldenPuppyAnimation::cutLayers(layerPicture(true, true))));
}

// Frames every 1/60 s from `from` until the scene leaves the wake.
double secondsOfWake(GoldenPuppyScene& scene) {
    // The first update sets the reference time. The loop then runs 60 Hz frames until the scene
    // leaves the wake and returns the real seconds that took.
    double now = 100;
    scene.update(now);
    while (scene.waking) {
        now += 1.0 / 60;
        scene.update(now);
    }
    return now - 100;
}

TEST(GoldenPuppyScene, TheWakeHandsOverToIdleAtItsRate) {
    struct Case {
        double rate;
        double seconds;
    };
    // The wake lasts 5.5 s of clip time, so at rate 1.5 it takes 5.5 / 1.5 ≈ 3.67 s of real time,
    // and at rate 0.5 it takes 11 s.
    const Case cases[] = {{1.0, 5.5}, {1.5, 5.5 / 1.5}, {0.5, 11}};
    for (const Case& c : cases) {
        auto scene = fixtureScene();
        scene->playbackRate = c.rate;
        scene->startAnimation(true);
        EXPECT_NEAR(secondsOfWake(*scene), c.seconds, 1.5 / 60) << c.rate;
        EXPECT_FALSE(scene->waking);
        // Idle starts from its own 0, and lastWasWake remembers that the wake ran last, for
        // replay.
        EXPECT_LT(scene->elapsed, 0.1); // idle from its beginning
        EXPECT_TRUE(scene->lastWasWake);
    }
}

TEST(GoldenPuppyScene, AFrameGapAdvancesByATenthAtTheRate) {
    auto scene = fixtureScene();
    scene->playbackRate = 1.5;
    scene->update(10);
    // The 2 s gap counts as only 0.1 s, scaled by the rate: 0.1 × 1.5 = 0.15. While paused, the
    // gap to 13 adds nothing.
    scene->update(12);
    EXPECT_NEAR(scene->elapsed, 0.15, 1e-12);
    scene->playing = false;
    scene->update(13);
    EXPECT_NEAR(scene->elapsed, 0.15, 1e-12);
}

TEST(GoldenPuppyScene, ReplayRestartsTheModeStartedLast) {
    auto scene = fixtureScene();
    scene->startAnimation(true);
    secondsOfWake(*scene); // now idle
    scene->playing = false;
    // The scene is now idle after the wake, but replay restarts the wake and sets it playing
    // again.
    scene->replay();
    EXPECT_TRUE(scene->waking);
    EXPECT_TRUE(scene->playing);
    EXPECT_EQ(scene->elapsed, 0);

    scene->startAnimation(false);
    scene->update(1);
    scene->update(1.05);
    scene->replay();
    EXPECT_FALSE(scene->waking);
    EXPECT_EQ(scene->elapsed, 0);
    // Replay also clears the previous time, so the next update is a first frame that adds no time.
    EXPECT_FALSE(scene->previous.has_value());
}

TEST(GoldenPuppyScene, TheRigFollowsTheScenesSize) {
    struct Case {
        QSizeF size;
        double scale;
        QPointF position;
    };
    // In these cases the scale is 0.88 times the smaller of width / 240 and height / 190. For 700
    // × 460 that is 460 / 190 ≈ 2.42 against 2.92. x is half the width minus 12, and y stays 24.
    const Case cases[] = {
        {{700, 460}, 0.88 * 460 / 190.0, {338, 24}},
        {{320, 280}, 0.88 * 320 / 240.0, {148, 24}},
        {{600, 480}, 0.88 * 600 / 240.0, {288, 24}},
    };
    auto scene = fixtureScene({100, 100});
    for (const Case& c : cases) {
        scene->setSize(c.size);
        // An update follows each resize before the rig's scale and position are read.
        scene->update(1);
        EXPECT_NEAR(scene->puppy->xScale(), c.scale, 1e-12);
        EXPECT_EQ(scene->puppy->position(), c.position);
    }
}

} // namespace
