/*
 * Helpers that place an image in a frame, both centred: fit() keeps the aspect ratio inside the
 * frame, then multiplies by a scale; fill() keeps the aspect ratio while covering the frame. Both
 * return an empty rectangle for empty input. draw() paints with smooth filtering and restores the
 * painter's state. readResource loads from the resource folder into premultiplied ARGB32, or
 * returns a null image.
 */
#include "home/FittedPicture.h"

#include "scene/FrameSources.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

QRectF FittedPicture::fit(QSizeF size, const QRectF& frame, double scale) {
    if (size.isEmpty() || frame.isEmpty()) {
        return {};
    }
    // For example, 200 by 100 in a 100-square frame at scale 1.2 becomes 100 by 50, then 120 by
    // 60. A scale above 1 can exceed the frame.
    const QSizeF fitted = size.scaled(frame.size(), Qt::KeepAspectRatio) * scale;
    QRectF target(QPointF(), fitted);
    target.moveCenter(frame.center());
    return target;
}

QRectF FittedPicture::fill(QSizeF size, const QRectF& frame) {
    if (size.isEmpty() || frame.isEmpty()) {
        return {};
    }
    QRectF target(QPointF(), size.scaled(frame.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(frame.center());
    return target;
}

void FittedPicture::draw(QPainter& painter, const QRectF& target, const QImage& image) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(target, image);
    painter.restore();
}

QImage FittedPicture::readResource(const QString& relativePath) {
    QImageReader reader(QDir(FrameSources::resourceFolder()).filePath(relativePath));
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
