/*
 * Checks that the stage renderer draws a node tree as its properties say: ordering by global z and
 * then tree order, anchors, mirroring and rotation, alpha and hiding, tints, shapes, crop masks,
 * labels, output crops and pixel ratio. Most cases build a small scene, render it through
 * stagetest::render, and read colours back with sceneColor at scene points whose y grows upward.
 * Tests that touch scaled pictures clear the shared TextureCache first, so a drawing kept by an
 * earlier test cannot decide the result. The probe tests put opaqueNear and paintedRect questions
 * to one ProbeScene and check that the answers come from the kept scaled drawings.
 */
#include "platform/stage/Renderer.h"
#include "platform/stage/CropNode.h"
#include "platform/stage/LabelNode.h"
#include "platform/stage/Sampler.h"
#include "platform/stage/Scene.h"
#include "platform/stage/ShapeNode.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/TextureCache.h"

#include "StageTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <numbers>

using namespace stage;
using stagetest::render;
using stagetest::sceneColor;
using stagetest::solidImage;
using stagetest::solidSprite;

namespace {
// The default 100 x 100 size puts scene point (50, 50), which most cases probe, in the middle.
ScenePtr makeScene(qreal w = 100, qreal h = 100) {
    return std::make_shared<Scene>(QSizeF(w, h));
}
} // namespace

// Each case builds a small tree and names the colour on top at the centre.
TEST(RendererOrder, GlobalZThenTreeOrder) {
    // what labels failures through SCOPED_TRACE, build fills a fresh scene, and top is the colour
    // expected at scene (50, 50).
    struct Case {
        const char* what;
        std::function<void(Scene&)> build;
        QColor top;
    };
    const Case cases[] = {
        {"higher z wins over tree order",
         [](Scene& s) {
             // Every sprite in these cases covers the centre point, so only drawing order decides
             // which colour shows there.
             auto red = solidSprite(Qt::red, 20, 20, {50, 50});
             // Red's z of 1 beats green's 0 even though green is added later, so z is compared
             // before tree order.
             red->setZPosition(1);
             s.addChild(red);
             s.addChild(solidSprite(Qt::green, 20, 20, {50, 50}));
         },
         Qt::red},
        {"ties go to the later sibling",
         [](Scene& s) {
             s.addChild(solidSprite(Qt::red, 20, 20, {50, 50}));
             s.addChild(solidSprite(Qt::green, 20, 20, {50, 50}));
         },
         Qt::green},
        {"z adds down the tree",
         [](Scene& s) {
             // A plain Node draws nothing itself; its z of 2 only shifts the global z of its
             // children.
             auto parent = std::make_shared<Node>();
             parent->setZPosition(2);
             auto red = solidSprite(Qt::red, 20, 20, {50, 50});
             red->setZPosition(-3); // global -1
             parent->addChild(red);
             s.addChild(solidSprite(Qt::green, 20, 20, {50, 50})); // global 0, added first
             // The parent is added after green, so tree order alone would put red on top; red's
             // lower global z must win instead.
             s.addChild(parent);
         },
         Qt::green},
        {"a child draws after its parent at equal z",
         [](Scene& s) {
             auto parent = solidSprite(Qt::red, 20, 20, {50, 50});
             // The child's position is taken relative to the parent, so {0, 0} lands it on the
             // parent's own point, and both have global z 0.
             parent->addChild(solidSprite(Qt::green, 20, 20, {0, 0}));
             s.addChild(parent);
         },
         Qt::green},
        {"a nested node can rise above an uncle",
         [](Scene& s) {
             auto parent = solidSprite(Qt::red, 20, 20, {50, 50});
             auto child = solidSprite(Qt::green, 20, 20, {0, 0});
             // The child's global z is 0 + 2 = 2, which beats the uncle's 1 even though the uncle
             // is a later sibling of the parent, so ordering spans the whole tree rather than each
             // subtree.
             child->setZPosition(2);
             parent->addChild(child);
             s.addChild(parent);
             auto uncle = solidSprite(Qt::blue, 20, 20, {50, 50});
             uncle->setZPosition(1);
             s.addChild(uncle);
         },
         Qt::green},
    };
    // Each case gets a fresh scene so that no node from an earlier case can cover the probe.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = makeScene();
        c.build(*scene);
        EXPECT_EQ(sceneColor(render(*scene), {50, 50}), c.top);
    }
}

