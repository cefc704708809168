#pragma once

#include "studio/StudioPreview.h"

#include "home/PreviewCoordinator.h"
#include "scene/LivingPetScene.h"

#include <variant>

// The look-around clip outside the desktop: the golden puppy at growth 1.3
// in a 760 × 360 point pet scene. Each new replay counter places it at half
// the width (at least 380) and asks the scene to look around, under the
// scene's own rules for whether the clip starts.
class GoldenSniffPreview : public StudioPreview {
public:
    using Coordinator = PreviewCoordinator<std::monostate>;

    explicit GoldenSniffPreview(QWidget* parent = nullptr);

    void apply(int replay);
    LivingPetScene* petScene() const;

    Coordinator coordinator = makePreviewCoordinator<std::monostate>();
};
