/*
 * Checks the stage renderer's shaders and warp grids by rendering small scenes and comparing
 * pixels. Each test builds a Scene and adds a SpriteNode carrying a Shader, a warp grid or both.
 * It renders through a Renderer or the render helper and reads colours back with sceneColor or raw
 * pixels. Fast routines (mix shaders, span shaders, additive layers, the source-over blit, span
 * sampling) are each run beside a general counterpart and must agree within one channel step or
 * exactly. Scene y points up while image rows run top first, so reads flip y.
 */
#include "platform/stage/Shader.h"
#include "platform/stage/AdditiveLayer.h"
#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/SourceOver.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/WarpGeometryGrid.h"

#include "StageTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace stage;
using stagetest::render;
using stagetest::sceneColor;
using stagetest::solidImage;

namespace {

// A picture with distinct, smoothly varying colours and some transparency.
QImage patterned(int w, int h, int seed) {
    // The fixed seed makes each seed value give the same picture on every run, so failures
    // reproduce.
    std::mt19937 rng(seed);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels where x + y is a multiple of 7 are fully clear, e.g. (3, 4); the rest get
            // alpha 128 to 255, so clear and partly clear pixels are both exercised.
            const int a = (x + y) % 7 == 0 ? 0 : 128 + static_cast<int>(rng() % 128);
            // Red is random while green and blue ramp with x and y, so neighbouring pixels differ
            // and a one-pixel shift in sampling shows.
            image.setPixel(x, y,
                           qRgba(static_cast<int>(rng() % 256), (x * 255) / w, (y * 255) / h, a));
        }
    }
    // Converted to premultiplied to match the format solidImage and the other test pictures use.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int maxChannelDifference(const QImage& a, const QImage& b) {
    // Returns the largest absolute difference over all four channels of all pixels, walking a's
    // size, so b must be at least that large.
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

} // namespace

TEST(Shader, TextureCoordinatesAreYUpAndSamplingIsClampedBilinear) {
    // Top row red, bottom row blue (rows are stored top first).
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::red);
    picture.setPixelColor(0, 1, Qt::blue);
    picture.setPixelColor(1, 1, Qt::blue);
    const Sampler sampler(picture);
    // v = 1 reads the top row although rows are stored top first, so texture v runs upward; u =
    // 0.5 falls between two equal red texels.
    EXPECT_EQ(sampler.sample(0.5f, 1.0f), QVector4D(1, 0, 0, 1)); // top edge, clamped
    EXPECT_EQ(sampler.sample(0.5f, 0.0f), QVector4D(0, 0, 1, 1));
    // v = 0.5 lies halfway between the red and blue rows, so bilinear filtering gives about half
    // of each.
    const QVector4D middle = sampler.sample(0.5f, 0.5f);
    EXPECT_NEAR(middle.x(), 0.5, 1.0 / 255);
    EXPECT_NEAR(middle.z(), 0.5, 1.0 / 255);

    // A shader that shows its own coordinates: u in red, v in green.
    auto scene = std::make_shared<Scene>(QSizeF(100, 100));
    auto sprite = SpriteNode::create(Texture::fromImage(picture), QSizeF(100, 100));
    sprite->setAnchorPoint(0, 0);
    sprite->setShader(Shader::make([](const ShaderInputs& in) {
        const float alpha = in.alpha();
        // Each pixel function here scales its whole result, alpha included, by the sprite alpha,
        // giving premultiplied colour.
        return [alpha](float u, float v) { return QVector4D(u, v, 0, 1) * alpha; };
    }));
    scene->addChild(sprite);
    const QImage image = render(*scene);
    // Scene point (0.5, 0.5) is the bottom-left pixel, where u and v are near 0, so red and green
    // stay at most 2; (99.5, 99.5) is top right, where both are near 1.
    const QColor bottomLeft = sceneColor(image, {0.5, 0.5});
    const QColor topRight = sceneColor(image, {99.5, 99.5});
    EXPECT_LE(bottomLeft.red(), 2);
    EXPECT_LE(bottomLeft.green(), 2);
    EXPECT_GE(topRight.red(), 253);
    EXPECT_GE(topRight.green(), 253);
}

