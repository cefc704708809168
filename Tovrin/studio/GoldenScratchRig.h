#pragma once

#include "studio/GoldenIdleSheets.h"

#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"

#include <memory>

// The idle schedule at desktop scale: a 174-point sprite standing on its
// bottom centre, moved by the frame's alignment offset.
class GoldenScratchRig : public stage::Node {
public:
    static constexpr double side = 174;

    // `sheets` replaces the bundle's sheets (tests).
    explicit GoldenScratchRig(std::shared_ptr<const GoldenIdleSheets> sheets = nullptr);

    // Shows the schedule's frame at time t; nothing while a sheet is incomplete.
    void pose(double t);

    stage::SpriteNodePtr body;

private:
    std::shared_ptr<const GoldenIdleSheets> sheets_;
};
