/*
 * Declares the greeting page: the generic clip page bound to the greeting preview, plus its static
 * texts.
 */
#pragma once

#include "studio/GoldenGreetingPreview.h"
#include "studio/StudioClipPage.h"

// The greeting's page.
class GoldenGreetingStudio : public StudioClipPage<GoldenGreetingPreview> {
public:
    explicit GoldenGreetingStudio(QWidget* parent = nullptr);

    static const Texts& texts();
};
