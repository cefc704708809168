/*
 * Puts the rest rig in the scene at studio size by resizing its sprite to 528 × 352 at the origin.
 * Each `show` poses the rig at clip time t and re-centres it on the scene's current width.
 */
#include "studio/GoldenRest120Scene.h"

GoldenRest120Scene::GoldenRest120Scene(QSizeF size, stage::TexturePtr master,
                                       stage::TexturePtr closedEyes)
    : StudioClipScene(size),
      puppy(std::make_shared<GoldenRest120Rig>(std::move(master), std::move(closedEyes))) {
    puppy->body->setSize(528, 352);
    puppy->body->setPosition(0, 0);
    addChild(puppy);
    puppy->pose(0);
    place();
    show(0);
}

void GoldenRest120Scene::place() {
    puppy->setPosition(size().width() * 0.5, -2.5);
}

void GoldenRest120Scene::show(double t) {
    puppy->pose(t);
    place();
}
