/*
 * Sets up the golden puppy's pet scene with its food frames preloaded. It starts a feeding visit
 * again whenever the replay counter or the loop switch changes.
 */
#include "studio/GoldenFoodPreview.h"

#include "scene/GoldenFoodArt.h"

GoldenFoodPreview::GoldenFoodPreview(QWidget* parent) : StudioPreview(parent) {
    stage::Texture::preload(GoldenFoodArt::frames());
    auto scene = LivingPetScene::create(QSizeF(760, 360));
    scene->setGrowth(1.3);
    scene->placeRig(240, 34);
    sceneView()->presentScene(scene);
}

LivingPetScene* GoldenFoodPreview::petScene() const {
    return dynamic_cast<LivingPetScene*>(sceneView()->scene().get());
}

void GoldenFoodPreview::apply(int replay, bool loopOnly) {
    if (coordinator.replay == replay && coordinator.value == loopOnly) {
        return;
    }
    if (LivingPetScene* scene = petScene()) {
        // Loop mode is cleared and activities stopped before the pet is placed at the
        // constructor's spot again, so each visit starts from the same state.
        scene->loopFoodPreview = false;
        scene->stopActivities();
        scene->placeRig(240, 34);
        if (loopOnly) {
            scene->startLoopingFoodPreview();
        } else {
            scene->react(PetMotion::eat);
        }
        coordinator.replay = replay;
        coordinator.value = loopOnly;
    }
}