TEST(Shader, UniformsReachThePixelFunctionAndFollowTheirValues) {
    auto gain = Uniform::makeFloat("u_gain", 0.5f);
    auto tint = Uniform::makeVec4("u_tint", QVector4D(1, 0, 0, 1));
    auto other = Uniform::makeTexture("u_other", Texture::fromImage(solidImage(2, 2, Qt::green)));
    auto shader = Shader::make(
        [](const ShaderInputs& in) {
            // Uniform values are copied out here, outside the per-pixel function; the second
            // render below still expects to see their changed values.
            const float g = in.floatUniform("u_gain");
            const QVector4D t = in.vec4Uniform("u_tint");
            const Sampler& own = in.texture();
            const Sampler& extra = in.sampler("u_other");
            const float alpha = in.alpha();
            // own and extra are captured by reference, so the returned function depends on the
            // samplers held by the inputs staying alive while it runs; the numbers are captured by
            // value.
            return [=, &own, &extra](float u, float v) {
                // Left half: own texture tinted by the vector; right half: the
                // other texture scaled by the float.
                if (u < 0.5f) {
                    QVector4D c = own.sample(u, v);
                    // Only the colour channels are tinted; the sampled alpha is kept, then all
                    // four are scaled by the sprite alpha.
                    return QVector4D(c.x() * t.x(), c.y() * t.y(), c.z() * t.z(), c.w()) * alpha;
                }
                return extra.sample(u, v) * g * alpha;
            };
        },
        {gain, tint, other});
    EXPECT_EQ(shader->uniformNamed("u_gain"), gain);

    auto scene = std::make_shared<Scene>(QSizeF(100, 100));
    auto sprite =
        SpriteNode::create(Texture::fromImage(solidImage(4, 4, Qt::white)), QSizeF(100, 100));
    sprite->setAnchorPoint(0, 0);
    sprite->setShader(shader);
    scene->addChild(sprite);

    QImage image = render(*scene);
    // At u = 0.25 the white texture times the red tint gives opaque red.
    EXPECT_EQ(sceneColor(image, {25, 50}), QColor(255, 0, 0));
    // At u = 0.75, green times gain 0.5 gives premultiplied (0, 0.5, 0, 0.5), so alpha and green
    // both read 128.
    EXPECT_NEAR(qAlpha(image.pixel(75, 50)), 128, 1);
    EXPECT_NEAR(qGreen(image.pixel(75, 50)), 128, 1);

    // Changing the uniform objects and the sprite alpha, without touching the shader, must change
    // the next render.
    gain->setFloatValue(1);
    tint->setVec4Value(QVector4D(0, 0, 1, 1));
    sprite->setAlpha(0.5);
    image = render(*scene);
    // Left: white times the blue tint times alpha 0.5 gives blue 128; right: green times gain 1
    // times 0.5 gives alpha 128.
    EXPECT_NEAR(qBlue(image.pixel(25, 50)), 128, 1);
    EXPECT_NEAR(qAlpha(image.pixel(75, 50)), 128, 1);
}

TEST(Shader, CrossFadeFastPathMatchesTheGeneralPath) {
    // The clip-canvas arrangement: the sprite's own texture in one rectangle,
    // another texture in a second, overlapping one, mixed by a weight.
    auto idle = Texture::fromImage(patterned(76, 36, 1));
    auto action = Texture::fromImage(patterned(76, 50, 2));
    auto weight = Uniform::makeFloat("u_transition", 0.3f);
    // Each fit vector is (width, height, x, y) as fractions of a 784 by 524 canvas, e.g. the idle
    // rectangle is 760 by 360 units at (12, 82).
    auto idleFit =
        Uniform::makeVec4("u_idle_fit", {760.f / 784, 360.f / 524, 12.f / 784, 82.f / 524});
    auto actionFit =
        Uniform::makeVec4("u_action_fit", {760.f / 784, 500.f / 524, 14.f / 784, 12.f / 524});
    auto actionUniform = Uniform::makeTexture("u_action", action);
    auto shader = Shader::makeMix(
        [](const ShaderInputs& in) {
            const float w = in.floatUniform("u_transition");
            // Reorders a fit vector into QRectF(x, y, width, height).
            auto rect = [](QVector4D f) { return QRectF(f.z(), f.w(), f.x(), f.y()); };
            // Two layers, the sprite's own texture weighted 1 - w and the action texture weighted
            // w, so the weights always sum to 1.
            return std::vector<Shader::MixLayer>{
                {in.spriteTexture(), rect(in.vec4Uniform("u_idle_fit")), 1 - w},
                {in.textureUniform("u_action"), rect(in.vec4Uniform("u_action_fit")), w},
            };
        },
        {weight, idleFit, actionFit, actionUniform});

    auto scene = std::make_shared<Scene>(QSizeF(410, 282));
    // Fractional size and position keep edges off pixel boundaries, so rounding differences
    // between the two paths would show.
    auto sprite = SpriteNode::create(idle, QSizeF(385.25, 257.5));
    sprite->setAnchorPoint(0.5, 0);
    sprite->setPosition(205.3, 3.7);
    sprite->setAlpha(0.8);
    sprite->setShader(shader);
    scene->addChild(sprite);

    // Weights 0 and 1 leave one layer at zero weight, covering both ends of a fade as well as its
    // middle.
    for (float w : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(w);
        weight->setFloatValue(w);
        Renderer fast;
        fast.setDevicePixelRatio(2);
        // Copying fast after setting its pixel ratio gives general the same ratio, so the two
        // renderers differ only in the forced path.
        Renderer general = fast;
        general.setForcesGeneralShaderPath(true);
        const QImage a = fast.renderScene(*scene);
        const QImage b = general.renderScene(*scene);
        // One step per channel is allowed for rounding between the two paths.
        EXPECT_LE(maxChannelDifference(a, b), 1);
    }
}

