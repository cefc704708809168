#pragma once

// Reading back what an exporter wrote, shared by the exporters' tests.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>

namespace exported {

// Mean absolute difference per channel of two pictures of one size (255 when
// their sizes differ).
inline double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    if (x.size() != y.size()) {
        return 255;
    }
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i) {
            sum += std::abs(int(p[i]) - int(q[i]));
        }
    }
    return sum / (x.width() * x.height() * 4.0);
}

// A file's bytes, empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace exported
