#pragma once

#include "studio/GoldenPettingPreviewView.h"
#include "studio/GoldenReferenceScene.h"
#include "studio/StudioClipPreview.h"

// The reference preview: the puppy's clip rig in a view that answers clicks
// and double clicks on the puppy.
class GoldenReferencePreview : public StudioClipPreview<GoldenReferenceScene> {
public:
    explicit GoldenReferencePreview(QWidget* parent = nullptr)
        : StudioClipPreview(parent, new GoldenPettingPreviewView()) {}

    GoldenPettingPreviewView* pettingView() const {
        return static_cast<GoldenPettingPreviewView*>(sceneView());
    }
};
