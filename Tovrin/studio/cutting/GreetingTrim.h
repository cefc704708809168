#pragma once

#include <QImage>
#include <QRect>

#include <optional>

// The greeting's frames are trimmed to the puppy's outline: the bounds of the pixels with
// alpha above 24, grown by a margin of 2 pixels on every side and kept within the cell.
class GreetingTrim {
public:
    // The trimmed rectangle of the cell `cell` of `image`, in the image's coordinates:
    // origin (max(minX − 2, 0), max(minY − 2, 0)), width min(maxX − minX + 5, cell width −
    // minX + 2), height min(maxY − minY + 5, cell height − minY + 2), cut to the cell.
    // Nothing when the cell holds no such pixel, or holds them in one column or one row.
    static std::optional<QRect> rect(const QImage& image, const QRect& cell = QRect());
};
