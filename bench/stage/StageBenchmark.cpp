// Frame costs of the stage renderer at the desktop panel's default size
// (410 x 282 points, 820 x 564 pixels at pixel ratio 2), textures decoded.

#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/Shader.h"
#include "platform/stage/ShaderMath.h"
#include "platform/stage/ShapeNode.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/TextureCache.h"
#include "platform/stage/WarpGeometryGrid.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace stage;

namespace {

constexpr qreal panelWidth = 410, panelHeight = 282, pixelRatio = 2;

QImage frameImage(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor(rng() % 256, rng() % 256, rng() % 256, 160 + rng() % 96));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rng() % w, rng() % h), 20 + rng() % 120, 20 + rng() % 90);
    }
    return image;
}

ScenePtr panelScene() {
    return std::make_shared<Scene>(QSizeF(panelWidth, panelHeight));
}

Renderer panelRenderer(bool cached = true) {
    Renderer r;
    r.setDevicePixelRatio(pixelRatio);
    r.setUsesScaledCache(cached);
    return r;
}

// One 373 x 177 point sprite from a 760 x 360 texture, as the idle loop.
void BM_SingleSprite(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    auto scene = panelScene();
    auto sprite = SpriteNode::create(Texture::fromImage(frameImage(760, 360, 1)), QSizeF(373, 177));
    sprite->setAnchorPoint(0.5, 0);
    sprite->setPosition(205, 2.5);
    scene->addChild(sprite);
    const Renderer renderer = panelRenderer(cached);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderScene(*scene));
    }
}
BENCHMARK(BM_SingleSprite)->Arg(1)->Arg(0)->ArgName("scaledCache")->Unit(benchmark::kMillisecond);

// The idle loop after its first pass: 120 frames shown in turn, their
// scaled pictures kept in the shared cache.
void BM_IdleLoop(benchmark::State& state) {
    auto scene = panelScene();
    std::vector<TexturePtr> frames;
    for (int i = 0; i < 120; ++i) {
        frames.push_back(Texture::fromImage(frameImage(760, 360, i)));
    }
    auto sprite = SpriteNode::create(frames[0], QSizeF(373, 177));
    sprite->setAnchorPoint(0.5, 0);
    sprite->setPosition(205, 2.5);
    scene->addChild(sprite);
    const Renderer renderer = panelRenderer();
    for (const TexturePtr& frame : frames) { // the first pass scales each frame once
        sprite->setTexture(frame);
        (void)renderer.renderScene(*scene);
    }
    size_t i = 0;
    for (auto _ : state) {
        sprite->setTexture(frames[i++ % frames.size()]);
        benchmark::DoNotOptimize(renderer.renderScene(*scene));
    }
    state.counters["cacheMB"] = double(TextureCache::shared().usedBytes()) / (1 << 20);
}
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond);

// The clip canvas (385 x 257 points) blending the idle frame and an action
// frame through the two-texture mix shader.
struct CrossFade {
    ScenePtr scene = panelScene();
    SpriteNodePtr sprite;
    UniformPtr weight = Uniform::makeFloat("u_transition", 0.5f);
    UniformPtr action;

    explicit CrossFade(TexturePtr idle, TexturePtr actionFrame) {
        action = Uniform::makeTexture("u_action", std::move(actionFrame));
        auto idleFit =
            Uniform::makeVec4("u_idle_fit", {760.f / 784, 360.f / 524, 12.f / 784, 82.f / 524});
        auto actionFit =
            Uniform::makeVec4("u_action_fit", {760.f / 784, 360.f / 524, 14.f / 784, 90.f / 524});
        auto shader = Shader::makeMix(
            [](const ShaderInputs& in) {
                const float w = in.floatUniform("u_transition");
                auto rect = [](QVector4D f) { return QRectF(f.z(), f.w(), f.x(), f.y()); };
                return std::vector<Shader::MixLayer>{
                    {in.spriteTexture(), rect(in.vec4Uniform("u_idle_fit")), 1 - w},
                    {in.textureUniform("u_action"), rect(in.vec4Uniform("u_action_fit")), w},
                };
            },
            {weight, idleFit, actionFit, action});
        sprite = SpriteNode::create(std::move(idle), QSizeF(385, 257));
        sprite->setAnchorPoint(0.5, 0);
        sprite->setPosition(205, 0);
        sprite->setShader(shader);
        scene->addChild(sprite);
    }
};

