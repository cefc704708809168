/*
 * Runs a clip scene's play clock: each frame update moves elapsed by the clamped, scaled step
 * since the last timestamp, and replaying or resumed frames clear that timestamp.
 */
#include "studio/StudioClipScene.h"

#include "studio/StudioTiming.h"

#include <algorithm>

StudioClipScene::StudioClipScene(QSizeF size) : stage::Scene(size) {
    setBackgroundColor(Qt::transparent);
    setScaleMode(ScaleMode::ResizeFill);
}

StudioClipScene::~StudioClipScene() = default;

void StudioClipScene::replay() {
    replayFrom(0);
}

void StudioClipScene::replayFrom(double start) {
    elapsed = start;
    previous.reset();
    playing = true;
    show(start);
}

void StudioClipScene::framesWillResume() {
    previous.reset();
}

void StudioClipScene::update(double currentTime) {
    // Without a previous timestamp the frame adds nothing, and elapsedCap keeps a play-once clip
    // on its end.
    if (playing && previous) {
        elapsed = std::min(elapsed + StudioTiming::clockStep(currentTime, previous) * stepScale(),
                           elapsedCap());
    }
    previous = currentTime;
    clockDidAdvance();
    show(elapsed);
}
