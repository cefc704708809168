#pragma once

#include <QImage>

// The still pictures: rooms, logo, the shop's product sheet, the fresh-water bowl, the
// breed portrait sheet and the round avatars.
class Scenery {
public:
    static QImage room(bool kitten, bool night); // 2360 x 1700
    static QImage logo(int size);                // square, transparent corners
    static QImage productSheet();                // 4 x 2 cells of 256 x 256
    static QImage freshWater();
    static QImage portraitSheet();     // 5 x 2 cells of 256 x 256
    static QImage avatar(bool kitten); // 92 x 92, round

    // Breed ids of the portrait cells, in cell order.
    static const char* const kPortraitBreeds[10];
};
