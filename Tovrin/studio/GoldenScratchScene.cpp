/*
 * Shows the idle schedule in a studio clip scene. The constructor adds a bottom-anchored sprite
 * and poses it at time 0. show looks up the schedule's frame for each clip time, centres the
 * sprite horizontally, and lifts it by groundY plus the scaled offset. replay passes its start
 * time to the base scene's replayFrom.
 */
#include "studio/GoldenScratchScene.h"

#include "studio/GoldenIdlePlayback.h"

GoldenScratchScene::GoldenScratchScene(QSizeF size, std::shared_ptr<const GoldenIdleSheets> sheets)
    : StudioClipScene(size), sheets_(sheets ? std::move(sheets) : GoldenIdleSheets::shared()) {
    puppy = stage::SpriteNode::create();
    puppy->setAnchorPoint(0.5, 0);
    addChild(puppy);
    show(0);
}

void GoldenScratchScene::replay(double from) {
    replayFrom(from);
}

void GoldenScratchScene::show(double t) {
    const auto frame = GoldenIdlePlayback::frame(t, *sheets_);
    // An incomplete sheet gives no frame, and the sprite keeps whatever it showed before.
    if (!frame) {
        return;
    }
    constexpr double scale = side / 256;
    puppy->setTexture(frame->texture);
    puppy->setSize(side, side);
    puppy->setPosition(size().width() / 2 + frame->offset.x() * scale,
                       frame->offset.y() * scale + groundY);
}
