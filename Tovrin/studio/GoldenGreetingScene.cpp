/*
 * Places one bottom-anchored puppy sprite in the scene and updates its texture, size and position
 * for each clip time.
 */
#include "studio/GoldenGreetingScene.h"

#include "studio/GoldenGreetingArt.h"

GoldenGreetingScene::GoldenGreetingScene(QSizeF size, const FrameList* frames)
    : StudioClipScene(size), frames_(frames) {
    puppy = stage::SpriteNode::create();
    puppy->setAnchorPoint(0.5, 0);
    addChild(puppy);
    // Poses frame 0 right away, so the sprite already shows the sitting picture once it is
    // constructed.
    show(0);
}

void GoldenGreetingScene::show(double t) {
    const FrameList& frames = frames_ ? *frames_ : GoldenGreetingArt::frames();
    // With any count other than 24, the sprite is left as it was, because frameIndex can return up
    // to 23.
    if (int(frames.size()) != GoldenGreetingArt::frameCount) {
        return;
    }
    const stage::TexturePtr& texture = frames[std::size_t(GoldenGreetingArt::frameIndex(t))];
    puppy->setTexture(texture);
    puppy->setSize(texture->size() * pictureScale);
    // The x value centres the bottom-anchored sprite. The y value is the ground line plus the
    // jump's lift, which grows upward.
    puppy->setPosition(size().width() * 0.5, groundY + GoldenGreetingArt::lift(t));
}