TEST(RendererGeometry, AnchorPointsPlaceTheSprite) {
    struct Case {
        QPointF anchor;
        QPointF inside, outside;
    };
    // The anchor says which point of the 10 x 10 sprite sits at (20, 20): (0, 0) covers 20...30 on
    // both axes, (1, 1) covers 10...20, and (0.5, 0) covers x 15...25 and y 20...30, so (20, 25)
    // lies inside and (20, 15) lies below.
    const Case cases[] = {
        {{0, 0}, {25, 25}, {15, 15}},
        {{1, 1}, {15, 15}, {25, 25}},
        {{0.5, 0}, {20, 25}, {20, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x() << "," << c.anchor.y());
        auto scene = makeScene();
        scene->addChild(solidSprite(Qt::red, 10, 10, {20, 20}, c.anchor));
        const QImage image = render(*scene);
        EXPECT_EQ(sceneColor(image, c.inside), QColor(Qt::red));
        // The scene has no background colour set, and the test expects fully clear pixels wherever
        // no sprite lies.
        EXPECT_EQ(sceneColor(image, c.outside).alpha(), 0);
    }
}

TEST(RendererGeometry, MirroringAndRotationDirection) {
    // A texture whose left half is red and right half blue, and whose top
    // row is green.
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Image row 0 is the top row, so in the plain case green runs along the sprite's top
            // edge.
            picture.setPixelColor(x, y, y == 0 ? Qt::green : (x < 4 ? Qt::red : Qt::blue));
        }
    }
    // One texture serves every case; only the node's scale and rotation change.
    auto texture = Texture::fromImage(picture);
    struct Case {
        const char* what;
        qreal xScale, yScale, rotation;
        QPointF probe;
        QColor expected;
    };
    // The 8 x 8 texture drawn 20 x 20 gives 2.5 points per texel around (50, 50), so its edges lie
    // at 40 and 60. A probe at 40.2 falls inside the outermost texel row or column, and x 42 or y
    // 44 falls inside a half.
    const Case cases[] = {
        {"plain: red on the left", 1, 1, 0, {42, 50}, Qt::red},
        {"x mirrored: blue on the left", -1, 1, 0, {42, 50}, Qt::blue},
        {"y mirrored: green at the bottom", 1, -1, 0, {50, 40.2}, Qt::green},
        {"quarter turn counter-clockwise: green on the left",
         1,
         1,
         std::numbers::pi / 2,
         {40.2, 50},
         Qt::green},
        {"quarter turn counter-clockwise: red at the bottom",
         1,
         1,
         std::numbers::pi / 2,
         {50, 44},
         Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = makeScene();
        auto sprite = SpriteNode::create(texture, QSizeF(20, 20));
        sprite->setPosition(50, 50);
        sprite->setXScale(c.xScale);
        sprite->setYScale(c.yScale);
        sprite->setZRotation(c.rotation);
        scene->addChild(sprite);
        EXPECT_EQ(sceneColor(render(*scene), c.probe), c.expected);
    }
}

TEST(RendererAlpha, AlphaMultipliesAndHiddenHidesTheSubtree) {
    auto scene = makeScene();
    auto parent = std::make_shared<Node>();
    // Parent and child alpha multiply: 0.5 x 0.5 x 255 = 63.75, hence 64 within 1.
    parent->setAlpha(0.5);
    auto sprite = solidSprite(Qt::white, 20, 20, {30, 50});
    sprite->setAlpha(0.5);
    parent->addChild(sprite);
    scene->addChild(parent);

    auto hiddenParent = std::make_shared<Node>();
    // Only the parent is hidden; its child must vanish with it even though the child's own hidden
    // flag is unset.
    hiddenParent->setHidden(true);
    hiddenParent->addChild(solidSprite(Qt::white, 20, 20, {70, 50}));
    scene->addChild(hiddenParent);

    const QImage image = render(*scene);
    EXPECT_NEAR(sceneColor(image, {30, 50}).alpha(), 64, 1);
    EXPECT_EQ(sceneColor(image, {70, 50}).alpha(), 0);
}

