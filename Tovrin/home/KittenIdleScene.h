#pragma once

#include "platform/stage/Scene.h"
#include "platform/stage/SpriteNode.h"

#include <optional>

// The gray tabby kitten in its 5-second idle loop, one sprite large and
// centred on a transparent background. The loop starts at frame 0 with the
// first update after the scene is presented; when frames stop (the portrait
// hidden or scrolled away) and resume, it continues where it stopped.
class KittenIdleScene : public stage::Scene {
public:
    explicit KittenIdleScene(QSizeF size = QSizeF());

    // Shows the loop frame for the timestamp.
    void update(double currentTime) override;
    void didChangeSize(QSizeF oldSize) override;
    // Prepares the scene the first time it is presented.
    void didMoveToView(stage::SceneView* view) override;
    void framesWillResume() override;

    // Sizes and centres the sprite: a square of side min(1.4 w, 1.7 h).
    void layout();

    stage::SpriteNodePtr kitten = stage::SpriteNode::create();
    // The loop's time origin: the timestamp of the first update.
    std::optional<double> startedAt;

private:
    bool m_prepared = false;
    bool m_resuming = false;
    double m_loopTime = 0; // loop time shown by the last update
};
