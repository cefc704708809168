/*
 * Tests the resting rig's wag and blink curves over its five-second loop, and the picture its body
 * shader renders from the master and closed-lid textures. `referenceRest` recomputes that shader
 * pixel by pixel, and `largestDifference` measures how far a render strays from it. The fixture
 * sizes the body to the 384 × 256 picture at the origin, so render pixels line up one to one with
 * the reference. Tests either drive both uniforms through `pose(t)` or set `wag` and `blink`
 * directly before calling `render()`.
 */
#include "StudioFixtures.h"

#include "studio/GoldenRest120Art.h"
#include "studio/GoldenRest120Rig.h"
#include "studio/GoldenRest120Scene.h"
#include "studio/GoldenRestShader.h"

#include "platform/stage/Renderer.h"
#include "platform/stage/Sampler.h"
#include "platform/stage/ShaderMath.h"
#include "platform/stage/ShaderSpan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace studiofixtures;

// The rest shader as written per pixel, plainly: what the renderer's
// optimised runs must reproduce.
QImage referenceRest(const QImage& masterImage, const QImage& closedImage, float wag, float blink) {
    using stage::shadermath::mix;
    using stage::shadermath::smoothstep;
    // `base` reads the master and `closed` reads the closed-lid picture; `tail` gives the tail
    // weight at a point, 1 on the tail and near 0 off it.
    const stage::Sampler base(masterImage), closed(closedImage);
    const auto tail = [](float x, float y) { return GoldenRestShader::tailShape(x, y); };
    QImage out(384, 256, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < 256; ++row) {
        for (int col = 0; col < 384; ++col) {
            // Pixel centres with y turned upward: row 0 becomes y 255.5 and row 255 becomes y 0.5,
            // the shader's coordinate frame.
            const float x = col + 0.5f, y = 256 - row - 0.5f;
            const QVector4D b = base.sample(x / 384, y / 256);
            QVector4D c = b;
            // Below this threshold the wag counts as zero, so `c` stays the plain master sample.
            if (std::abs(wag) > 0.000001f) {
                // The source point is this pixel turned about (249, 56) by −1.30 × wag; for wag
                // 0.2 that is −0.26 rad.
                const float a = -wag * 1.30f;
                const float dx = x - 249, dy = y - 56;
                const float sx = 249 + std::cos(a) * dx - std::sin(a) * dy;
                const float sy = 56 + std::sin(a) * dx + std::cos(a) * dy;
                // The moving layer is the master read at the turned point, keeping only what the
                // tail mask holds there.
                const QVector4D moving = base.sample(sx / 384, sy / 256) * tail(sx, sy);
                const float jx = (x - 251) / 25, jy = (y - 66) / 20;
                // Joint ellipse with radii 25 by 20 around (251, 66): attachment is 1 while jx² +
                // jy² ≤ 0.8 and 0 from 1.2 on. At (276, 66), jx² + jy² = 1, so attachment is 0.5.
                const float attachment = 1 - smoothstep(0.80f, 1.20f, jx * jx + jy * jy);
                // The fixed layer is the master minus its tail, except near the joint, where the
                // attachment keeps the still tail root.
                const QVector4D fixed = b * (1 - tail(x, y) * (1 - attachment));
                // Premultiplied "over": the fixed layer lies on top and the swung tail shows only
                // where the fixed layer's alpha leaves room.
                c = fixed + moving * (1 - fixed.w());
                // Inside this upper-left box, opaque non-tail master pixels win back over the
                // composite and are left exactly as drawn.
                if (x < 266 && y > 106 && b.w() > 0 && tail(x, y) < 0.5f) {
                    c = b;
                }
            }
            // Per eye: the centre (x, y), then the centre of the matching patch in the closed
            // picture.
            const float centres[2][4] = {{161, 179, 158, 179}, {193, 178, 197, 178}};
            for (const auto& e : centres) {
                const float qx = (x - e[0]) / 14, qy = (y - e[1]) / 16;
                const float mask =
                    (1 - smoothstep(0.80f, 1.15f, qx * qx + qy * qy)) * smoothstep(168, 173, y);
                if (mask > 0 && blink > 0) {
                    // The open eye squashes toward its centre row: the divisor falls to 0.22 at
                    // blink 1. A pixel 3 above the centre then reads 3 / 0.22 ≈ 13.6 above it,
                    // clamped to rows 170 to 199.
                    const float sy = std::clamp(
                        e[1] + (y - e[1]) / std::max(0.22f, 1 - blink * 0.78f), 170.0f, 199.0f);
                    const QVector4D open = base.sample(x / 384, sy / 256);
                    // The shut lid is read from the closed picture, shifted so this eye's centre
                    // lands on (e[2], e[3]).
                    const QVector4D shut =
                        closed.sample((x - e[0] + e[2]) / 384, (y - e[1] + e[3]) / 256);
                    // The lid takes over between blink 0.25 and 0.95; at blink 0.5 it weighs about
                    // 0.29 against the squashed eye. The whole blend then enters by mask × blink.
                    c = mix(c, mix(open, shut, smoothstep(0.25f, 0.95f, blink)), mask * blink);
                }
            }
            // `out` is premultiplied, so the colour is packed without dividing by alpha.
            out.setPixel(col, row, stage::packPremultiplied(c));
        }
    }
    return out;
}

