#pragma once

#include "studio/GoldenRest120Rig.h"
#include "studio/StudioClipScene.h"

// The rest loop at studio size: the still drawn 528 × 352 points, its bottom
// centre at the rig's origin, the rig 2.5 points below the scene's bottom
// edge at half its width. The clock runs without end: the loop repeats
// every 5 s by itself.
class GoldenRest120Scene : public StudioClipScene {
public:
    explicit GoldenRest120Scene(QSizeF size, stage::TexturePtr master = nullptr,
                                stage::TexturePtr closedEyes = nullptr);

    void show(double t) override;

    GoldenRest120RigPtr puppy;

private:
    void place();
};
