#pragma once

#include "studio/StudioClipScene.h"

#include "scene/GoldenReferenceRig.h"

#include <optional>

// The golden puppy's clip rig at studio scale (a drawing scale of 1): the
// seated idle movie loops, a click plays the petting clip (8 s of clip
// time) and a double click the excited jump (3 s). One petting may wait
// while another runs; a jump cuts a petting off and drops the waiting one;
// clicks during the first 3 s of a jump are dropped. The exporter forces a
// petting or a jump from clip time 0 through the two preview flags.
class GoldenReferenceScene : public StudioClipScene {
public:
    static constexpr double pettingLength = 8;
    static constexpr double excitedLength = 3;

    explicit GoldenReferenceScene(QSizeF size);

    void show(double t) override;
    // Clears the clicks and the queue and restarts the idle loop from clip
    // time 0; the preview flags stay.
    void replay() override;
    // A single click: starts a petting now, queues one behind a running
    // petting, or is dropped during a jump's first 3 s.
    void startPetting();
    // A double click: starts a jump now unless one began less than 3 s ago.
    void startExcited();

    GoldenReferenceRigPtr puppy;
    // Nothing reads it.
    bool headMoving = true;
    bool pettingPreview = false;
    bool excitedPreview = false;
    std::optional<double> pettingAt;
    std::optional<double> excitedAt;
    bool pettingQueued = false;

protected:
    // A queued petting starts where the running one's 8 s end.
    void clockDidAdvance() override;

private:
    void place();
    void idleStep(double t);
    bool pettingActive(double t) const;
    bool excitedActive(double t) const;
};

using GoldenReferenceScenePtr = std::shared_ptr<GoldenReferenceScene>;
