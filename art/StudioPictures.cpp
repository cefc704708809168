/*
 * Builds, once on first call, the studio's list: one file name paired with
 * PortraitLayers::picture.
 */
#include "StudioPictures.h"

#include "PortraitLayers.h"

const std::vector<StudioPictures::Picture>& StudioPictures::all() {
    static const std::vector<Picture> list = {
        {"GoldenPuppyLayers-collar.png", PortraitLayers::picture},
    };
    return list;
}
