/*
 * Wraps a butterfly scene in the studio preview and restarts it whenever the replay counter
 * changes.
 */
#include "studio/ButterflyPreview.h"

ButterflyPreview::ButterflyPreview(QWidget* parent) : StudioPreview(parent) {
    sceneView()->resize(760, 360);
    sceneView()->presentScene(std::make_shared<ButterflyScene>(QSizeF(760, 360)));
}

ButterflyScene* ButterflyPreview::butterflyScene() const {
    return dynamic_cast<ButterflyScene*>(sceneView()->scene().get());
}

void ButterflyPreview::apply(int replay) {
    if (coordinator.replay == replay) {
        return;
    }
    // The counter is recorded only after a restart, so without a scene the next call tries again.
    if (ButterflyScene* scene = butterflyScene()) {
        scene->restart();
        coordinator.replay = replay;
    }
}
