#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

// The still pictures: rooms, logo, the shop's product sheet, the fresh-water bowl, the
// breed portrait sheet and the round avatars.
class Scenery {
public:
    // 2360 x 1700; the companion (Cookie, or Doodle in the kitten rooms) sits on the rug
    // unless `withPet` is false.
    static QImage room(bool kitten, bool night, bool withPet = true);
    // Where the Home page leaves the room free around the companion, in room pixels, for
    // a window of `window` points: the room fills the window (cropped, centred); the
    // sidebar and page padding on the left, the status column on the right, the greeting
    // above and the message strip below cover the rest.
    static QRectF freeRoomArea(QSizeF window);
    // The companion in the room: its feet rest on this row, it is this tall, centred here.
    static constexpr double kRoomPetFeet = 1450;
    static constexpr double kRoomPetHeight = 500;
    static constexpr double kRoomPetCentre = 1040;
    static QImage logo(int size); // square, transparent corners
    static QImage productSheet(); // 4 x 2 cells of 256 x 256
    static QImage freshWater();
    static QImage portraitSheet();     // 5 x 2 cells of 256 x 256
    static QImage avatar(bool kitten); // 92 x 92, round

    // Breed ids of the portrait cells, in cell order.
    static const char* const kPortraitBreeds[10];
};
