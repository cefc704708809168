#pragma once

#include <QImage>
#include <QRect>

// Read access to the alpha of a rectangle of a picture, whatever its pixel format: the
// rectangle is read in place when the picture is 32-bit ARGB (premultiplied or not, alpha
// is the same byte), and converted once otherwise. Rows count from the top.
class AlphaScan {
public:
    // `area` is clipped to the picture; a null area means the whole picture.
    AlphaScan(const QImage& image, const QRect& area = QRect());

    int width() const { return rect_.width(); }
    int height() const { return rect_.height(); }
    // The rectangle read, in the picture's coordinates.
    QRect rect() const { return rect_; }
    // Alpha of the pixel (x, y) of the area, 0..255.
    int alpha(int x, int y) const { return qAlpha(row(y)[x]); }
    // The area's row y as premultiplied-or-straight ARGB words (see format()).
    const QRgb* row(int y) const;
    // Format_ARGB32_Premultiplied or Format_ARGB32.
    QImage::Format format() const { return source_.format(); }

private:
    QImage source_;
    QRect rect_;
    QPoint origin_; // the area's top left in source_
};
