#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The warped portrait's two layers share one picture: the body in its left half, the tail
// in its right half (each W div 2 wide, the full height). Each half is cropped to the box
// of its pixels with alpha above 20, both ends included; a half whose box has no width or
// no height is skipped.
class LayerHalves {
public:
    // Up to two rectangles in the picture's coordinates, body first.
    static std::vector<QRect> rects(const QImage& picture);
    static std::vector<QImage> cut(const QImage& picture);
};
