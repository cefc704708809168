#pragma once

#include "studio/GoldenSeatedScene.h"
#include "studio/StudioClipPreview.h"

// The seated loop's preview.
class GoldenSeatedPreview : public StudioClipPreview<GoldenSeatedScene> {
public:
    using StudioClipPreview::StudioClipPreview;
};
