/*
 * Drives a clip rig from a clock that advances by clamped frame steps. Each update adds the step,
 * stores the timestamp and renders the rig at the accumulated time. Resizing refits the stage, and
 * resuming frames drops the stored timestamp so that a gap in frames adds nothing.
 */
#include "home/StudioAnimationScene.h"

#include <algorithm>
#include <cmath>

StudioAnimationScene::StudioAnimationScene(StudioAnimation animation)
    : Scene(QSizeF(stageWidth, stageHeight)), puppy(std::make_shared<GoldenReferenceRig>()),
      animation(animation) {
    setBackgroundColor(Qt::transparent);
    setScaleMode(ScaleMode::ResizeFill);
    // A reference still 528 wide gives the rig its full scale.
    puppy->body->setSize(528, 352);
    puppy->restingY = 0;
    puppy->setPosition(stageWidth / 2, 0);
    addChild(puppy);
    render();
}

double StudioAnimationScene::step(double delta) {
    // The negated comparison also catches NaN: a delta of -0.02 or NaN gives 0, and 0.25 gives
    // 0.1.
    if (!(delta >= 0)) {
        return 0; // earlier than the previous frame, or not a number
    }
    return std::min(delta, maximumStep);
}

void StudioAnimationScene::update(double currentTime) {
    // On the first frame `previous` is empty, so nothing is added; the timestamp is still stored
    // below.
    if (previous && playing) {
        elapsed += step(currentTime - *previous);
    }
    previous = currentTime;
    render();
}

void StudioAnimationScene::framesWillResume() {
    previous.reset();
}

void StudioAnimationScene::didChangeSize(QSizeF) {
    layoutPuppy();
}

void StudioAnimationScene::render() {
    const StudioAnimation::RigFlags f = animation.rigFlags(elapsed);
    puppy->update(f.petting, f.excited, f.look, f.sleeping, f.fetching, elapsed,
                  /*fetchAlternate=*/false, f.grooming, f.treats, f.hungry, f.roll, f.bubbles,
                  f.water, /*sniffWalk=*/false, std::nullopt);
}

void StudioAnimationScene::layoutPuppy() {
    const double w = size().width();
    const double h = size().height();
    // For a 380 x 360 view, s = min(360 / 360, 380 / 760) = 0.5 and y = (360 - 180) / 2 = 90.
    const double s = std::min(h / stageHeight, w / stageWidth);
    puppy->setScale(s);
    puppy->setPosition(w / 2, std::max(0.0, (h - stageHeight * s) / 2));
}
