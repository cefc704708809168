#pragma once

#include "platform/media/FlowField.h"

#include <QImage>

// The kitten's entry flow pictures: two flow fields side by side, the left one moving
// the entry picture towards the action, the right one moving the action back. Red and
// green hold the displacement in texture units (y up): byte = 128 + d * 255 * 640 / 128.
class FlowPicture {
public:
    // left = -flow(action -> entry), right = -flow(entry -> action), both from OpenCV-style
    // fields (pixels, y down) of the same size M x M. Gives a 2M x M opaque picture.
    static QImage encode(const media::FlowField& actionToEntry,
                         const media::FlowField& entryToAction);
    // The displacement in texture units (y up) stored at a pixel of one half.
    static QPointF decode(const QImage& picture, int x, int y, bool rightHalf);
    static int toByte(double textureUnits);
    static double fromByte(int byte);
};
