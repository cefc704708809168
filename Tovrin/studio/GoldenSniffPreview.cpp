/*
 * Builds a 760 × 360 view showing a living pet scene at growth 1.3, with the rig at (380, 34).
 * apply acts once per new replay counter: it re-centres the rig at half the width and asks the
 * scene to look around.
 */
#include "studio/GoldenSniffPreview.h"

#include <algorithm>

GoldenSniffPreview::GoldenSniffPreview(QWidget* parent) : StudioPreview(parent) {
    sceneView()->resize(760, 360);
    auto scene = LivingPetScene::create(QSizeF(760, 360));
    scene->setGrowth(1.3);
    scene->placeRig(380, 34);
    sceneView()->presentScene(scene);
}

LivingPetScene* GoldenSniffPreview::petScene() const {
    return dynamic_cast<LivingPetScene*>(sceneView()->scene().get());
}

void GoldenSniffPreview::apply(int replay) {
    if (coordinator.replay == replay) {
        return;
    }
    // The counter is stored only when a pet scene exists, so a replay that finds no scene is tried
    // again on the next call.
    if (LivingPetScene* scene = petScene()) {
        scene->placeRig(std::max(scene->size().width() / 2, 380.0), 34);
        scene->react(PetMotion::look);
        coordinator.replay = replay;
    }
}
