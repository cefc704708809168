/*
 * Blurs a premultiplied ARGB picture with separable box filters. Each pass averages every row and
 * then every column over a window of `radius` pixels on each side.
 */
#include "home/ImageBlur.h"

#include <algorithm>
#include <vector>

QImage ImageBlur::boxBlur(QImage image, int radius, int passes) {
    const int w = image.width();
    const int h = image.height();
    // One scratch buffer, sized to the longer side, serves both rows and columns.
    std::vector<quint32> line(std::max(w, h));
    const auto blurLine = [&](auto at, int length) {
        // The line is copied first, so every average reads values that are not yet blurred in this
        // pass.
        for (int i = 0; i < length; ++i) {
            line[i] = at(i);
        }
        for (int i = 0; i < length; ++i) {
            int sum[4] = {0, 0, 0, 0};
            int count = 0;
            // The window is clipped at the edges, so it holds fewer pixels there: with radius 2, i
            // = 0 averages pixels 0 to 2, a count of 3. Radius 0 leaves each pixel unchanged.
            for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k) {
                const quint32 px = line[k];
                // The four 8-bit channels are summed separately and divided with truncation.
                sum[0] += int(px & 0xff);
                sum[1] += int((px >> 8) & 0xff);
                sum[2] += int((px >> 16) & 0xff);
                sum[3] += int(px >> 24);
                ++count;
            }
            at(i) = quint32(sum[0] / count) | quint32(sum[1] / count) << 8 |
                    quint32(sum[2] / count) << 16 | quint32(sum[3] / count) << 24;
        }
    };
    // With zero passes the picture is returned unchanged.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            blurLine([row](int i) -> quint32& { return row[i]; }, w);
        }
        for (int x = 0; x < w; ++x) {
            blurLine(
                [&image, x](int i) -> quint32& {
                    return reinterpret_cast<quint32*>(image.scanLine(i))[x];
                },
                h);
        }
    }
    return image;
}
