/*
 * Places the walking rig each frame. Its x starts at 76 % of the width and drops by the eased
 * travel. The rig is posed from that same distance, the clip time and the stop blend.
 */
#include "studio/GoldenWalkScene.h"

#include "studio/GoldenWalkArt.h"
#include "studio/StudioTiming.h"

#include <cmath>

GoldenWalkScene::GoldenWalkScene(QSizeF size, const FrameList* parts)
    : StudioClipScene(size), puppy(std::make_shared<GoldenWalkingRig>(parts)) {
    addChild(puppy);
    show(0);
}

double GoldenWalkScene::stopBlend(double t) {
    // Rises from 0 at 5.6 s, where the travel's ease ends, to 1 at 6.2 s.
    return StudioTiming::smoothStep((t - 5.6) / 0.6);
}

void GoldenWalkScene::show(double t) {
    const double w = size().width();
    const double distance = GoldenWalkArt::travel(t, w);
    puppy->setPosition(0.76 * w - distance, groundY);
    puppy->pose(distance, t, stopBlend(t));
}
