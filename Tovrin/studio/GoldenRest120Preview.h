#pragma once

#include "studio/GoldenRest120Scene.h"
#include "studio/StudioClipPreview.h"

// The rest loop's preview.
class GoldenRest120Preview : public StudioClipPreview<GoldenRest120Scene> {
public:
    using StudioClipPreview::StudioClipPreview;
};
