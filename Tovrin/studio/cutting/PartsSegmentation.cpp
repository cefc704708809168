/*
 * Labels the sheet's visible pixels into 4-connected regions with one flood fill in label(), which
 * both regions() and cut() call. cut() keeps the regions over kSmallest pixels and sorts them into
 * an upper and a lower band, each left to right. Only when there are exactly eight does it copy
 * each region's own pixels out of its box through the label map, so a neighbour reaching into the
 * box is left out.
 */
#include "studio/cutting/PartsSegmentation.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kVisible = 20; // alpha above this counts

struct Labelled {
    QImage pixels;           // the sheet as premultiplied ARGB
    std::vector<int> labels; // region index + 1 per pixel, 0 outside every region
    std::vector<PartsSegmentation::Region> regions;
};

// Breadth-first flood fill from every unvisited visible pixel in row-major order; the
// neighbours are taken left, right, up, down.
Labelled label(const QImage& sheet) {
    Labelled out;
    out.pixels = sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = out.pixels.width();
    const int h = out.pixels.height();
    // Pixel indices are ints: a sheet too large for them has no regions.
    if (w <= 0 || h <= 0 || qint64(w) * h > std::numeric_limits<int>::max()) {
        return out;
    }
    out.labels.assign(size_t(w) * size_t(h), 0);
    auto visible = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(out.pixels.constScanLine(y))[x]) > kVisible;
    };
    std::vector<int> queue;
    // Only a starting capacity; the queue grows as large as a region needs.
    queue.reserve(size_t(w) * 4);
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            const size_t start = size_t(y0) * size_t(w) + size_t(x0);
            if (out.labels[start] != 0 || !visible(x0, y0)) {
                continue;
            }
            // Ids start at 1, so 0 in labels means unvisited or invisible.
            const int id = int(out.regions.size()) + 1;
            PartsSegmentation::Region region;
            int left = x0, right = x0, top = y0, bottom = y0;
            queue.clear();
            queue.push_back(int(start));
            // Labelling on push rather than on visit keeps a pixel from entering the queue twice.
            out.labels[start] = id;
            // head walks the vector as a queue; nothing is removed, so the vector holds the whole
            // region at the end.
            for (size_t head = 0; head < queue.size(); ++head) {
                const int i = queue[head];
                const int x = i % w;
                const int y = i / w;
                ++region.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || nx[k] >= w || ny[k] < 0 || ny[k] >= h) {
                        continue;
                    }
                    const size_t n = size_t(ny[k]) * size_t(w) + size_t(nx[k]);
                    if (out.labels[n] == 0 && visible(nx[k], ny[k])) {
                        out.labels[n] = id;
                        queue.push_back(int(n));
                    }
                }
            }
            region.box = QRect(QPoint(left, top), QPoint(right, bottom));
            out.regions.push_back(region);
        }
    }
    return out;
}

} // namespace

std::vector<PartsSegmentation::Region> PartsSegmentation::regions(const QImage& sheet) {
    return label(sheet).regions;
}

PartsSegmentation::Result PartsSegmentation::cut(const QImage& sheet) {
    Result result;
    const Labelled l = label(sheet);
    const int w = l.pixels.width();
    const int h = l.pixels.height();
    std::vector<int> kept; // region indices
    for (size_t i = 0; i < l.regions.size(); ++i) {
        if (l.regions[i].pixels > kSmallest) {
            kept.push_back(int(i));
        }
    }
    // Stable, so regions with equal keys and equal left columns keep discovery order.
    std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
        const QRect& ra = l.regions[size_t(a)].box;
        const QRect& rb = l.regions[size_t(b)].box;
        // top + bottom is at most 2h − 2, so the key is 0 when a box's centre lies in the upper
        // half and 1 otherwise: with h = 1000, rows 100..300 give 400 / 1000 = 0 and rows 600..900
        // give 1500 / 1000 = 1.
        const int ha = (ra.top() + ra.bottom()) / h;
        const int hb = (rb.top() + rb.bottom()) / h;
        if (ha != hb) {
            return ha < hb;
        }
        return ra.left() < rb.left();
    });
    for (int k : kept) {
        result.kept.push_back(l.regions[size_t(k)]);
    }
    // kept is filled before this check, so it is reported even when parts stay empty.
    if (int(kept.size()) != kPartCount) {
        return result;
    }
    for (int k : kept) {
        const QRect box = l.regions[size_t(k)].box;
        QImage part(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (part.isNull()) {
            result.parts.clear(); // out of memory: no parts rather than seven
            return result;
        }
        part.fill(Qt::transparent);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(l.pixels.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(part.scanLine(y - box.top()));
            const int* labels = l.labels.data() + size_t(y) * size_t(w);
            for (int x = box.left(); x <= box.right(); ++x) {
                // Only this region's label is copied; other regions' pixels inside the box stay
                // transparent.
                if (labels[x] == k + 1) {
                    out[x - box.left()] = in[x];
                }
            }
        }
        result.parts.push_back(part);
    }
    return result;
}