TEST(Shader, AdditiveLayerAtFullWeightIsThePictureItself) {
    // A blend at its end leaves one picture at full weight, which the layer
    // copies without summing; two halves of the same picture take the general
    // sum. Both must give the same bytes, drawn over a picture or alone.
    const QImage picture = patterned(53, 31, 4);
    const QImage backdrop = patterned(70, 40, 5);
    // The 53 by 31 picture at (4, 3) ends at (57, 34), inside the 60 by 36 layer.
    AdditiveLayer whole(QSize(60, 36));
    whole.add(picture, QPoint(4, 3), 1.0f);
    AdditiveLayer halves(QSize(60, 36));
    halves.add(picture, QPoint(4, 3), 0.5f);
    halves.add(picture, QPoint(4, 3), 0.5f);
    // Two half weights of one picture must give exactly the bytes of a single full weight:
    // compared with ==, not a tolerance.
    EXPECT_EQ(whole.toImage(), halves.toImage());
    QImage a = backdrop, b = backdrop;
    // Drawn at (5, 2), the 60 by 36 layer fits wholly inside the 70 by 40 backdrop.
    whole.drawOver(a, QPoint(5, 2));
    halves.drawOver(b, QPoint(5, 2));
    EXPECT_EQ(a, b);
    // Guards against both draws doing nothing, which would make a == b trivially true.
    EXPECT_NE(a, backdrop);
}

TEST(Shader, SourceOverBlitGivesQPaintersBytes) {
    // The cached-picture blit skips the painter; inside the target, across
    // its edges and wholly outside, it must leave what QPainter leaves.
    // Half-clear pixels everywhere, then a pet's mix: opaque runs, clear
    // runs and soft edges between them.
    QImage pet = patterned(41, 29, 6);
    {
        // The painter is scoped so it finishes with pet before pet is used below.
        QPainter painter(&pet);
        // Source mode replaces pixels instead of blending, so the fill writes fully clear pixels
        // over the patterned ones.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 41, 6, Qt::transparent);
        // An opaque block gives runs of fully solid pixels.
        painter.fillRect(3, 8, 30, 12, QColor(90, 160, 40));
        painter.setRenderHint(QPainter::Antialiasing);
        // Antialiasing with alpha 220 gives the ellipse soft, partly covered edges.
        painter.setBrush(QColor(250, 200, 10, 220));
        painter.drawEllipse(QPointF(28, 20), 9.3, 6.7);
    }
    const QImage backdrop = patterned(64, 48, 7);
    // Both the plain patterned picture and the pet are blitted; patterned(41, 29, 6) is the pet
    // before painting.
    for (const QImage& picture : {patterned(41, 29, 6), pet}) {
        // Against the 64 by 48 backdrop, (5, 7) fits inside, (-9, -4) crosses the top-left edges,
        // (40, 30) ends at (81, 59), past the right and bottom, and (70, 10) starts beyond the
        // right edge.
        for (const QPoint at : {QPoint(5, 7), QPoint(-9, -4), QPoint(40, 30), QPoint(70, 10)}) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            QImage ours = backdrop;
            drawSourceOver(ours, at, picture);
            QImage painted = backdrop;
            // The reference uses QPainter's default source-over mode on an identical copy.
            QPainter(&painted).drawImage(at, picture);
            // Exact byte equality, so the blit must round exactly as QPainter does.
            EXPECT_EQ(ours, painted);
        }
    }
}

