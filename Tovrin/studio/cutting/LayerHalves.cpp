/*
 * Crops each half separately with AlphaScan, keeping the inclusive bounding box of its visible
 * pixels; cut() copies the rectangles that rects() finds.
 */
#include "studio/cutting/LayerHalves.h"

#include "studio/cutting/AlphaScan.h"

#include <algorithm>

namespace {
constexpr int kVisible = 20; // alpha above this counts
} // namespace

std::vector<QRect> LayerHalves::rects(const QImage& picture) {
    std::vector<QRect> out;
    // With an odd width the last column is in neither half: 401 pixels give halves of 200, and
    // column 400 is never read.
    const int half = picture.width() / 2;
    for (int i = 0; i < 2; ++i) {
        const QRect area(i * half, 0, half, picture.height());
        if (area.isEmpty()) {
            continue;
        }
        const AlphaScan scan(picture, area);
        // maxX and maxY start at −1, so a half with no visible pixel fails the check below.
        int minX = scan.width(), maxX = -1, minY = scan.height(), maxY = -1;
        for (int y = 0; y < scan.height(); ++y) {
            const QRgb* row = scan.row(y);
            for (int x = 0; x < scan.width(); ++x) {
                if (qAlpha(row[x]) > kVisible) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        // The strict test also drops a box one pixel wide or tall.
        if (minX < maxX && minY < maxY) {
            out.push_back(QRect(QPoint(minX, minY), QPoint(maxX, maxY)).translated(area.topLeft()));
        }
    }
    return out;
}

std::vector<QImage> LayerHalves::cut(const QImage& picture) {
    std::vector<QImage> out;
    for (const QRect& r : rects(picture)) {
        out.push_back(picture.copy(r));
    }
    return out;
}
