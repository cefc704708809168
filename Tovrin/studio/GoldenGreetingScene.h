#pragma once

#include "studio/StudioClipScene.h"

#include "platform/stage/SpriteNode.h"
#include "scene/FrameSource.h"

// The greeting played once: after 3 s of play the clock holds and the puppy
// sits on frame 0 until a replay. Each trimmed picture is drawn at 1.18
// times its pixel size, its bottom centre 32 points up (plus the jump's lift)
// in the middle of the scene.
class GoldenGreetingScene : public StudioClipScene {
public:
    static constexpr double pictureScale = 1.18;
    static constexpr double groundY = 32;
    static constexpr double clipLength = 3;

    // `frames` replaces the sheet (tests); by default GoldenGreetingArt's.
    explicit GoldenGreetingScene(QSizeF size, const FrameList* frames = nullptr);

    // Shows nothing unless all 24 frames are there.
    void show(double t) override;

    stage::SpriteNodePtr puppy;

protected:
    double elapsedCap() const override { return clipLength; }

private:
    const FrameList* frames_;
};
