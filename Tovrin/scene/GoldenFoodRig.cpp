#include "scene/GoldenFoodRig.h"

#include "scene/GoldenFoodArt.h"

GoldenFoodRig::GoldenFoodRig() {
    body = stage::SpriteNode::create();
    body->setAnchorPoint(0.5, 0);
    body->setSize(760.0 * 300.0 / 528.0, 360.0 * 300.0 / 528.0);
    body->setPosition(0, 2.5 * 300.0 / 528.0 - 14.0);
    // Until a feeding picture is shown the box draws nothing.
    body->setColor(Qt::transparent);
    addChild(body);
}

void GoldenFoodRig::show(double elapsed) {
    body->setTexture(GoldenFoodArt::frames()[std::size_t(GoldenFoodArt::frameIndex(elapsed))]);
}
