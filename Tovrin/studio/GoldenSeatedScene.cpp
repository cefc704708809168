/*
 * Shows the seated loop on one sprite. Frames come from the list given for tests or else from the
 * sheet. show draws nothing unless exactly 24 frames are present. Otherwise it picks the loop
 * frame for the time and sets a fixed size and position.
 */
#include "studio/GoldenSeatedScene.h"

#include "studio/GoldenSeatedArt.h"

GoldenSeatedScene::GoldenSeatedScene(QSizeF size, const FrameList* frames)
    : StudioClipScene(size), frames_(frames) {
    puppy = stage::SpriteNode::create();
    puppy->setAnchorPoint(0.5, 0);
    addChild(puppy);
    show(0);
}

void GoldenSeatedScene::show(double t) {
    const FrameList& frames = frames_ ? *frames_ : GoldenSeatedArt::frames();
    if (int(frames.size()) != GoldenSeatedArt::frameCount) {
        return;
    }
    puppy->setTexture(frames[std::size_t(GoldenSeatedArt::frameIndex(t))]);
    puppy->setSize(spriteSide, spriteSide);
    // In a 760-point-wide scene the bottom centre lands at 380 − 52.7 = 327.3 points.
    puppy->setPosition(size().width() * 0.5 - leftShift, groundY);
}
