#pragma once

#include "studio/StudioClipScene.h"
#include "studio/StudioPreview.h"

#include "home/PreviewCoordinator.h"

#include <memory>
#include <variant>

// The standard preview of a studio clip scene: it presents one new scene of
// its player's type, 850 × 380 points, once, and afterwards only hands the
// page's Pause/Play and Replay state to it (apply). Its coordinator holds
// the last replay counter applied, −1 at first, so the first apply after
// creation always replays the scene.
template <class ClipScene> class StudioClipPreview : public StudioPreview {
public:
    static constexpr QSizeF sceneSize{850, 380};

    // Only the replay counter: the standard preview has no further value.
    using Coordinator = PreviewCoordinator<std::monostate>;

    explicit StudioClipPreview(QWidget* parent = nullptr, stage::SceneView* view = nullptr)
        : StudioPreview(parent, view) {
        sceneView()->presentScene(std::make_shared<ClipScene>(sceneSize));
        QObject::connect(sceneView(), &stage::SceneView::frameAdvanced, this, [this] {
            if (ClipScene* scene = clipScene()) {
                followScene(*scene);
            }
        });
    }

    // The page's state: the scene plays or pauses with `playing`; a new
    // `replay` counter restarts it. A view presenting no scene of the
    // player's type leaves everything as it is, the coordinator included.
    void apply(bool playing, int replay) {
        ClipScene* scene = clipScene();
        if (!scene) {
            return;
        }
        scene->playing = playing;
        if (coordinator.replay != replay) {
            scene->replay();
            coordinator.replay = replay;
        }
        followScene(*scene);
    }

    // The scene the view presents, when it is the player's.
    ClipScene* clipScene() const { return dynamic_cast<ClipScene*>(sceneView()->scene().get()); }

    Coordinator coordinator = makePreviewCoordinator<std::monostate>();

protected:
    // A paused scene, or one holding the end of a clip that plays once, shows
    // one picture until it plays again, so its view runs no frames meanwhile
    // (clicks still reach the scene); the scene starts its clock afresh when
    // they resume.
    void followScene(const ClipScene& scene) {
        sceneView()->setPaused(!scene.playing || scene.holdsItsEnd());
    }
};
