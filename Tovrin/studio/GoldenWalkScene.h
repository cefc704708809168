#pragma once

#include "studio/GoldenWalkingRig.h"
#include "studio/StudioClipScene.h"

// The procedural walk, played once: the rig stands 0.6 s, walks left a whole
// number of gait cycles (about 41 % of the width) over 5 s of eased travel,
// blends its paws to their rest points by 6.2 s, and the clock holds at
// 6.5 s. The rig starts at 76 % of the width, 42 points up.
class GoldenWalkScene : public StudioClipScene {
public:
    static constexpr double clipLength = 6.5;
    static constexpr double groundY = 42;

    explicit GoldenWalkScene(QSizeF size, const FrameList* parts = nullptr);

    void show(double t) override;

    // How far the paws have moved to their rest points at time t, 0 to 1.
    static double stopBlend(double t);

    GoldenWalkingRigPtr puppy;

protected:
    double elapsedCap() const override { return clipLength; }
};
