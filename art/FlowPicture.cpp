/*
 * Stores two flow fields side by side as red and green bytes in texture units, and reads one
 * displacement back.
 */
#include "FlowPicture.h"

#include <algorithm>
#include <cmath>

int FlowPicture::toByte(double t) {
    // The scale is 255 * 640 / 128 = 1275 per texture unit. Example: 0.01 gives 128 + 12.75,
    // rounded to 141; values beyond about ±0.1 clamp.
    double b = 128.0 + t * 255.0 * 640.0 / 128.0;
    return std::clamp(int(std::lround(b)), 0, 255);
}

double FlowPicture::fromByte(int b) {
    // Example: byte 141 gives 13 / 1275, about 0.0102.
    return (b - 128) / 255.0 * 128.0 / 640.0;
}

QImage FlowPicture::encode(const media::FlowField& a2e, const media::FlowField& e2a) {
    const int m = a2e.width;
    const int h = a2e.height;
    QImage img(2 * m, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < m; ++x) {
            size_t i = size_t(y) * size_t(m) + size_t(x);
            // Negate the forward flow; texture y points up, so dy flips sign once more.
            double lx = -a2e.dx[i] / m;
            double ly = a2e.dy[i] / h;
            double rx = -e2a.dx[i] / m;
            double ry = e2a.dy[i] / h;
            row[x] = qRgba(toByte(lx), toByte(ly), 128, 255);
            row[m + x] = qRgba(toByte(rx), toByte(ry), 128, 255);
        }
    }
    return img;
}

QPointF FlowPicture::decode(const QImage& picture, int x, int y, bool rightHalf) {
    const int m = picture.width() / 2;
    QRgb c = picture.pixel(x + (rightHalf ? m : 0), y);
    return QPointF(fromByte(qRed(c)), fromByte(qGreen(c)));
}
