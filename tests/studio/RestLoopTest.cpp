#include "StudioFixtures.h"

#include "studio/GoldenRest120Art.h"
#include "studio/GoldenRest120Rig.h"
#include "studio/GoldenRest120Scene.h"
#include "studio/GoldenRestShader.h"

#include "platform/stage/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QColor coat(235, 160, 70);
const QColor tailColour(200, 110, 30);
const QColor eyeColour(20, 15, 10);
const QColor lidColour(90, 200, 90);
const QColor earColour(160, 90, 40);

// Unit space (y up) to the pixel of a 384 × 256 picture (y down).
QPoint pixelOf(double x, double y) {
    return QPoint(int(std::floor(x)), int(std::floor(256 - y)));
}

void paintUnits(QImage& image, double left, double bottom, double right, double top, QColor c) {
    for (int y = int(256 - top); y < int(256 - bottom); ++y) {
        for (int x = int(left); x < int(right); ++x) {
            image.setPixelColor(x, y, c);
        }
    }
}

void paintDisc(QImage& image, QPointF centre, double radius, QColor c) {
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 384; ++x) {
            if (std::hypot(x + 0.5 - centre.x(), 255.5 - y - centre.y()) <= radius) {
                image.setPixelColor(x, y, c);
            }
        }
    }
}

// A puppy-like still: a coat block with two open eyes, an ear reaching to
// x 262 above y 106, and a tail bar right of the gap at x 249.
QImage masterPicture() {
    QImage image = studiofixtures::transparent(QSize(384, 256));
    paintUnits(image, 90, 16, 240, 232, coat);
    paintUnits(image, 240, 110, 258, 150, earColour);
    paintUnits(image, 262, 58, 340, 140, tailColour);
    paintDisc(image, QPointF(161, 179), 7, eyeColour);
    paintDisc(image, QPointF(193, 178), 7, eyeColour);
    return image;
}

QImage blinkPicture() {
    QImage image = masterPicture();
    paintDisc(image, QPointF(161, 179), 8, coat);
    paintDisc(image, QPointF(193, 178), 8, coat);
    paintDisc(image, QPointF(158, 179), 8, lidColour);
    paintDisc(image, QPointF(197, 178), 8, lidColour);
    return image;
}

class RestLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        master = masterPicture();
        rig =
            std::make_shared<GoldenRest120Rig>(stage::Texture::fromImage(master, "master"),
                                               stage::Texture::fromImage(blinkPicture(), "blink"));
        // One point per unit: the body fills the picture exactly.
        rig->body->setSize(384, 256);
        rig->body->setPosition(0, 0);
    }
    QImage render() const {
        stage::Renderer renderer;
        return renderer.renderNode(*rig, QRectF(-192, 0, 384, 256))
            .convertToFormat(QImage::Format_ARGB32);
    }
    QColor at(const QImage& image, double x, double y) const {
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
    const double mid = restBlinkAmount(3.75 + 0.10);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    for (double t : {0.3, 1.7, 2.2, 3.8, 4.9}) {
        EXPECT_NEAR(restWagAngle(t), restWagAngle(t + 5), 1e-9) << t;
        EXPECT_NEAR(restBlinkAmount(t), restBlinkAmount(t + 5), 1e-9) << t;
    }
    // Three swings of about 0.12 rad.
    EXPECT_NEAR(restWagAngle(5.0 / 12), 0.12 + 0.035 * (std::sin(M_PI / 6 + 0.4) - std::sin(0.4)),
                1e-9);
}

TEST_F(RestLoopTest, AtTheStartOfTheLoopThePictureIsTheMaster) {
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

TEST_F(RestLoopTest, TheNodesAlphaScalesTheOutput) {
    rig->pose(1.71);
    rig->setAlpha(0.5);
    const QColor lid = at(render(), 161.5, 179.5);
    EXPECT_NEAR(lid.alpha(), 128, 1);
}

TEST(RestSceneTest, TheStudioBodyStandsOnTheRigsOrigin) {
    GoldenRest120Scene scene(QSizeF(850, 380), stage::Texture::fromImage(masterPicture()),
                             stage::Texture::fromImage(blinkPicture()));
    EXPECT_EQ(scene.puppy->body->size(), QSizeF(528, 352));
    EXPECT_EQ(scene.puppy->body->anchorPoint(), QPointF(0.5, 0));
    EXPECT_EQ(scene.puppy->body->position(), QPointF(0, 0));
    EXPECT_EQ(scene.puppy->position(), QPointF(425, -2.5));
    scene.show(1.71);
    EXPECT_NEAR(scene.puppy->blink->floatValue(), 1, 1e-6);
    GoldenRest120Rig desktop(stage::Texture::fromImage(masterPicture()),
                             stage::Texture::fromImage(blinkPicture()));
    EXPECT_EQ(desktop.body->size(), QSizeF(300, 200));
    EXPECT_EQ(desktop.body->position(), QPointF(0, -14));
    EXPECT_EQ(desktop.body->shader()->uniforms().size(), 3u);
    EXPECT_EQ(desktop.body->shader()->uniforms()[2]->name(), "u_closed");
}

} // namespace