TEST(Shader, SpanShaderDrawsWhatThePixelFunctionDraws) {
    // One shader written both ways: its texture sampled at the coordinate,
    // tinted by the coordinate itself. Every placement must give the same
    // pixels, whole rows (scaled, moved, mirrored) and triangle runs
    // (rotated, warped) alike, up to the texture's clamped right and top edges.
    auto texture = Texture::fromImage(patterned(37, 23, 3));
    auto pixel = Shader::make([](const ShaderInputs& in) {
        const Sampler& own = in.texture();
        const float alpha = in.alpha();
        // Own texture at three quarters plus the coordinate tint at one quarter, then scaled by
        // alpha.
        return [&own, alpha](float u, float v) {
            return (own.sample(u, v) * 0.75f + QVector4D(u, v, 0, 1) * 0.25f) * alpha;
        };
    });
    auto span = Shader::makeSpan([](const ShaderInputs& in) {
        const Sampler& own = in.texture();
        const float alpha = in.alpha();
        return [&own, alpha](const ShaderSpan& s, uint32_t* out) {
            // sampleSpan fills out with count packed texels; the loop then blends each with its
            // tint in place.
            own.sampleSpan(s, out);
            for (int i = 0; i < s.count; ++i) {
                const QVector4D tint(s.uAt(i), s.vAt(i), 0, 1);
                // Unpacked to apply the pixel function's arithmetic, then packed back, which may
                // round by one step.
                out[i] =
                    packPremultiplied((unpackPremultiplied(out[i]) * 0.75f + tint * 0.25f) * alpha);
            }
        };
    });
    struct Placement {
        const char* name;
        QSizeF size;
        QPointF position;
        qreal xScale;
        qreal rotation;
        qreal alpha;
        bool warped;
    };
    // The first three placements keep rows axis-aligned (enlarged, shrunk, mirrored by xScale -1);
    // the rotation of 0.4 and the warp grid do not.
    const Placement placements[] = {
        {"scaled up", {181.3, 97.6}, {60.25, 40.7}, 1, 0, 1, false},
        {"scaled down", {21.4, 13.2}, {30.6, 20.1}, 1, 0, 0.6, false},
        {"mirrored", {120, 80}, {100.5, 60.3}, -1, 0, 1, false},
        {"rotated", {120, 80}, {100, 60}, 1, 0.4, 0.9, false},
        {"warped", {150, 100}, {100, 60}, 1, 0, 1, true},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        QImage pictures[2];
        // k = 0 renders with the pixel function and k = 1 with the span function, each in its own
        // scene and renderer, otherwise identical.
        for (int k = 0; k < 2; ++k) {
            auto scene = std::make_shared<Scene>(QSizeF(200, 120));
            auto sprite = SpriteNode::create(texture, p.size);
            sprite->setPosition(p.position);
            sprite->setXScale(p.xScale);
            sprite->setZRotation(p.rotation);
            sprite->setAlpha(p.alpha);
            sprite->setShader(k == 0 ? pixel : span);
            if (p.warped) {
                std::vector<QPointF> src, dst;
                // 4 by 3 cells need 5 by 4 vertices, listed row by row from r = 0.
                for (int r = 0; r <= 3; ++r) {
                    for (int c = 0; c <= 4; ++c) {
                        const QPointF q(c / 4.0, r / 3.0);
                        src.push_back(q);
                        // Each vertex shifts sideways by 0.03 · sin(3v) and vertically by 0.02 ·
                        // u, a smooth bend.
                        dst.push_back(q + QPointF(0.03 * std::sin(q.y() * 3), 0.02 * q.x()));
                    }
                }
                sprite->setWarpGeometry(std::make_shared<WarpGeometryGrid>(4, 3, src, dst));
            }
            scene->addChild(sprite);
            Renderer renderer;
            renderer.setDevicePixelRatio(2);
            pictures[k] = renderer.renderScene(*scene);
        }
        // Both forms must agree within one step per channel, the rounding packing allows.
        EXPECT_LE(maxChannelDifference(pictures[0], pictures[1]), 1);
        QImage blank(pictures[0].size(), pictures[0].format());
        blank.fill(0);
        // A difference above 100 from an all-clear image proves the sprite was drawn, so the match
        // above is not two empty pictures.
        EXPECT_GT(maxChannelDifference(pictures[0], blank), 100); // the sprite is there
    }
}

