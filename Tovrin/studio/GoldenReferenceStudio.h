#pragma once

#include "studio/GoldenReferencePreview.h"
#include "studio/StudioClipPage.h"

// The reference puppy's page: click to pet, double-click for happy jumps.
class GoldenReferenceStudio : public StudioClipPage<GoldenReferencePreview> {
public:
    explicit GoldenReferenceStudio(QWidget* parent = nullptr);

    static const Texts& texts();
};