TEST(RendererSprite, ColorBlendTintsAndUntexturedSpriteFillsWithColour) {
    auto scene = makeScene();
    auto tinted = solidSprite(Qt::white, 20, 20, {30, 50});
    // A blend factor of 0.5 moves the white texture halfway toward black, so red goes from 255 to
    // about 128, while alpha is expected to stay 255.
    tinted->setColor(Qt::black);
    tinted->setColorBlendFactor(0.5);
    scene->addChild(tinted);
    // A sprite made from a colour and no texture is expected to fill its whole size with that
    // colour.
    scene->addChild(SpriteNode::create(QColor(0, 0, 255), QSizeF(20, 20)));
    // back() is the sprite just added; its position is set after the add.
    scene->children().back()->setPosition(70, 50);
    const QImage image = render(*scene);
    const QColor t = sceneColor(image, {30, 50});
    EXPECT_NEAR(t.red(), 128, 1);
    EXPECT_EQ(t.alpha(), 255);
    EXPECT_EQ(sceneColor(image, {70, 50}), QColor(0, 0, 255));
}

TEST(RendererShape, FillsAndStrokesPathsYUp) {
    auto scene = makeScene();
    // Path coordinates are read with y up: the base lies at y 20 and the tip at y 80. At y 70 the
    // left edge from (30, 20) to (50, 80) lies at x 30 + 50/60 x 20 = 46.7, so (35, 70) falls
    // outside.
    QPainterPath triangle; // pointing up
    triangle.moveTo(30, 20);
    triangle.lineTo(70, 20);
    triangle.lineTo(50, 80);
    triangle.closeSubpath();
    auto shape = ShapeNode::withPath(triangle);
    shape->setFillColor(Qt::red);
    // A clear stroke leaves the fill alone to colour pixels, so the exact red can be tested.
    shape->setStrokeColor(Qt::transparent);
    scene->addChild(shape);
    const QImage image = render(*scene);
    EXPECT_EQ(sceneColor(image, {50, 25}), QColor(Qt::red)); // wide base at the bottom
    EXPECT_EQ(sceneColor(image, {35, 70}).alpha(), 0);       // narrow tip at the top
}

TEST(RendererCrop, ChildrenClippedByTheMaskAtTheCropsPlaceInOrder) {
    auto scene = makeScene();
    auto below = solidSprite(Qt::green, 100, 100, {50, 50});
    scene->addChild(below);
    auto crop = CropNode::create();
    crop->setPosition(50, 50);
    crop->setZPosition(1);
    // The circle of radius 10 sits at the crop's position (50, 50). (45, 45) lies 7.1 from its
    // centre, (65, 50) lies 15 away, and (41, 59) lies 12.7 away, outside the circle but inside
    // the 60 x 60 content, so the mask does the clipping rather than the content's bounds.
    auto mask = ShapeNode::withCircleOfRadius(10);
    mask->setFillColor(Qt::white);
    mask->setStrokeColor(Qt::transparent);
    crop->setMaskNode(mask);
    // The content's own z does not lift it out of the crop: the crop's children are drawn where
    // the crop stands in the global order, between below (z 0) and above (z 2).
    auto content = solidSprite(Qt::red, 60, 60, {0, 0});
    content->setZPosition(-5); // inside the crop, still above what is below the crop
    crop->addChild(content);
    scene->addChild(crop);
    auto above = solidSprite(Qt::blue, 6, 6, {50, 50});
    above->setZPosition(2);
    scene->addChild(above);

    const QImage image = render(*scene);
    EXPECT_EQ(sceneColor(image, {45, 45}), QColor(Qt::red));   // inside the circle
    EXPECT_EQ(sceneColor(image, {50, 50}), QColor(Qt::blue));  // above the crop
    EXPECT_EQ(sceneColor(image, {65, 50}), QColor(Qt::green)); // outside the circle
    EXPECT_EQ(sceneColor(image, {41, 59}), QColor(Qt::green)); // corner outside the circle
}