TEST(Shader, SampledRunsMatchSingleSamples) {
    // Runs along a row (one vertical tap, shared horizontal taps), the same
    // run again, a slanted run and a one-pixel-wide picture, each against
    // samplePacked at every pixel, edges clamped.
    const QImage picture = patterned(19, 11, 4);
    const Sampler sampler(picture);
    const Sampler narrow(patterned(1, 5, 5));
    struct Run {
        const Sampler* sampler;
        ShaderSpan span;
    };
    // Each run is checked pixel by pixel; the narrow picture is one column wide, so every
    // horizontal tap must clamp to that column.
    const Run runs[] = {
        {&sampler, {-0.05, 0.37, 1.1 / 40, 0, 40}}, {&sampler, {-0.05, 0.71, 1.1 / 40, 0, 40}},
        {&sampler, {0.013, 0.5, 0.9 / 7, 0, 7}},    {&sampler, {0.2, 1.02, 0.01, -0.03, 33}},
        {&narrow, {0.1, 0.4, 0.05, 0, 12}},
    };
    for (const Run& run : runs) {
        // Sized to count so sampleSpan has exactly count words to write.
        std::vector<uint32_t> out(static_cast<size_t>(run.span.count));
        run.sampler->sampleSpan(run.span, out.data());
        for (int i = 0; i < run.span.count; ++i) {
            // Exact equality with samplePacked at each pixel's own coordinate from uAt and vAt, so
            // the span's stepping may not drift.
            EXPECT_EQ(out[static_cast<size_t>(i)],
                      run.sampler->samplePacked(run.span.uAt(i), run.span.vAt(i)))
                << "pixel " << i << " of the run at v " << run.span.v;
        }
    }
}

TEST(WarpGrid, MovesAKnownPixelWhereExpected) {
    // White picture with a red block at its centre.
    QImage picture = solidImage(64, 64, Qt::white);
    // A 4 by 4 red block over pixels 30 to 33 in both directions straddles the picture's centre at
    // 32.
    for (int y = 30; y < 34; ++y) {
        for (int x = 30; x < 34; ++x) {
            picture.setPixelColor(x, y, Qt::red);
        }
    }
    auto scene = std::make_shared<Scene>(QSizeF(64, 64));
    auto sprite = SpriteNode::create(Texture::fromImage(picture), QSizeF(64, 64));
    sprite->setAnchorPoint(0, 0);
    scene->addChild(sprite);
    // Unwarped, scene (32, 32) reads image row 64 - 32 = 32, inside the block.
    EXPECT_EQ(sceneColor(render(*scene), {32, 32}), QColor(Qt::red));

    // 2 x 2 cells: the centre vertex moves from (0.5, 0.5) to (0.75, 0.75).
    std::vector<QPointF> src, dst;
    for (int r = 0; r <= 2; ++r) {
        for (int c = 0; c <= 2; ++c) {
            src.emplace_back(c / 2.0, r / 2.0);
            // Only the centre vertex moves; the 8 outer ones stay, so the sprite's outline is
            // unchanged.
            dst.emplace_back(c == 1 && r == 1 ? QPointF(0.75, 0.75) : QPointF(c / 2.0, r / 2.0));
        }
    }
    sprite->setWarpGeometry(std::make_shared<WarpGeometryGrid>(2, 2, src, dst));
    const QImage warped = render(*scene);
    // The centre vertex at (0.75, 0.75) of a 64-point sprite anchored at its corner lies at scene
    // (48, 48), and the block moves with it.
    EXPECT_EQ(sceneColor(warped, {48, 48}), QColor(Qt::red));
    // The old centre now shows white texture from the stretched lower-left cell.
    EXPECT_EQ(sceneColor(warped, {32, 32}), QColor(Qt::white));
}

