/*
 * Declares the seated page over the seated preview, with its static page texts.
 */
#pragma once

#include "studio/GoldenSeatedPreview.h"
#include "studio/StudioClipPage.h"

// The seated loop's page.
class GoldenSeatedStudio : public StudioClipPage<GoldenSeatedPreview> {
public:
    explicit GoldenSeatedStudio(QWidget* parent = nullptr);

    static const Texts& texts();
};
