#pragma once

#include "studio/GoldenPuppyRig.h"
#include "studio/StudioClipScene.h"

#include <QSizeF>

// The warped portrait's scene. It plays the idle loop (its clock grows
// without end, every curve repeats every 4 s) or the one-shot wake and
// stretch, which hands over to the idle loop from 0 once it has played
// its 5.5 s. The clock is the studio's (`previous` is the last frame's
// timestamp), each step scaled by `playbackRate`. The rig follows the
// scene's size in every frame.
class GoldenPuppyScene : public StudioClipScene {
public:
    explicit GoldenPuppyScene(QSizeF size);
    // The same with a rig of the caller's (for pictures other than the
    // bundled one).
    GoldenPuppyScene(QSizeF size, GoldenPuppyRigPtr rig);

    // Starts the wake and stretch (true) or the idle loop (false) from 0,
    // playing.
    void startAnimation(bool wake);
    // Starts the mode started last again from 0, playing.
    void replay() override;
    // Places and poses the rig at a time of the current mode; changes no
    // clock field.
    void show(double t) override;
    // Scales and places the rig for the scene's current size.
    void layoutPuppy();

    const GoldenPuppyRigPtr puppy;
    bool waking = false;
    bool lastWasWake = false;
    double playbackRate = 1.0;

protected:
    double stepScale() const override { return playbackRate; }
    void clockDidAdvance() override;
};

using GoldenPuppyScenePtr = std::shared_ptr<GoldenPuppyScene>;
