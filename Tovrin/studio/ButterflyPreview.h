#pragma once

#include "studio/StudioPreview.h"

#include "home/PreviewCoordinator.h"
#include "scene/ButterflyScene.h"

#include <variant>

// The butterfly chase outside the desktop: a 760 × 360 point butterfly scene
// that plays its movie once and holds the last frame; each new replay
// counter starts the movie again from its first frame.
class ButterflyPreview : public StudioPreview {
public:
    using Coordinator = PreviewCoordinator<std::monostate>;

    explicit ButterflyPreview(QWidget* parent = nullptr);

    void apply(int replay);
    ButterflyScene* butterflyScene() const;

    Coordinator coordinator = makePreviewCoordinator<std::monostate>();
};
