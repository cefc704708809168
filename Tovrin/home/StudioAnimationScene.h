#pragma once

#include "home/StudioAnimation.h"

#include "platform/stage/Scene.h"
#include "scene/GoldenReferenceRig.h"

#include <optional>

// Plays one moment of the Puppy studio on the puppy's clip rig, in a 760 x 360
// stage fitted to the view. The moment's clock `elapsed` only grows: it
// advances by each frame's step (at most 0.1 s, never backwards) while
// `playing`, and the rig is driven every frame at that time, also while
// paused. Replaying means a new scene; nothing rewinds this one.
class StudioAnimationScene : public stage::Scene {
public:
    explicit StudioAnimationScene(StudioAnimation animation);

    static constexpr double stageWidth = 760;
    static constexpr double stageHeight = 360;
    // The largest step one frame may add to `elapsed`.
    static constexpr double maximumStep = 0.1;

    void update(double currentTime) override;
    void didChangeSize(QSizeF oldSize) override;
    // After a pause in frames the next timestamp only sets `previous`.
    void framesWillResume() override;

    // Drives the rig for the current elapsed time.
    void render();
    // Fits the 760 x 360 stage into the scene: scale s = min(h / 360, w / 760),
    // centred across, the ground line at the bottom of the fitted stage.
    void layoutPuppy();

    // The step a frame `delta` seconds after the previous one adds.
    static double step(double delta);

    const GoldenReferenceRigPtr puppy;
    const StudioAnimation animation;
    bool playing = true;
    std::optional<double> previous;
    double elapsed = 0;
};

using StudioAnimationScenePtr = std::shared_ptr<StudioAnimationScene>;
