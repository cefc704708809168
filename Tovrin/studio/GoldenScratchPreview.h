#pragma once

#include "studio/GoldenScratchScene.h"
#include "studio/StudioClipPreview.h"

// The scratch-and-stretch preview: a replay restarts the schedule from the
// page's start time, so the scratch or the stretch comes soon after.
class GoldenScratchPreview : public StudioClipPreview<GoldenScratchScene> {
public:
    using StudioClipPreview::StudioClipPreview;

    void apply(bool playing, int replay, double startTime) {
        GoldenScratchScene* scene = clipScene();
        if (!scene) {
            return;
        }
        scene->playing = playing;
        if (coordinator.replay != replay) {
            scene->replay(startTime);
            coordinator.replay = replay;
        }
        followScene(*scene);
    }
};
