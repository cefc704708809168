#pragma once

#include "studio/GoldenIdleSheets.h"
#include "studio/StudioClipScene.h"

#include "platform/stage/SpriteNode.h"

#include <memory>

// The idle schedule at studio scale: a 310-point sprite whose bottom centre
// stands 25 points up in the middle of the scene, moved by the frame's
// alignment offset. The clock has no cap: the schedule repeats by itself.
class GoldenScratchScene : public StudioClipScene {
public:
    static constexpr double side = 310;
    static constexpr double groundY = 25;

    explicit GoldenScratchScene(QSizeF size,
                                std::shared_ptr<const GoldenIdleSheets> sheets = nullptr);

    void show(double t) override;
    using StudioClipScene::replay;
    // Restarts the schedule from `from` seconds and plays it.
    void replay(double from);

    stage::SpriteNodePtr puppy;

private:
    std::shared_ptr<const GoldenIdleSheets> sheets_;
};
