#include "home/KittenIdleScene.h"

#include "scene/KittenIdleVideo.h"

#include <algorithm>

KittenIdleScene::KittenIdleScene(QSizeF size) : Scene(size) {}

void KittenIdleScene::didMoveToView(stage::SceneView* view) {
    if (!view || m_prepared) {
        return;
    }
    m_prepared = true;
    setBackgroundColor(Qt::transparent);
    setScaleMode(ScaleMode::ResizeFill);
    // The kitten shows before the first update.
    kitten->setTexture(KittenIdleVideo::frames().front());
    kitten->setAnchorPoint(0.5, 0.5);
    addChild(kitten);
    layout();
}

void KittenIdleScene::didChangeSize(QSizeF) {
    layout();
}

void KittenIdleScene::layout() {
    const double w = size().width();
    const double h = size().height();
    const double side = std::min(1.4 * w, 1.7 * h);
    kitten->setSize(side, side);
    kitten->setPosition(w / 2, h / 2);
}

void KittenIdleScene::framesWillResume() {
    m_resuming = startedAt.has_value();
}

void KittenIdleScene::update(double currentTime) {
    if (!startedAt) {
        startedAt = currentTime;
    } else if (m_resuming) {
        // The timestamps jumped over the pause: move the origin so the loop
        // goes on from the frame it showed.
        startedAt = currentTime - m_loopTime;
    }
    m_resuming = false;
    m_loopTime = currentTime - *startedAt;
    const FrameList& frames = KittenIdleVideo::frames();
    kitten->setTexture(frames[std::size_t(KittenIdleVideo::frameIndex(m_loopTime))]);
}
