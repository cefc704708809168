/*
 * Poses a rig node that holds one sprite anchored at its bottom centre. Each call asks the shared
 * idle playback for the schedule's frame at a time. When there is one, the call shows its texture
 * at the rig's side, shifted by the frame's offset scaled to points.
 */
#include "studio/GoldenScratchRig.h"

#include "studio/GoldenIdlePlayback.h"

GoldenScratchRig::GoldenScratchRig(std::shared_ptr<const GoldenIdleSheets> sheets)
    : sheets_(sheets ? std::move(sheets) : GoldenIdleSheets::shared()) {
    body = stage::SpriteNode::create();
    body->setAnchorPoint(0.5, 0);
    addChild(body);
    pose(0);
}

void GoldenScratchRig::pose(double t) {
    const auto frame = GoldenIdlePlayback::frame(t, *sheets_);
    if (!frame) {
        return;
    }
    // Offsets are in the pictures' 256-unit space, so a 10-unit offset becomes 10 × 174 / 256 ≈
    // 6.8 points.
    constexpr double scale = side / 256;
    body->setTexture(frame->texture);
    body->setSize(side, side);
    body->setPosition(frame->offset.x() * scale, frame->offset.y() * scale - 5);
}
