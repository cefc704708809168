#pragma once

#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Uniform.h"

// The rest loop's puppy: one sprite of the still picture drawn through the
// rest shader, whose two uniforms the pose sets. Desktop size: 300 × 200
// points standing on its bottom centre 14 points below the rig's origin.
class GoldenRest120Rig : public stage::Node {
public:
    // `master` and `closedEyes` replace the bundle's pictures (tests); by
    // default GoldenRest120Art's, read (or fatal) here.
    explicit GoldenRest120Rig(stage::TexturePtr master = nullptr,
                              stage::TexturePtr closedEyes = nullptr);

    // Tail angle and eyelids at loop time t; any time, in any order.
    void pose(double t);

    stage::SpriteNodePtr body;
    stage::UniformPtr wag;   // "u_wag"
    stage::UniformPtr blink; // "u_blink"
};

using GoldenRest120RigPtr = std::shared_ptr<GoldenRest120Rig>;