TEST(RendererLabel, CentredOnItsBaseline) {
    auto scene = makeScene(200, 100);
    // Scene y 40 becomes image row 100 - 40 = 60 because the image is 100 rows high and y is
    // flipped.
    auto label = LabelNode::create(QStringLiteral("HHHH"));
    // The family falls back, but the text after the dash is still expected to set the weight here
    // and, for the Italic name below, the style.
    label->setFontName(QStringLiteral("AvenirNext-DemiBold")); // not installed: falls back
    label->setFontSize(20);
    label->setFontColor(Qt::black);
    label->setPosition(100, 40);
    scene->addChild(label);
    const QImage image = render(*scene);
    // The sentinels are chosen so that maxX stays -1 when no pixel exceeds half alpha, which the
    // assert below catches.
    int minX = 1000, maxX = -1, minRow = 1000, maxRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minRow = std::min(minRow, y);
                maxRow = std::max(maxRow, y);
            }
        }
    }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    // maxX is the index of the last inked column, so the ink's right edge is maxX + 1 and its
    // centre is the mean of both edges.
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 100, 2.0);
    // Capital letters stand on the baseline (scene y 40 is row 60) and rise.
    EXPECT_NEAR(maxRow + 1, 60, 1.0);
    EXPECT_GT(60 - minRow, 10);
    EXPECT_EQ(label->resolvedFont().weight(), QFont::DemiBold);
    // The font is kept once looked up, but a new name or size is looked up again.
    label->setFontSize(30);
    EXPECT_EQ(label->resolvedFont().pixelSize(), 30);
    label->setFontName(QStringLiteral("AvenirNext-Italic"));
    EXPECT_EQ(label->resolvedFont().weight(), QFont::Normal);
    EXPECT_TRUE(label->resolvedFont().italic());
}

TEST(RendererOutput, CropRectangleAndPixelRatio) {
    auto scene = makeScene();
    scene->setBackgroundColor(Qt::white);
    scene->addChild(solidSprite(Qt::red, 10, 10, {65, 65}));
    Renderer renderer;
    renderer.setDevicePixelRatio(2);
    // The crop rectangle (50, 50, 40, 30) is in scene points, so at ratio 2 the image is 80 x 60
    // pixels.
    const QImage image = renderer.renderScene(*scene, QRectF(50, 50, 40, 30));
    ASSERT_EQ(image.size(), QSize(80, 60));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    // Scene (65, 65) lies 15 points right of the crop's left edge and 15
    // points below its top edge (y 80).
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::red));
    // Pixel (2, 2) is scene (51, 79), outside the sprite's 60...70 span, so the background shows.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST(RendererOutput, NodeToTextureAndDeterminism) {
    auto node = std::make_shared<Node>();
    // a covers node space 0...10 on both axes, while b starts at x 10 and is rotated.
    auto a = solidSprite(Qt::red, 10, 10, {0, 0}, {0, 0});
    auto b = solidSprite(Qt::blue, 10, 10, {10, 0}, {0, 0});
    b->setZRotation(0.3);
    node->addChild(a);
    node->addChild(b);
    node->setPosition(500, 500); // not applied when rendering the node itself
    Renderer renderer;
    // Clearing the cache makes the first renderNode take the scaling path, so the second call
    // compares cached output with fresh output.
    TextureCache::shared().clear();
    const QImage first = renderer.renderNode(*node); // scales afresh
    EXPECT_EQ(first, renderer.renderNode(*node));    // from the cache: the same pixels
    // The rect picks node space (0, 0, 10, 10), which only the red sprite a covers, and at ratio 1
    // it yields 10 x 10 pixels.
    auto texture = renderer.textureFromNode(*node, QRectF(0, 0, 10, 10));
    ASSERT_EQ(texture->pixelSize(), QSize(10, 10));
    EXPECT_EQ(texture->image().pixelColor(5, 5), QColor(Qt::red));
}

TEST(RendererSignature, ChangesWithWhatIsDrawnOnly) {
    auto scene = makeScene();
    auto sprite = solidSprite(Qt::red, 10, 10, {20, 20});
    scene->addChild(sprite);
    // signature is a value computed from the scene as drawn, so asking twice without changes must
    // give the same number.
    const uint64_t before = Renderer::signature(*scene);
    EXPECT_EQ(before, Renderer::signature(*scene));
    sprite->setName("renamed");
    // A name is not drawn, so renaming must leave the signature unchanged.
    EXPECT_EQ(before, Renderer::signature(*scene));
    sprite->setPosition(21, 20);
    EXPECT_NE(before, Renderer::signature(*scene));
    sprite->setPosition(20, 20);
    // Moving back restores the first value, so the signature depends on the present state and not
    // on the changes made.
    EXPECT_EQ(before, Renderer::signature(*scene));
    // A new texture of the same colour still counts as a change.
    sprite->setTexture(Texture::fromImage(solidImage(4, 4, Qt::red)));
    EXPECT_NE(before, Renderer::signature(*scene));
}

