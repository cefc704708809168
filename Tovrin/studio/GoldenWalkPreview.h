#pragma once

#include "studio/GoldenWalkScene.h"
#include "studio/StudioClipPreview.h"

// The walk's preview.
class GoldenWalkPreview : public StudioClipPreview<GoldenWalkScene> {
public:
    using StudioClipPreview::StudioClipPreview;
};
