/*
 * Declares the rest loop's page around its preview, with the page's shared texts.
 */
#pragma once

#include "studio/GoldenRest120Preview.h"
#include "studio/StudioClipPage.h"

// The rest loop's page.
class GoldenRest120Studio : public StudioClipPage<GoldenRest120Preview> {
public:
    explicit GoldenRest120Studio(QWidget* parent = nullptr);

    static const Texts& texts();
};
