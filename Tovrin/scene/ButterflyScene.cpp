/*
 * Plays the butterfly movie once. Time is measured from the first update after construction or
 * restart, and the frame index is held at the last frame.
 */
#include "scene/ButterflyScene.h"

#include "scene/FrameSources.h"

#include <algorithm>
#include <cmath>

const FrameList& ButterflyScene::frames() {
    // The static source runs its loader once and shares the frames among all scenes.
    static FrameSource source(
        [] { return loadMovieFrames(QStringLiteral("butterfly"), frameCount); });
    return source.frames();
}

ButterflyScene::ButterflyScene(QSizeF size) : stage::Scene(size) {
    setBackgroundColor(Qt::transparent);
    setScaleMode(ScaleMode::ResizeFill);
    puppy = stage::SpriteNode::create(frames().front());
    addChild(puppy);
}

void ButterflyScene::update(double currentTime) {
    // The first update after construction or restart sets the start time.
    if (!started) {
        started = currentTime;
    }
    const QSizeF sceneSize = size();
    const double side = std::min(sceneSize.width(), sceneSize.height());
    puppy->setSize(side, side);
    puppy->setPosition(sceneSize.width() / 2, sceneSize.height() / 2);
    // At 24 fps, 1.5 s gives frame 36. The clamp keeps frame 191 from 8 s on, and frame 0 for any
    // time before the start.
    const double frame = std::floor((currentTime - *started) * 24.0);
    puppy->setTexture(frames()[std::size_t(std::clamp(frame, 0.0, double(frameCount - 1)))]);
}

void ButterflyScene::restart() {
    // Clearing the start time makes the next update start timing again.
    started.reset();
    puppy->setTexture(frames().front());
}