// Largest per-channel gap over all pixels, alpha included; the loops take their bounds from `a`,
// so `b` must be at least as large.
int largestDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

class RestLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so tests can compare renders against the unchanged master.
        master = restMaster();
        rig = std::make_shared<GoldenRest120Rig>(stage::Texture::fromImage(master, "master"),
                                                 stage::Texture::fromImage(restBlink(), "blink"));
        // One point per unit: the body fills the picture exactly.
        rig->body->setSize(384, 256);
        // The render window below is 384 wide from x −192, centred on x 0.
        rig->body->setPosition(0, 0);
    }
    QImage render() const {
        stage::Renderer renderer;
        // Converted to ARGB32 so the result compares pixel for pixel with `master` converted the
        // same way.
        return renderer.renderNode(*rig, QRectF(-192, 0, 384, 256))
            .convertToFormat(QImage::Format_ARGB32);
    }
    QColor at(const QImage& image, double x, double y) const {
        // Maps the point to a pixel with the fixtures' `pixelOf`, so checks can name spots in
        // picture units.
        const QPoint p = pixelOf(x, y);
        return image.pixelColor(p);
    }

    QImage master;
    GoldenRest120RigPtr rig;
};

TEST(RestCurvesTest, WagAndBlinkOverTheLoop) {
    struct Case {
        double t;
        double wag;
        double blink;
    };
    // Times 0, 5, 10 and −1 are at rest. At 1.71 the blink is fully shut, by 1.89 it is open
    // again, and at 1.615 it is half shut.
    const Case cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {10, 0, 0},
        {-1, 0, 0},
        {1.55 + 0.16, restWagAngle(1.71), 1},
        {1.55 + 0.34, restWagAngle(1.89), 0},
        {1.55 + 0.065, restWagAngle(1.615), 0.5}, // half way through closing
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(restWagAngle(c.t), c.wag, 1e-12) << c.t;
        EXPECT_NEAR(restBlinkAmount(c.t), c.blink, 1e-9) << c.t;
    }
    // A second blink lies around 3.85 and is caught part way.
    const double mid = restBlinkAmount(3.75 + 0.10);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    // Both curves repeat every 5 s.
    for (double t : {0.3, 1.7, 2.2, 3.8, 4.9}) {
        EXPECT_NEAR(restWagAngle(t), restWagAngle(t + 5), 1e-9) << t;
        EXPECT_NEAR(restBlinkAmount(t), restBlinkAmount(t + 5), 1e-9) << t;
    }
    // Three swings of about 0.12 rad.
    EXPECT_NEAR(restWagAngle(5.0 / 12), 0.12 + 0.035 * (std::sin(M_PI / 6 + 0.4) - std::sin(0.4)),
                1e-9);
}

TEST_F(RestLoopTest, AtTheStartOfTheLoopThePictureIsTheMaster) {
    // Each loop start has both uniforms at exactly zero, and the render must equal the master bit
    // for bit.
    for (double t : {0.0, 5.0, 10.0}) {
        rig->pose(t);
        EXPECT_EQ(rig->wag->floatValue(), 0);
        EXPECT_EQ(rig->blink->floatValue(), 0);
        EXPECT_EQ(render(), master.convertToFormat(QImage::Format_ARGB32)) << t;
    }
}

TEST_F(RestLoopTest, AShutBlinkShowsTheLidsAndAnOpenOneTheEyes) {
    rig->pose(1.71);
    ASSERT_NEAR(rig->blink->floatValue(), 1, 1e-6);
    const QImage shut = render();
    EXPECT_EQ(at(shut, 161.5, 179.5), lidColour);
    EXPECT_EQ(at(shut, 193.5, 178.5), lidColour);
    // The mask stops above the nose bridge: below y 168 nothing changes.
    EXPECT_EQ(at(shut, 161.5, 166.5),
              at(master.convertToFormat(QImage::Format_ARGB32), 161.5, 166.5));
    rig->pose(1.89);
    const QImage open = render();
    EXPECT_EQ(at(open, 161.5, 179.5), eyeColour);
}

