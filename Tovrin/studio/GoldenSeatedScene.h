#pragma once

#include "studio/StudioClipScene.h"

#include "platform/stage/SpriteNode.h"
#include "scene/FrameSource.h"

// The seated loop on one sprite: the puppy's bottom centre stands 52.7
// points left of the scene's middle, 25 points up, 310 points square.
class GoldenSeatedScene : public StudioClipScene {
public:
    static constexpr double spriteSide = 310;
    static constexpr double leftShift = 52.7;
    static constexpr double groundY = 25;

    // `frames` replaces the sheet (tests); by default GoldenSeatedArt's.
    explicit GoldenSeatedScene(QSizeF size, const FrameList* frames = nullptr);

    // Shows nothing unless the sheet gave exactly 24 frames.
    void show(double t) override;

    stage::SpriteNodePtr puppy;

private:
    const FrameList* frames_;
};
