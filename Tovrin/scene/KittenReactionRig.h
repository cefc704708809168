#pragma once

#include "scene/FrameSource.h"

#include "platform/stage/Shader.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Uniform.h"

#include <cstdint>
#include <optional>

// The gray tabby kitten, played from its clip movies on one sprite: the idle
// loop while it rests; an action entered by warping the picture on screen into
// the action's first frames along a precomputed optical flow; the idle loop
// re-phased near the end of an action so it continues from the final pose.
class KittenReactionRig : public stage::SpriteNode {
public:
    // Action kinds.
    enum Kind : std::int64_t {
        scratch = 0,
        yarn = 1,
        selfPlay = 2,
        treat = 3,
        tailChase = 4,
        water = 5,
        yawn = 6,
        chin = 7,
        sleep = 8,
    };
    static constexpr int kindCount = 9;

    static constexpr double entryDuration = 0.4;
    static constexpr double clipDuration = 0.4 + 192.0 / 24.0;
    static constexpr double waterDuration = 0.4 + 202.0 / 24.0;
    static constexpr double tailChaseDuration = 0.4 + 185.0 / 24.0;
    static constexpr double treatDuration = 0.4 + 190.0 / 24.0;
    static constexpr std::int64_t waterFrameCount = 202;
    static constexpr std::int64_t treatFrameCount = 190;
    static constexpr std::int64_t tailChaseFrameCount = 185;

    // Timing of one action kind.
    struct Timing {
        std::int64_t frameCount;   // frames of its movie
        bool delayedStart;         // frames start after the 0.4 s entry (else at once)
        double entryBlend;         // length of the flow entry, seconds
        std::int64_t rephaseFrame; // from this frame on the idle loop is re-phased; -1 never
        std::int64_t rephaseIdle;  // idle frame matching the re-phase frame
    };
    static const Timing& timing(std::int64_t kind);

    // Builds the sprite (320 x 320 points, idle frame 0) and fills every kitten
    // source: each action's movie and flow pictures.
    KittenReactionRig();

    // The per-frame drive: at most one action flag is set; `sleeping` wins over all.
    void updateKittenRig(bool scratch, bool yarn, bool selfPlay, bool treat, bool tailChase,
                         bool water, double time, bool yawn, bool chin, bool sleeping);

    // Seconds until the idle loop next reaches the pose an automatic action starts from.
    double idleAlignmentDelay(bool tailChase, double time) const;

    // The treat clip's frame `t` seconds after it started.
    static std::int64_t treatFrameIndex(double t);

    // The flow blend shader, built on first use and kept for the rig's life.
    const stage::ShaderPtr& entryShader();

    std::int64_t actionKind = 0;
    std::int64_t lastIdleIndex = 0;
    std::optional<stage::TexturePtr> entryTexture;
    std::optional<double> actionStart;
    double idleOffset = 0;
    // Shader uniforms: "u_blend", "u_action", "u_flow".
    stage::UniformPtr blend;
    stage::UniformPtr actionTexture;
    stage::UniformPtr flowTexture;

private:
    stage::ShaderPtr entryShader_;
};
