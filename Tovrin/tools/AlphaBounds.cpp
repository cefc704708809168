/*
 * Finds the visible pixels' bounds top-down, then moves the vertical origin to the bottom; the
 * texture overload reads the texture's image and gives an empty rectangle for a null pointer.
 */
#include "tools/AlphaBounds.h"

QRect alphaBounds(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = rgba.width();
    const int h = rgba.height();
    int left = w;
    int right = 0;
    int top = h;
    int bottom = 0;
    bool any = false;
    for (int y = 0; y < h; ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (row[4 * x + 3] >= 13) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (!any) {
        return QRect();
    }
    // Rows 10..39 of a 100-row picture give y = 100 − 1 − 39 = 60 and a height of 30.
    return QRect(left, h - 1 - bottom, right - left + 1, bottom - top + 1);
}

QRect alphaBounds(const stage::TexturePtr& texture) {
    return texture ? alphaBounds(texture->image()) : QRect();
}
