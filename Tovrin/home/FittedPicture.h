#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Drawing rules the Home window's pictures share.
class FittedPicture {
public:
    FittedPicture() = delete;

    // The rectangle a picture of `size` takes when fitted inside `frame`
    // (aspect ratio kept, centred), then scaled by `scale` about its centre.
    static QRectF fit(QSizeF size, const QRectF& frame, double scale = 1.0);
    // The rectangle it takes when it fills `frame` (aspect ratio kept,
    // centred; the overflow lies outside the frame).
    static QRectF fill(QSizeF size, const QRectF& frame);
    // Draws `image` into `target` with high-quality filtering.
    static void draw(QPainter& painter, const QRectF& target, const QImage& image);
    // A picture of the application's resource folder, by relative path; a
    // null image when it is missing or unreadable.
    static QImage readResource(const QString& relativePath);
};