TEST(WarpGrid, JitteredGridCoversEveryPixelOnceWithoutSeams) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.04, 0.04);
    // 8 by 12 cells, so 9 by 13 vertices.
    const int cols = 8, rows = 12;
    std::vector<QPointF> src, dst;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            const QPointF p(double(c) / cols, double(r) / rows);
            src.push_back(p);
            // Border vertices stay put, so the warped outline is the sprite's own rectangle and
            // the inside check below is exact.
            const bool border = r == 0 || c == 0 || r == rows || c == cols;
            // Jitter of at most 0.04 keeps neighbouring vertices from crossing: rows are 1/12 ≈
            // 0.083 apart and can close by at most 0.08.
            dst.push_back(border ? p : p + QPointF(jitter(rng), jitter(rng)));
        }
    }
    auto scene = std::make_shared<Scene>(QSizeF(100, 120));
    auto sprite =
        SpriteNode::create(Texture::fromImage(solidImage(16, 16, Qt::white)), QSizeF(90, 110));
    sprite->setAnchorPoint(0, 0);
    sprite->setPosition(5.3, 4.6);
    sprite->setAlpha(0.5); // any pixel drawn twice would be more opaque
    sprite->setWarpGeometry(std::make_shared<WarpGeometryGrid>(cols, rows, src, dst));
    scene->addChild(sprite);
    const QImage image = render(*scene);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Image rows run top first, so row y holds scene y = height - y - 0.5 at its centre.
            const QPointF centre(x + 0.5, image.height() - y - 0.5);
            // The sprite spans x 5.3 to 95.3 and y 4.6 to 114.6; only pixel centres strictly
            // inside are checked.
            const bool inside =
                centre.x() > 5.3 && centre.x() < 95.3 && centre.y() > 4.6 && centre.y() < 114.6;
            if (inside) {
                // Alpha 0.5 gives 128; a gap would read 0 and an overlap more. ASSERT stops at the
                // first bad pixel.
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 128) << x << "," << y;
            }
        }
    }
}

TEST(WarpGrid, ShaderOutputIsWhatGetsWarped) {
    auto scene = std::make_shared<Scene>(QSizeF(64, 64));
    auto sprite =
        SpriteNode::create(Texture::fromImage(solidImage(4, 4, Qt::white)), QSizeF(64, 64));
    sprite->setAnchorPoint(0, 0);
    // Red where the source coordinate is near the centre.
    sprite->setShader(Shader::make([](const ShaderInputs&) {
        return [](float u, float v) {
            const bool centre = std::abs(u - 0.5f) < 0.05f && std::abs(v - 0.5f) < 0.05f;
            // Clear everywhere else, so only the new position of the source centre shows.
            return centre ? QVector4D(1, 0, 0, 1) : QVector4D(0, 0, 0, 0);
        };
    }));
    std::vector<QPointF> src, dst;
    for (int r = 0; r <= 2; ++r) {
        for (int c = 0; c <= 2; ++c) {
            src.emplace_back(c / 2.0, r / 2.0);
            // The centre vertex moves to (0.25, 0.25), which is scene (16, 16).
            dst.emplace_back(c == 1 && r == 1 ? QPointF(0.25, 0.25) : QPointF(c / 2.0, r / 2.0));
        }
    }
    sprite->setWarpGeometry(std::make_shared<WarpGeometryGrid>(2, 2, src, dst));
    scene->addChild(sprite);
    const QImage image = render(*scene);
    // Red appears where the centre vertex went, so the warp moves the shader's output, whose u and
    // v still name the source point.
    EXPECT_EQ(sceneColor(image, {16, 16}), QColor(Qt::red));
    // Nothing red remains at the old centre.
    EXPECT_EQ(sceneColor(image, {32, 32}).alpha(), 0);
}

TEST(WarpGrid, RejectsWrongSizes) {
    // A grid with zero columns is refused.
    EXPECT_THROW(WarpGeometryGrid(0, 3), std::invalid_argument);
    // A 2 by 2 grid needs 9 vertices in each list; 8 destination points are refused.
    EXPECT_THROW(WarpGeometryGrid(2, 2, std::vector<QPointF>(9), std::vector<QPointF>(8)),
                 std::invalid_argument);
    // A grid built from its size alone is the identity warp.
    EXPECT_TRUE(WarpGeometryGrid(8, 12).isIdentity());
}
