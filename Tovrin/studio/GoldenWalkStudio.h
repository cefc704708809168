/*
 * Declares the walk page over the walk preview, with its static page texts.
 */
#pragma once

#include "studio/GoldenWalkPreview.h"
#include "studio/StudioClipPage.h"

// The walk's page.
class GoldenWalkStudio : public StudioClipPage<GoldenWalkPreview> {
public:
    explicit GoldenWalkStudio(QWidget* parent = nullptr);

    static const Texts& texts();
};
