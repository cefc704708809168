#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

namespace media::test {

// A small premultiplied picture that differs from frame to frame: a moving
// opaque disc, a half-transparent band and one exactly known translucent pixel.
inline QImage drawFrame(int index, QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((index * 47) % 360, 200, 230));
    painter.drawEllipse(QPointF(8 + index * 5 % (size.width() - 16), size.height() / 2.0), 7, 7);
    painter.setBrush(QColor(40, 120, 220, 128));
    painter.drawRect(0, size.height() - 10, size.width(), 6);
    painter.end();
    image.setPixel(1, 1, qPremultiply(qRgba(200, 100, 50, 128)));
    image.setPixel(2, 1, qPremultiply(qRgba(255, 255, 255, 1)));
    return image;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace media::test
