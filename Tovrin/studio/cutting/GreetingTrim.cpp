/*
 * Scans the cell's alpha through AlphaScan for the visible pixels' bounds, grows them by the
 * margin and returns them in the image's coordinates.
 */
#include "studio/cutting/GreetingTrim.h"

#include "studio/cutting/AlphaScan.h"

#include <algorithm>

namespace {
constexpr int kVisible = 24; // alpha above this counts
constexpr int kMargin = 2;
} // namespace

std::optional<QRect> GreetingTrim::rect(const QImage& image, const QRect& cell) {
    const AlphaScan scan(image, cell);
    const int w = scan.width();
    const int h = scan.height();
    int minX = w, maxX = 0, minY = h, maxY = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = scan.row(y);
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) > kVisible) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (!(minX < maxX && minY < maxY)) {
        return std::nullopt;
    }
    // A 100 by 100 cell with pixels in columns 10..50 and rows 20..80 gives origin (8, 18), width
    // min(45, 92) = 45 and height min(65, 82) = 65, so columns 8..52.
    const QRect trimmed(std::max(minX - kMargin, 0), std::max(minY - kMargin, 0),
                        std::min(maxX - minX + 2 * kMargin + 1, w - minX + kMargin),
                        std::min(maxY - minY + 2 * kMargin + 1, h - minY + kMargin));
    const QRect inCell = trimmed.intersected(QRect(0, 0, w, h));
    if (inCell.isEmpty()) {
        return std::nullopt;
    }
    // scan.rect() is the clipped cell, so this shifts the result back to image coordinates.
    return inCell.translated(scan.rect().topLeft());
}