TEST(RendererCache, ScaledPicturesKeepOnlyWhatCoversAnything) {
    // A 200 x 100 picture whose only paint is a 20 x 10 block at (150, 60),
    // drawn twice 2:1 (the second time from the cache).
    QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(150, 60, 20, 10), QColor(200, 40, 40));
    }
    auto scene = std::make_shared<Scene>(QSizeF(300, 200));
    auto sprite = SpriteNode::create(Texture::fromImage(picture), QSizeF(200, 100));
    sprite->setAnchorPoint(0, 0);
    sprite->setPosition(20, 30);
    scene->addChild(sprite);
    Renderer renderer;
    renderer.setDevicePixelRatio(2);
    TextureCache::shared().clear();
    const QImage first = renderer.renderScene(*scene);
    // The limit is the 2:1 block, 40 x 20 x 4 = 3200 bytes, plus the 200 x 100 x 4 = 80000-byte
    // source. A scaled copy of the whole 400 x 200 canvas would need 320000 bytes and fail.
    EXPECT_LE(TextureCache::shared().usedBytes(), 40 * 20 * 4 + 200 * 100 * 4)
        << "the scaled copy holds the block only (the decoded source may stay)";
    const QImage second = renderer.renderScene(*scene);
    EXPECT_EQ(first, second);
    // The block, 2:1, in its place: scene (170...190, 60...70), y up.
    EXPECT_EQ(sceneColor(second, QPointF(180, 65), 2), QColor(200, 40, 40));
    // Probes just left of and just below the block must be clear, so the cut-down copy is placed
    // exactly.
    EXPECT_EQ(sceneColor(second, QPointF(168, 65), 2).alpha(), 0);
    EXPECT_EQ(sceneColor(second, QPointF(180, 58), 2).alpha(), 0);
    // A picture with nothing on it draws nothing and keeps nothing.
    QImage empty(picture.size(), picture.format());
    empty.fill(Qt::transparent);
    // An all-clear picture of the same size and format is expected to draw nothing at the block's
    // old place.
    sprite->setTexture(Texture::fromImage(empty));
    const QImage blank = renderer.renderScene(*scene);
    EXPECT_EQ(sceneColor(blank, QPointF(180, 65), 2).alpha(), 0);
}

