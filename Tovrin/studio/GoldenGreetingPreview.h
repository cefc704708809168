#pragma once

#include "studio/GoldenGreetingScene.h"
#include "studio/StudioClipPreview.h"

// The greeting's preview.
class GoldenGreetingPreview : public StudioClipPreview<GoldenGreetingScene> {
public:
    using StudioClipPreview::StudioClipPreview;
};
