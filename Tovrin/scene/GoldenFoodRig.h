#pragma once

#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"

// A sprite box the size of the golden rig's idle picture that can show one
// feeding picture. The companion rig keeps one hidden beside the golden rig;
// the meal itself plays through the golden rig's "food" clip.
class GoldenFoodRig : public stage::Node {
public:
    GoldenFoodRig();

    // Shows the feeding picture for `elapsed` seconds into the meal.
    void show(double elapsed);

    stage::SpriteNodePtr body;
};