// Arg 1: the same two frames every time (held or looping frames, scaled
// pictures cached); arg 0: a new action frame every time (a clip's first
// pass: each frame is scaled once).
void BM_CrossFade(benchmark::State& state) {
    const bool sameFrames = state.range(0) != 0;
    const QImage actionPicture = frameImage(760, 360, 2);
    CrossFade fade(Texture::fromImage(frameImage(760, 360, 1)), Texture::fromImage(actionPicture));
    const Renderer renderer = panelRenderer();
    float w = 0.1f;
    for (auto _ : state) {
        if (!sameFrames) {
            state.PauseTiming();
            fade.action->setTextureValue(Texture::fromImage(actionPicture));
            state.ResumeTiming();
        }
        fade.weight->setFloatValue(w);
        w = w > 0.85f ? 0.1f : w + 0.05f;
        benchmark::DoNotOptimize(renderer.renderScene(*fade.scene));
    }
}
BENCHMARK(BM_CrossFade)->Arg(1)->Arg(0)->ArgName("sameFrames")->Unit(benchmark::kMillisecond);

// The same cross-fade through the per-pixel path, for comparison.
void BM_CrossFadeGeneralPath(benchmark::State& state) {
    CrossFade fade(Texture::fromImage(frameImage(760, 360, 1)),
                   Texture::fromImage(frameImage(760, 360, 2)));
    Renderer renderer = panelRenderer();
    renderer.setForcesGeneralShaderPath(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderScene(*fade.scene));
    }
}
BENCHMARK(BM_CrossFadeGeneralPath)->Unit(benchmark::kMillisecond);

// A per-pixel shader over a 256 x 256 point (512 x 512 pixel) sprite: two
// samples of its texture, one of a second texture, smoothsteps and a mix,
// like an eyelid or tail shader. The same shader as a span shader (a run of
// pixels per call, the usual way to write one) and as a pixel function (one
// call per pixel).
namespace eyelid {

using namespace stage::shadermath;

constexpr float centreU = 0.4f, centreV = 0.7f, radiusU = 0.1f, radiusV = 0.08f;

inline float maskDistance(float u, float v) {
    const float qx = (u - centreU) / radiusU, qy = (v - centreV) / radiusV;
    return qx * qx + qy * qy;
}

// The lid over `colour` where the mask reaches.
inline QVector4D lid(const Sampler& own, const Sampler& other, float b, float u, float v,
                     QVector4D colour) {
    const float mask = 1.0f - smoothstep(0.8f, 1.15f, maskDistance(u, v));
    if (mask > 0 && b > 0) {
        const QVector4D open = own.sample(u, centreV + (v - centreV) / std::max(0.22f, 1 - b));
        const QVector4D shut = other.sample(u + 0.01f, v);
        colour = mix(colour, mix(open, shut, smoothstep(0.25f, 0.95f, b)), mask * b);
    }
    return colour;
}

ShaderPtr pixelShader(const UniformPtr& blink, const UniformPtr& closed) {
    return Shader::make(
        [](const ShaderInputs& in) {
            const Sampler& own = in.texture();
            const Sampler& other = in.sampler("u_closed");
            const float b = in.floatUniform("u_blink");
            const float alpha = in.alpha();
            return [&own, &other, b, alpha](float u, float v) {
                QVector4D colour = own.sample(u, v);
                const float qx = (u - 0.4f) / 0.1f, qy = (v - 0.7f) / 0.08f;
                const float mask = 1.0f - smoothstep(0.8f, 1.15f, qx * qx + qy * qy);
                if (mask > 0 && b > 0) {
                    const QVector4D open =
                        own.sample(u, 0.7f + (v - 0.7f) / std::max(0.22f, 1 - b));
                    const QVector4D shut = other.sample(u + 0.01f, v);
                    colour = mix(colour, mix(open, shut, smoothstep(0.25f, 0.95f, b)), mask * b);
                }
                return colour * alpha;
            };
        },
        {blink, closed});
}

ShaderPtr spanShader(const UniformPtr& blink, const UniformPtr& closed) {
    return Shader::makeSpan(
        [](const ShaderInputs& in) {
            const Sampler& own = in.texture();
            const Sampler& other = in.sampler("u_closed");
            const float b = in.floatUniform("u_blink");
            const float alpha = in.alpha();
            return [&own, &other, b, alpha](const ShaderSpan& span, uint32_t* out) {
                own.sampleSpan(span, out);
                for (int i = 0; i < span.count; ++i) {
                    const float u = span.uAt(i), v = span.vAt(i);
                    // Outside the mask's ellipse the texture shows as it is.
                    if (b > 0 && maskDistance(u, v) < 1.15f) {
                        const QVector4D colour = unpackPremultiplied(out[i]);
                        out[i] = packPremultiplied(lid(own, other, b, u, v, colour) * alpha);
                    } else if (alpha < 1) {
                        out[i] = packPremultiplied(unpackPremultiplied(out[i]) * alpha);
                    }
                }
            };
        },
        {blink, closed});
}

} // namespace eyelid

