#pragma once

#include "home/PreviewCoordinator.h"
#include "home/StudioAnimation.h"
#include "home/StudioAnimationScene.h"

#include <QWidget>

#include <optional>

namespace stage {
class SceneView;
}

// Shows one Puppy studio moment in a transparent scene view. A new scene is
// presented when the moment or the replay counter changes; `playing` passes
// to the scene. While not playing the view paints its scene once and runs no
// frames, so a preview made with `idle`, replay 0 and not playing is a still
// of the seated puppy's first idle frame.
class StudioAnimationPreview : public QWidget {
    Q_OBJECT
public:
    explicit StudioAnimationPreview(StudioAnimation animation = StudioAnimation::idle,
                                    int replay = 0, bool playing = true, QWidget* parent = nullptr);
    ~StudioAnimationPreview() override;

    StudioAnimation animation() const { return m_animation; }
    int replay() const { return m_replay; }
    bool playing() const { return m_playing; }

    // Each setter is an update from the surroundings (see apply()).
    void setAnimation(StudioAnimation animation);
    void setReplay(int replay);
    void setPlaying(bool playing);
    void setValues(StudioAnimation animation, int replay, bool playing);

    QSize sizeHint() const override { return QSize(760, 360); }

    stage::SceneView* sceneView() const { return m_view; }
    // The scene presented now.
    StudioAnimationScenePtr scene() const;
    using Coordinator = PreviewCoordinator<std::optional<StudioAnimation>>;
    const Coordinator& coordinator() const { return m_coordinator; }

private:
    // Presents a new scene when one is due, then passes `playing` on.
    void apply();

    StudioAnimation m_animation;
    int m_replay;
    bool m_playing;
    stage::SceneView* m_view;
    Coordinator m_coordinator = makePreviewCoordinator<std::optional<StudioAnimation>>();
};
