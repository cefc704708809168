#pragma once

#include "studio/StudioPreview.h"

#include "home/PreviewCoordinator.h"
#include "scene/LivingPetScene.h"

// The desktop pet's feeding visit outside the desktop: the golden puppy at
// growth 1.3 in a 760 × 360 point pet scene, standing at x 240 on a ground
// line 34 points up. Each change of the page's replay counter or loop switch
// stops the pet, places it again and starts a full feeding visit, or with
// the switch on, an eating visit at the bowl whose clip repeats for ever.
class GoldenFoodPreview : public StudioPreview {
public:
    // The replay counter and the loop switch (its value) last applied.
    using Coordinator = PreviewCoordinator<bool>;

    explicit GoldenFoodPreview(QWidget* parent = nullptr);

    void apply(int replay, bool loopOnly);
    LivingPetScene* petScene() const;

    Coordinator coordinator = makePreviewCoordinator(false);
};
