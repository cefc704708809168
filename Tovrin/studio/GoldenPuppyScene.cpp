/*
 * Poses the puppy rig from the studio clock in one of two modes, the one-shot wake or the idle
 * loop, chosen by `waking`. Each frame lays the rig out for the current size before posing it. The
 * time reaches the rig's first argument only while waking. `startAnimation` records the mode so
 * `replay` can restore it.
 */
#include "studio/GoldenPuppyScene.h"

#include "studio/GoldenWakeStretch.h"

#include <algorithm>

GoldenPuppyScene::GoldenPuppyScene(QSizeF size)
    : GoldenPuppyScene(size, std::make_shared<GoldenPuppyRig>()) {}

GoldenPuppyScene::GoldenPuppyScene(QSizeF size, GoldenPuppyRigPtr rig)
    : StudioClipScene(size), puppy(std::move(rig)) {
    addChild(puppy);
    show(0);
}

void GoldenPuppyScene::startAnimation(bool wake) {
    lastWasWake = wake;
    waking = wake;
    replayFrom(0);
}

void GoldenPuppyScene::replay() {
    waking = lastWasWake;
    replayFrom(0);
}

void GoldenPuppyScene::clockDidAdvance() {
    // The idle loop starts from its beginning; any overshoot is dropped.
    if (waking && elapsed >= GoldenWakeStretch::duration) {
        waking = false;
        elapsed = 0;
    }
}

void GoldenPuppyScene::show(double t) {
    layoutPuppy();
    puppy->pose(waking ? std::optional<double>(t) : std::nullopt, t);
}

void GoldenPuppyScene::layoutPuppy() {
    const QSizeF s = size();
    // The smaller ratio wins. For 700 × 460, 460 / 190 ≈ 2.42 is below 700 / 240 ≈ 2.92, so the
    // scale is 0.88 × 2.42 ≈ 2.13 and the rig sits at (338, 24).
    puppy->setScale(0.88 * std::min(s.height() / 190, s.width() / 240));
    puppy->setPosition(s.width() / 2 - 12, 24);
}
