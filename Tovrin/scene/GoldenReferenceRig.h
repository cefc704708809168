#pragma once

#include "scene/FrameSource.h"

#include "platform/stage/Node.h"
#include "platform/stage/Shader.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Uniform.h"

#include <QString>
#include <QVector4D>

#include <cstdint>
#include <optional>

// The golden retriever puppy, shown entirely from its clip movies: a seated
// idle loop on the scene clock, action clips cross-faded in and out over it,
// sleep entered with a 0.3 s blend and left with a 0.45 s wake blend back to
// the loop's first frame. The rig keeps no timers: every operation takes the
// current scene time.
//
// Children, in order: the reference still `body` (always hidden; its width
// sets the drawing scale s = width / 528), `sniffBody` (always hidden) and the
// visible clip sprite `idleVideoBody`.
class GoldenReferenceRig : public stage::Node {
public:
    // Blended pictures are placed on a canvas of this many movie pixels.
    static constexpr double canvasWidth = 784;
    static constexpr double canvasHeight = 524;
    static constexpr double referenceWidth = 528;
    static constexpr double sleepEntry = 0.3;
    static constexpr double wakeDuration = 0.45;

    GoldenReferenceRig();

    // Ends any clip; after sleep begins or continues the wake blend, else shows
    // the idle loop continuing from the ended clip's idle frame.
    void showIdle(double time);
    // Shows one frame of a clip of the clip table. Without an elapsed time the
    // clip is measured from its own start, latched when it began.
    void playAction(const QString& clipName, std::optional<double> elapsed, double time);
    // The per-frame drive: at most one clip flag is set; `foodElapsed` is
    // present only during the puppy's meal.
    void update(bool petting, bool excited, bool look, bool sleeping, bool fetching, double time,
                bool fetchAlternate, bool grooming, bool treats, bool hungry, bool roll,
                bool bubbles, bool water, bool sniffWalk, std::optional<double> foodElapsed);
    // The transition shader, built on first use and kept for the rig's life.
    const stage::ShaderPtr& scratchTransitionShader();
    // Seconds until the idle loop wraps.
    double timeToLoopEnd(double time) const;

    // The drawing scale: the reference still's width / 528.
    double drawingScale() const;
    // The idle frame shown at scene time t.
    int idleFrameAt(double time) const;

    stage::SpriteNodePtr body;
    stage::SpriteNodePtr sniffBody;
    stage::SpriteNodePtr idleVideoBody;

    std::optional<double> newExcitedStart;
    std::int64_t scratchEntryIdleFrame = 0;
    std::optional<double> wakeStart;
    std::optional<stage::TexturePtr> wakeTexture;
    QString actionKind;
    std::optional<double> sleepStart;
    double restingY = -14;
    double idleOffset = 0;

    // Shader uniforms.
    stage::UniformPtr transitionAmount;  // "u_transition"
    stage::UniformPtr transitionTexture; // "u_action"
    stage::UniformPtr idleFit;           // "u_idle_fit"
    stage::UniformPtr actionFit;         // "u_action_fit"

    // Where a texture sits on the clip canvas: (width, height, left, bottom)
    // as fractions of the canvas. `upperGroup` is true for the clips
    // "sniff-walk", "look" and "food", sleep frames and the wake picture.
    static QVector4D idleCanvasFit();
    static QVector4D actionCanvasFit(const stage::TexturePtr& texture, bool upperGroup);
    static bool isUpperGroupClip(const QString& clipName);

private:
    void placeBlendedFrame(const stage::TexturePtr& idle, const stage::TexturePtr& action,
                           float weight, bool upperGroup);
    void showIdleLoop(double time);
    void wakeStep(double time);
    bool wakePending() const { return wakeStart.has_value() && wakeTexture.has_value(); }
    const stage::TexturePtr& idleFrame(std::int64_t index) const;

    stage::ShaderPtr scratchTransitionShader_;
};

using GoldenReferenceRigPtr = std::shared_ptr<GoldenReferenceRig>;
