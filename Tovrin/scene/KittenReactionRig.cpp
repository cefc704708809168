#include "scene/KittenReactionRig.h"

#include "scene/FrameSources.h"
#include "scene/KittenIdleVideo.h"

#include "platform/stage/ShaderMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<KittenReactionRig::Timing, KittenReactionRig::kindCount> timings{{
    {192, false, 0.55, 180, 74}, // scratch
    {192, false, 0.55, 180, 10}, // yarn
    {192, false, 0.55, 180, 12}, // self-play
    {190, true, 0.4, 178, 12},   // treat
    {185, true, 0.4, 173, 99},   // tail chase
    {202, true, 0.4, 178, 113},  // water
    {192, true, 0.4, 180, 12},   // yawn
    {192, true, 0.4, 180, 12},   // chin
    {192, true, 0.4, -1, 0},     // sleep: never re-phases
}};

// The order in which a new rig fills the kitten sources.
constexpr std::array<int, KittenReactionRig::kindCount> fillOrder{0, 1, 2, 3, 4, 5, 8, 7, 6};

std::int64_t wholeFrames(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds * 24.0));
}

} // namespace

const KittenReactionRig::Timing& KittenReactionRig::timing(std::int64_t kind) {
    if (kind < 0 || kind >= kindCount) {
        qFatal("Kitten rig: no action of kind %lld", static_cast<long long>(kind));
    }
    return timings[std::size_t(kind)];
}

std::int64_t KittenReactionRig::treatFrameIndex(double t) {
    return std::clamp<std::int64_t>(wholeFrames(t - 0.4), 0, treatFrameCount - 1);
}

double KittenReactionRig::idleAlignmentDelay(bool tailChase, double time) const {
    const double loopTime = time + idleOffset;
    const double p = loopTime >= 0 ? std::fmod(loopTime, 5.0) : 0.0;
    const double alignmentFrame = tailChase ? 65.0 : 60.0;
    const double a = alignmentFrame * 5.0 / 119.0;
    return std::fmod(a - p + 5.0, 5.0);
}

namespace {

// A flow channel holds a displacement in texture coordinates: byte 128 is no
// displacement, each step 128 / 640 / 255 of the texture.
inline float flowOffset(float channel) {
    return (channel * 255.0f - 128.0f) / 255.0f * (128.0f / 640.0f);
}

// Warps the entry picture forward along the first half of the flow picture and
// the action frame back along the second half, and cross-fades the two.
stage::ShaderPtr makeEntryShader(const stage::UniformPtr& blend, const stage::UniformPtr& action,
                                 const stage::UniformPtr& flow) {
    auto program = [](const stage::ShaderInputs& inputs) -> stage::Shader::PixelFunction {
        const stage::Sampler& entry = inputs.texture();
        const stage::Sampler& actionFrame = inputs.sampler(QStringLiteral("u_action"));
        const stage::Sampler& flowField = inputs.sampler(QStringLiteral("u_flow"));
        const float w = inputs.floatUniform(QStringLiteral("u_blend"));
        const float alpha = inputs.alpha();
        return [&entry, &actionFrame, &flowField, w, alpha](float u, float v) {
            const QVector4D idleFlow = flowField.sample(0.5f * u, v);
            const QVector4D actionFlow = flowField.sample(0.5f + 0.5f * u, v);
            const QVector4D idleColour =
                entry.sample(u - w * flowOffset(idleFlow.x()), v - w * flowOffset(idleFlow.y()));
            const QVector4D actionColour =
                actionFrame.sample(u - (1.0f - w) * flowOffset(actionFlow.x()),
                                   v - (1.0f - w) * flowOffset(actionFlow.y()));
            return stage::shadermath::mix(idleColour, actionColour, w) * alpha;
        };
    };
    return stage::Shader::make(program, {blend, action, flow});
}

} // namespace

KittenReactionRig::KittenReactionRig() {
    const FrameList& idle = KittenIdleVideo::frames();
    blend = stage::Uniform::makeFloat(QStringLiteral("u_blend"), 0.0f);
    actionTexture = stage::Uniform::makeTexture(QStringLiteral("u_action"), idle.front());
    flowTexture = stage::Uniform::makeTexture(QStringLiteral("u_flow"), idle.front());
    setTexture(idle.front());
    setColor(Qt::white);
    setSize(320, 320);
    for (int kind : fillOrder) {
        kittenClipFrames(kind);
        kittenEntryFlowFrames(kind);
    }
}

const stage::ShaderPtr& KittenReactionRig::entryShader() {
    if (!entryShader_) {
        entryShader_ = makeEntryShader(blend, actionTexture, flowTexture);
    }
    return entryShader_;
}

void KittenReactionRig::updateKittenRig(bool scratch, bool yarn, bool selfPlay, bool treat,
                                        bool tailChase, bool water, double time, bool yawn,
                                        bool chin, bool sleeping) {
    setShader(nullptr);
    const bool anyAction =
        scratch || yarn || selfPlay || treat || tailChase || water || yawn || chin;
    if (!anyAction && !sleeping) {
        actionStart.reset();
        entryTexture.reset();
        const int i = KittenIdleVideo::frameIndex(time + idleOffset);
        lastIdleIndex = i;
        setTexture(KittenIdleVideo::frames()[std::size_t(i)]);
        return;
    }

    std::int64_t kind = Kind::scratch;
    if (sleeping) {
        kind = Kind::sleep;
    } else if (chin) {
        kind = Kind::chin;
    } else if (yawn) {
        kind = Kind::yawn;
    } else if (water) {
        kind = Kind::water;
    } else if (tailChase) {
        kind = Kind::tailChase;
    } else if (treat) {
        kind = Kind::treat;
    } else if (selfPlay) {
        kind = Kind::selfPlay;
    } else if (yarn) {
        kind = Kind::yarn;
    }
    if (kind != actionKind) {
        actionStart.reset();
        actionKind = kind;
    }
    const std::size_t idleIndex = std::size_t(std::clamp<std::int64_t>(lastIdleIndex, 0, 118));
    if (!actionStart) {
        actionStart = time;
        entryTexture = texture() ? texture() : KittenIdleVideo::frames()[idleIndex];
        flowTexture->setTextureValue(kittenEntryFlowFrames(int(kind))[idleIndex]);
    }

    const double e = time - *actionStart;
    const Timing& t = timing(kind);
    const FrameList& frames = kittenClipFrames(int(kind));
    const std::int64_t c =
        std::clamp<std::int64_t>(wholeFrames(t.delayedStart ? e - 0.4 : e), 0, t.frameCount - 1);
    if (e < t.entryBlend) {
        setTexture(*entryTexture);
        const double a = std::clamp(e / t.entryBlend, 0.0, 1.0);
        blend->setFloatValue(static_cast<float>((3.0 - 2.0 * a) * a * a));
        actionTexture->setTextureValue(frames[std::size_t(c)]);
        setShader(entryShader());
    } else {
        setTexture(frames[std::size_t(c)]);
    }

    if (t.rephaseFrame >= 0 && c >= t.rephaseFrame) {
        std::int64_t n = c - t.rephaseFrame + t.rephaseIdle;
        if (n >= 119) {
            n -= 119;
        }
        idleOffset = double(n) * 5.0 / 119.0 - time;
    }
}
