/*
 * Measures alpha through AlphaScan on the frame's rectangle and turns two kinds of extent into
 * offsets: the paw band for horizontal and vertical alignment, and the lowest opaque row for
 * vertical alignment only. lowestRow is shared by lowestOpaqueRow and groundOffset.
 */
#include "studio/cutting/FrameAlignment.h"

#include "studio/cutting/AlphaScan.h"

#include <algorithm>

namespace {
constexpr int kOpaque = 128; // alpha above this counts
constexpr double kCentre = 0.405;
constexpr double kGround = 0.965;
} // namespace

FrameAlignment::PawBand FrameAlignment::pawBand(const QImage& image, const QRect& frame) {
    const AlphaScan scan(image, frame);
    const int w = scan.width();
    const int h = scan.height();
    PawBand band{QSize(w, h), QRect(), w, 0, 0, false};
    // In a 200 by 300 frame the band is rows 258..299 and columns 40..121.
    const int top = int(0.86 * h);
    const int from = int(0.2 * w);
    const int to = int(0.61 * w);
    band.area = QRect(from, top, std::max(0, to - from), std::max(0, h - top));
    for (int y = top; y < h; ++y) {
        const QRgb* row = scan.row(y);
        for (int x = from; x < to; ++x) {
            if (qAlpha(row[x]) > kOpaque) {
                band.left = std::min(band.left, x);
                band.right = std::max(band.right, x);
                band.bottom = std::max(band.bottom, y);
                band.any = true;
            }
        }
    }
    return band;
}

QPointF FrameAlignment::pawOffset(const QImage& image, const QRect& frame) {
    const PawBand band = pawBand(image, frame);
    // With left 60, right 100 and bottom 290 in that frame: x = 81 − 80 = 1, y = 290 − 289.5 =
    // 0.5.
    return QPointF(kCentre * band.frame.width() - (band.left + band.right) / 2.0,
                   band.bottom - kGround * band.frame.height());
}

namespace {
int lowestRow(const AlphaScan& scan) {
    // Scans upward, so the first row with a counted pixel is the lowest one.
    for (int y = scan.height() - 1; y >= 0; --y) {
        const QRgb* row = scan.row(y);
        for (int x = 0; x < scan.width(); ++x) {
            if (qAlpha(row[x]) > kOpaque) {
                return y;
            }
        }
    }
    return -1;
}
} // namespace

int FrameAlignment::lowestOpaqueRow(const QImage& image, const QRect& frame) {
    return lowestRow(AlphaScan(image, frame));
}

QPointF FrameAlignment::groundOffset(const QImage& image, const QRect& frame) {
    const AlphaScan scan(image, frame);
    const int lowest = lowestRow(scan);
    if (lowest < 0) {
        return QPointF(0, 0);
    }
    return QPointF(0, lowest - kGround * scan.height());
}