// Arg 1: the span shader; arg 0: the pixel function.
void BM_PixelShader(benchmark::State& state) {
    auto scene = panelScene();
    auto blink = Uniform::makeFloat("u_blink", 0.6f);
    auto closed = Uniform::makeTexture("u_closed", Texture::fromImage(frameImage(384, 256, 4)));
    auto sprite = SpriteNode::create(Texture::fromImage(frameImage(384, 256, 3)), QSizeF(256, 256));
    sprite->setPosition(205, 141);
    sprite->setShader(state.range(0) != 0 ? eyelid::spanShader(blink, closed)
                                          : eyelid::pixelShader(blink, closed));
    scene->addChild(sprite);
    const Renderer renderer = panelRenderer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderScene(*scene));
    }
}
BENCHMARK(BM_PixelShader)->Arg(1)->Arg(0)->ArgName("span")->Unit(benchmark::kMillisecond);

// A warped 8 x 12 grid over a 300 x 200 point sprite with a breathing offset.
void BM_WarpGrid(benchmark::State& state) {
    auto scene = panelScene();
    auto sprite = SpriteNode::create(Texture::fromImage(frameImage(600, 400, 5)), QSizeF(300, 200));
    sprite->setPosition(205, 141);
    scene->addChild(sprite);
    std::vector<QPointF> src, dst;
    for (int r = 0; r <= 12; ++r) {
        for (int c = 0; c <= 8; ++c) {
            const QPointF p(c / 8.0, r / 12.0);
            src.push_back(p);
            dst.push_back(p + QPointF((p.x() - 0.5) * 0.02 * std::sin(p.y() * 3.14), 0.004));
        }
    }
    sprite->setWarpGeometry(std::make_shared<WarpGeometryGrid>(8, 12, src, dst));
    const Renderer renderer = panelRenderer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderScene(*scene));
    }
}
BENCHMARK(BM_WarpGrid)->Unit(benchmark::kMillisecond);

// A drawn pet: about 60 shape and sprite nodes in a small tree.
ScenePtr drawnPetScene() {
    auto scene = panelScene();
    auto rig = std::make_shared<Node>();
    rig->setPosition(205, 12);
    scene->addChild(rig);
    auto oval = Texture::fromImage(frameImage(80, 80, 6));
    for (int part = 0; part < 12; ++part) {
        auto holder = std::make_shared<Node>();
        holder->setPosition(-40 + part * 7, 20 + part * 8);
        holder->setZPosition(part % 3);
        rig->addChild(holder);
        for (int k = 0; k < 4; ++k) {
            auto sprite = SpriteNode::create(oval, QSizeF(20 + k * 6, 24 + k * 5));
            sprite->setPosition(k * 3, k * 2);
            holder->addChild(sprite);
        }
        QPainterPath path;
        path.moveTo(-13, 0);
        path.quadTo(0, -13, 13, 0);
        auto line = ShapeNode::withPath(path);
        line->setStrokeColor(Qt::black);
        line->setLineWidth(2);
        holder->addChild(line);
    }
    return scene;
}

// What a still frame costs the scene view: the draw list's signature only.
void BM_StillFrameSignature(benchmark::State& state) {
    auto scene = drawnPetScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Renderer::signature(*scene));
    }
}
BENCHMARK(BM_StillFrameSignature)->Unit(benchmark::kMicrosecond);

void BM_DrawnPet(benchmark::State& state) {
    auto scene = drawnPetScene();
    const Renderer renderer = panelRenderer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.renderScene(*scene));
    }
}
BENCHMARK(BM_DrawnPet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