TEST_F(RestLoopTest, TheSwungTailLandsWhereTheRotationPutsItAndTheEarStays) {
    const float wag = 0.2f;
    rig->wag->setFloatValue(wag);
    const QImage swung = render();
    // The shader reads the point turned by `angle` about the pivot, so the pixel that shows the
    // source point `s` is `s` turned back by the opposite angle.
    const double angle = -wag * GoldenRestShader::tailSwingFactor;
    const QPointF pivot = GoldenRestShader::tailPivot;
    // A point of the tail bar, shown at p = pivot + R(−angle)(s − pivot).
    const QPointF s(320, 120);
    const QPointF d = s - pivot;
    const QPointF p(pivot.x() + std::cos(angle) * d.x() + std::sin(angle) * d.y(),
                    pivot.y() - std::sin(angle) * d.x() + std::cos(angle) * d.y());
    EXPECT_EQ(at(swung, p.x(), p.y()), tailColour);
    // Where the tail's tip was and the rotation moved it away: empty now.
    const QPointF tip(338, 139);
    EXPECT_EQ(at(master, tip.x(), tip.y()), tailColour);
    EXPECT_EQ(at(swung, tip.x(), tip.y()).alpha(), 0);
    // The ear's fur is untouched, the body too.
    for (double wagValue : {0.2, -0.2, 0.286}) {
        rig->wag->setFloatValue(float(wagValue));
        const QImage image = render();
        EXPECT_EQ(at(image, 250.5, 130.5), earColour) << wagValue;
        EXPECT_EQ(at(image, 120.5, 60.5), coat) << wagValue;
    }
}

TEST_F(RestLoopTest, EveryPixelFollowsTheShaderAsWritten) {
    // The reference samples premultiplied pictures, like the render's textures.
    const QImage blinkImage = restBlink().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage masterImage = master.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    struct Case {
        float wag;
        float blink;
    };
    for (const Case& c :
         {Case{0.12f, 0}, Case{-0.2f, 0}, Case{0.286f, 0.5f}, Case{0, 1}, Case{0.05f, 0.8f}}) {
        rig->wag->setFloatValue(c.wag);
        rig->blink->setFloatValue(c.blink);
        const QImage expected = referenceRest(masterImage, blinkImage, c.wag, c.blink)
                                    .convertToFormat(QImage::Format_ARGB32);
        // Up to 1 per channel is allowed for rounding in the renderer's optimised runs.
        EXPECT_LE(largestDifference(render(), expected), 1) << c.wag << " " << c.blink;
    }
}

TEST_F(RestLoopTest, TheNodesAlphaScalesTheOutput) {
    rig->pose(1.71);
    rig->setAlpha(0.5);
    const QColor lid = at(render(), 161.5, 179.5);
    // A fully opaque lid at half node alpha gives 255 × 0.5 = 127.5, so the alpha is 128 ± 1.
    EXPECT_NEAR(lid.alpha(), 128, 1);
}

TEST(RestSceneTest, TheStudioBodyStandsOnTheRigsOrigin) {
    GoldenRest120Scene scene(QSizeF(850, 380), stage::Texture::fromImage(restMaster()),
                             stage::Texture::fromImage(restBlink()));
    EXPECT_EQ(scene.puppy->body->size(), QSizeF(528, 352));
    EXPECT_EQ(scene.puppy->body->anchorPoint(), QPointF(0.5, 0));
    EXPECT_EQ(scene.puppy->body->position(), QPointF(0, 0));
    // The rig stands at x 425, half of the 850 width, with its body anchored bottom-centre at the
    // rig's origin.
    EXPECT_EQ(scene.puppy->position(), QPointF(425, -2.5));
    scene.show(1.71);
    EXPECT_NEAR(scene.puppy->blink->floatValue(), 1, 1e-6);
    GoldenRest120Rig desktop(stage::Texture::fromImage(restMaster()),
                             stage::Texture::fromImage(restBlink()));
    // A rig built without a scene keeps its own body size and offset.
    EXPECT_EQ(desktop.body->size(), QSizeF(300, 200));
    EXPECT_EQ(desktop.body->position(), QPointF(0, -14));
    // The shader has three uniforms, the third being the closed-lid sampler.
    EXPECT_EQ(desktop.body->shader()->uniforms().size(), 3u);
    EXPECT_EQ(desktop.body->shader()->uniforms()[2]->name(), "u_closed");
}

} // namespace
