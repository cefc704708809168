#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The walking puppy's parts are cut out of one sheet by finding its opaque regions:
// 4-connected regions of pixels with alpha above 20. Regions of more than 4000 pixels are
// parts; they sort upper half of the sheet first (by (top + bottom) div height), then by
// their leftmost column, and a sheet gives its parts only when there are exactly eight.
class PartsSegmentation {
public:
    static constexpr int kPartCount = 8;
    static constexpr int kSmallest = 4000; // a part has more pixels than this

    struct Region {
        QRect box; // bounding box in the sheet
        int pixels = 0;
    };

    struct Result {
        // The eight parts in order, each the size of its box, transparent but for the
        // region's own pixels copied as they are (premultiplied ARGB); empty unless exactly
        // eight regions are large enough.
        std::vector<QImage> parts;
        // The regions that count as parts, sorted, however many there are.
        std::vector<Region> kept;
    };

    // Every region of the sheet in discovery order (row-major by its first pixel).
    static std::vector<Region> regions(const QImage& sheet);
    static Result cut(const QImage& sheet);
};
