#pragma once

#include "scene/FrameSource.h"

#include "platform/stage/Scene.h"
#include "platform/stage/SpriteNode.h"

#include <optional>

// The puppy's butterfly chase: the 192-frame "butterfly" movie played once at
// 24 fps in a square that fills the shorter side of the scene; the last frame
// stays on screen after it has played through.
class ButterflyScene : public stage::Scene {
public:
    static constexpr int frameCount = 192;

    explicit ButterflyScene(QSizeF size);

    // The movie's frames, read once on first use and shared afterwards.
    static const FrameList& frames();

    void update(double currentTime) override;
    // Shows frame 0 again; the movie restarts with the next update.
    void restart();

    stage::SpriteNodePtr puppy;
    std::optional<double> started;
};
