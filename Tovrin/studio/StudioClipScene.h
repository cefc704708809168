#pragma once

#include "platform/stage/Scene.h"

#include <QSizeF>

#include <limits>
#include <memory>
#include <optional>

// A studio clip scene: a scene with its own play clock that draws its clip at
// a given clip time. Every displayed frame moves the clock by the time since
// the previous frame, at most 0.1 s, and only while the scene plays; the
// timestamp is remembered also while paused, so resuming continues without a
// jump. The checks and exporters drive the same scenes directly through
// update(), show() and `playing`.
//
// A subclass creates what shows the clip (its `puppy`) in its constructor and
// ends it with show(0).
class StudioClipScene : public stage::Scene {
public:
    ~StudioClipScene() override;

    // Draws the clip at clip time t. It reads the scene's fields but never
    // changes `elapsed`, `previous` or `playing`.
    virtual void show(double t) = 0;
    // Starts the clip again from its start time and plays it.
    virtual void replay();
    // The per-frame callback with the frame's timestamp in seconds.
    void update(double currentTime) override;
    // After frames stopped (paused, hidden, scrolled away) the next frame
    // starts the clock afresh: the clip goes on where it stood.
    void framesWillResume() override;

    // A clip that plays once has reached its end and holds its last picture.
    bool holdsItsEnd() const { return elapsed >= elapsedCap(); }

    // Written by previews and checks; false means paused.
    bool playing = true;
    // The clip time being shown.
    double elapsed = 0;
    // The timestamp of the last frame update.
    std::optional<double> previous;

protected:
    explicit StudioClipScene(QSizeF size);

    // elapsed = start, no previous timestamp, playing, then show(start).
    void replayFrom(double start);
    // Where `elapsed` stops growing; players that play once and hold say so.
    virtual double elapsedCap() const { return std::numeric_limits<double>::infinity(); }
    // How many seconds of clip one second of display plays (after the clamp).
    virtual double stepScale() const { return 1; }
    // Runs after the clock moved and before the frame is shown.
    virtual void clockDidAdvance() {}
};

using StudioClipScenePtr = std::shared_ptr<StudioClipScene>;
