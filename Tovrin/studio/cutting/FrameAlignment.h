#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

// Alignment offsets of the seated puppy's idle frames, measured from their alpha once so
// that whichever frame shows, the paws stand on one ground line and one centre. An offset
// is in pixels of the frame: x to the right, y downward; a player adds it, scaled, to the
// sprite's position.
class FrameAlignment {
public:
    // What the paw band holds: the rows from int(0.86 H) to the bottom and the columns from
    // int(0.2 W) up to but not including int(0.61 W); a pixel counts when its alpha is
    // above 128. With nothing there the extent keeps its starting values (left W, right 0,
    // bottom 0) and `any` is false.
    struct PawBand {
        QSize frame; // the frame's size
        QRect area;  // the band, in the frame's coordinates
        int left;
        int right;
        int bottom;
        bool any;
    };

    // `frame` is the frame's rectangle in `image` (a null rectangle: the whole picture).
    static PawBand pawBand(const QImage& image, const QRect& frame = QRect());
    // Scratch and rest frames: x = 0.405 W − (left + right) / 2, y = bottom − 0.965 H,
    // bringing the paws' centre to 0.405 of the width and their lowest row to 0.965 of
    // the height.
    static QPointF pawOffset(const QImage& image, const QRect& frame = QRect());
    // The lowest row with a pixel of alpha above 128 anywhere in the frame, or -1.
    static int lowestOpaqueRow(const QImage& image, const QRect& frame = QRect());
    // Stretch frames, vertical only: (0, lowest row − 0.965 H), or (0, 0) for a frame
    // without such a pixel.
    static QPointF groundOffset(const QImage& image, const QRect& frame = QRect());
};
