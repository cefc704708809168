#include "StudioArt.h"

#include "PortraitLayers.h"

const std::vector<StudioArt::Picture>& StudioArt::all() {
    static const std::vector<Picture> list = {
        {"GoldenPuppyLayers-collar.png", PortraitLayers::picture},
    };
    return list;
}