// A scaled picture must be what bilinear sampling gives at every device
// pixel, however little of its canvas the picture covers: soft edges, a
// lone faint pixel near a corner, growing, shrinking, fractional places and
// mirroring.
TEST(RendererCache, ScaledPicturesMatchSamplingAtEveryPixel) {
    // A soft radial blob plus a single pixel of alpha 3 near the lower-left corner test that soft
    // edges and tiny coverage survive when only the covered part of the canvas is kept.
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient blob(QPointF(26, 14), 8);
        blob.setColorAt(0, QColor(250, 180, 60, 255));
        blob.setColorAt(1, QColor(250, 180, 60, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(blob);
        painter.drawEllipse(QPointF(26, 14), 8, 8);
    }
    picture.setPixel(1, 28, qPremultiply(qRgba(255, 255, 255, 3)));
    // The Sampler over the source picture is the reference against which every drawn pixel is
    // compared.
    const Sampler sampler(picture);

    struct Case {
        const char* name;
        qreal dpr, x, y, w, h;
        bool mirrored;
    };
    // In the grown case, 60 / 40 = 1.5 points per texel at ratio 2 gives 3 device pixels per
    // texel; 14.75 / 40 is about 0.37.
    const Case cases[] = {
        {"same size", 1, 10, 10, 40, 30, false},
        {"grown 3:1 on a 2x screen", 2, 10.25, 7.5, 60, 45, false},
        {"shrunk to 0.37", 1, 20.125, 30.375, 14.75, 11.125, false},
        {"mirrored and shrunk", 2, 70.5, 12.25, 22, 16.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = std::make_shared<Scene>(QSizeF(100, 80));
        auto sprite = SpriteNode::create(Texture::fromImage(picture), QSizeF(c.w, c.h));
        sprite->setAnchorPoint(0, 0);
        sprite->setPosition(c.x, c.y);
        if (c.mirrored) {
            sprite->setXScale(-1);
        }
        scene->addChild(sprite);
        Renderer renderer;
        renderer.setDevicePixelRatio(c.dpr);
        TextureCache::shared().clear();
        const QImage drawn = renderer.renderScene(*scene);
        // The output is the 100 x 80 scene times the ratio, for example 200 x 160 at ratio 2.
        ASSERT_EQ(drawn.size(), QSize(qRound(100 * c.dpr), qRound(80 * c.dpr)));
        int wrong = 0;
        for (int py = 0; py < drawn.height(); ++py) {
            for (int px = 0; px < drawn.width(); ++px) {
                // Each device pixel is tested at its centre, converted to scene points, with y
                // flipped against the scene height of 80.
                const qreal sx = (px + 0.5) / c.dpr, sy = 80 - (py + 0.5) / c.dpr;
                // With an x scale of -1 and anchor (0, 0), the sprite extends left of c.x, so u is
                // measured leftward from there.
                const qreal u = c.mirrored ? (c.x - sx) / c.w : (sx - c.x) / c.w;
                const qreal v = (sy - c.y) / c.h;
                // Outside the sprite's 0...1 range the pixel must be exactly 0, so no clear canvas
                // bleeds past the sprite.
                const uint32_t want = u >= 0 && u <= 1 && v >= 0 && v <= 1
                                          ? sampler.samplePacked(float(u), float(v))
                                          : 0u;
                const uint32_t got = drawn.pixel(px, py);
                // Only the first five mismatches are reported to keep the output short, but all of
                // them are counted.
                if (got != want && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << px << "," << py << ": got " << std::hex << got
                                  << ", sampling gives " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// A scene for questions about pictures: an 80 x 40 canvas, mostly clear, with
// an opaque block at scene (20...40, 20...40) and a faint one (alpha 100 of
// 255) at (55...75, 20...40); two cross-faded sprites of one opaque picture,
// at weights 0.3 + 0.3 around (20, 70) and 0.4 alone around (50, 70); a
// filled circle of radius 5 at (80, 70); an opaque square at (85, 15) that
// the questions leave out.
struct ProbeScene {
    // Each field's initializer runs before the constructor body, so leftOut exists when the
    // constructor adds it and when counts compares against it.
    ScenePtr scene = makeScene();
    SpriteNodePtr leftOut = solidSprite(Qt::black, 10, 10, {85, 15});
    // The filter drops leftOut by identity, by comparing node addresses.
    Renderer::NodeFilter counts = [this](const Node& node) { return &node != leftOut.get(); };

    ProbeScene() {
        QImage picture(80, 40, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            // The picture is drawn 1:1 at (10, 10) with anchor (0, 0), so picture rect (10, 10,
            // 20, 20) maps to scene x 20...40 and, with rows flipped, y 40 - 30 + 10 = 20 up to
            // 40.
            painter.fillRect(QRect(10, 10, 20, 20), QColor(200, 40, 40));
            painter.fillRect(QRect(45, 10, 20, 20), QColor(40, 40, 200, 100));
        }
        auto canvas = SpriteNode::create(Texture::fromImage(picture), QSizeF(80, 40));
        canvas->setAnchorPoint(0, 0);
        canvas->setPosition(10, 10);
        scene->addChild(canvas);

        const TexturePtr opaque = Texture::fromImage(solidImage(4, 4, QColor(40, 160, 40)));
        // Both sprites mix layers of the same opaque texture, and their summed weights are 0.6 and
        // 0.4, which fall on either side of the half-opaque threshold.
        for (const auto& [x, weights] : {std::pair{20.0, std::vector<float>{0.3f, 0.3f}},
                                         std::pair{50.0, std::vector<float>{0.4f}}}) {
            auto fade = SpriteNode::create(opaque, QSizeF(10, 10));
            fade->setPosition(x, 70);
            fade->setShader(Shader::makeMix([opaque, weights](const ShaderInputs&) {
                std::vector<Shader::MixLayer> layers;
                for (float w : weights) {
                    layers.push_back({opaque, QRectF(0, 0, 1, 1), w});
                }
                return layers;
            }));
            scene->addChild(fade);
        }
        auto circle = ShapeNode::withCircleOfRadius(5);
        circle->setFillColor(Qt::white);
        circle->setStrokeColor(Qt::transparent);
        circle->setPosition(80, 70);
        scene->addChild(circle);
        scene->addChild(leftOut);
    }

    // The 100 x 100 scene is mapped to device pixels at the given ratio. opaqueNear below scales
    // the point, the radius and the device rect by the same ratio, so one set of cases serves both
    // ratios.
    QTransform toDevice(qreal dpr) const {
        return Renderer::deviceTransform(QRectF(0, 0, 100, 100), dpr);
    }
    bool opaqueNear(QPointF p, qreal radius, qreal dpr) const {
        Renderer renderer;
        renderer.setDevicePixelRatio(dpr);
        return renderer.opaqueNear(*scene, toDevice(dpr), toDevice(dpr).map(p), radius * dpr,
                                   QRect(0, 0, int(100 * dpr), int(100 * dpr)), counts);
    }
};

} // namespace

// At least half opaque within the radius, as drawn: clear and faint parts of
// a picture, a cross-fade's summed weights, shapes, and nodes left out.
TEST(RendererProbe, OpaqueNearAPointAsDrawn) {
    TextureCache::shared().clear();
    const ProbeScene probe;
    struct Case {
        const char* where;
        QPointF point;
        bool opaque;
    } cases[] = {
        {"inside the opaque block", {30, 30}, true},
        {"2 points left of the block: within the radius", {18, 30}, true},
        {"4 points left of the block", {16, 30}, false},
        {"on the canvas's clear part", {47, 30}, false},
        {"inside the faint block", {65, 30}, false},
        {"a cross-fade of 0.3 + 0.3", {20, 70}, true},
        {"a cross-fade of 0.4", {50, 70}, false},
        {"inside the circle", {80, 72}, true},
        {"4.5 points beside the circle", {89.5, 70}, false},
        {"on the node left out", {85, 15}, false},
    };
    for (qreal dpr : {1.0, 2.0}) {
        for (const Case& c : cases) {
            EXPECT_EQ(probe.opaqueNear(c.point, 3, dpr), c.opaque) << c.where << ", dpr " << dpr;
        }
    }
    // With radius 1, the block 2 points away is out of reach.
    EXPECT_FALSE(probe.opaqueNear({18, 30}, 1, 1)) << "a smaller radius";
}

TEST(RendererProbe, PaintedRectCoversOnlyPaintedPixels) {
    TextureCache::shared().clear();
    const ProbeScene probe;
    Renderer renderer;
    const QRect painted =
        renderer.paintedRect(*probe.scene, probe.toDevice(1), QRect(0, 0, 100, 100), probe.counts);
    // Device pixels (y down): the blocks span x 20...75 and y 60...80; the
    // fades and the circle reach from x 15 to 85 and up to y 25.
    EXPECT_EQ(painted, QRect(QPoint(15, 25), QPoint(84, 79)));
    // When the filter rejects every node, nothing counts as painted, so the rect is null.
    EXPECT_TRUE(renderer
                    .paintedRect(*probe.scene, probe.toDevice(1), QRect(0, 0, 100, 100),
                                 [](const Node&) { return false; })
                    .isNull());
}

// The questions use the pictures drawing scaled and kept: a frame whose
// decoded source has gone is not decoded again to be asked about.
TEST(RendererProbe, AsksThePicturesDrawingKeptWithoutDecodingAgain) {
    TextureCache::shared().clear();
    // The fake image counts its decodes, so any later decode shows up in the decodes counter.
    auto source = std::make_shared<stagetest::FakeCompactImage>(QStringLiteral("probe"), 0,
                                                                QSize(40, 40), Qt::red);
    auto scene = makeScene();
    auto sprite = SpriteNode::create(Texture::fromCompactImage(source), QSizeF(30, 30));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    const auto all = [](const Node&) { return true; };
    Renderer renderer;
    renderer.setDevicePixelRatio(2);
    const QTransform toDevice = Renderer::deviceTransform(QRectF(0, 0, 100, 100), 2);
    QImage view(200, 200, QImage::Format_ARGB32_Premultiplied);
    view.fill(0);
    renderer.draw(view, *scene, toDevice);
    ASSERT_EQ(source->decodes, 1);
    // Removing the cache entry under the texture's pixels id takes out the decoded source while
    // the scaled drawing stays cached.
    TextureCache::shared().remove(QStringLiteral("t:%1").arg(sprite->texture()->pixelsId()));

    EXPECT_TRUE(
        renderer.opaqueNear(*scene, toDevice, toDevice.map(QPointF(50, 50)), 6, view.rect(), all));
    // The 30 x 30 sprite centred at (50, 50) spans scene 35...65, which at ratio 2 is device
    // 70...130 on both axes; the radius of 6 device pixels is 3 points.
    EXPECT_EQ(renderer.paintedRect(*scene, toDevice, view.rect(), all), QRect(70, 70, 60, 60));
    EXPECT_EQ(source->decodes, 1);
}
