/*
 * Lays frames out in a fixed grid under a title. Each frame is scaled by one shared factor and
 * drawn over a checkerboard with a label beneath it. sampleFrames picks which frame numbers to
 * show.
 */
#include "ContactSheet.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

std::vector<int> ContactSheet::sampleFrames(int n) {
    std::vector<int> out;
    if (n <= 0) {
        return out;
    }
    // At most 16 samples. A clip of 16 frames or fewer shows every frame, since the step is then
    // exactly 1.
    int count = std::min(16, n);
    for (int i = 0; i < count; ++i) {
        // Rounded even spacing: n 40 gives 16 samples with step 39 / 15 = 2.6, so i 1 gives 3 and
        // i 15 gives 39.
        int f = count == 1 ? 0 : int(double(i) * (n - 1) / (count - 1) + 0.5);
        if (out.empty() || out.back() != f) {
            out.push_back(f);
        }
    }
    return out;
}

QImage ContactSheet::make(const QString& title, const std::vector<std::pair<int, QImage>>& frames,
                          int columns, int cellWidth, const std::vector<QString>& labels) {
    // Starting at 1 keeps the scale finite when frames is empty or holds null pictures.
    int maxH = 1;
    int maxW = 1;
    for (const auto& f : frames) {
        maxH = std::max(maxH, f.second.height());
        maxW = std::max(maxW, f.second.width());
    }
    // One scale for all cells, set by the widest frame. Example: frames 600 x 400 at cellWidth 300
    // give s 0.5 and cellH 200 + 22 = 222.
    const double s = double(cellWidth) / maxW;
    const int cellH = int(maxH * s) + 22;
    const int rows = int((frames.size() + columns - 1) / columns);
    // The layout uses 8-pixel gaps around cells and a 34-pixel title band at the top.
    QImage sheet(columns * (cellWidth + 8) + 8, 34 + rows * (cellH + 8),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(250, 248, 244));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(60, 60, 70));
    p.drawText(QRect(8, 4, sheet.width() - 16, 26), Qt::AlignVCenter | Qt::AlignLeft, title);
    for (size_t i = 0; i < frames.size(); ++i) {
        int col = int(i % columns);
        int row = int(i / columns);
        QRect cell(8 + col * (cellWidth + 8), 34 + row * (cellH + 8), cellWidth, cellH);
        const QImage& img = frames[i].second;
        QRect pic(cell.x(), cell.y(), int(img.width() * s), int(img.height() * s));
        // Checkerboard behind the picture shows its transparency.
        for (int y = pic.top(); y < pic.bottom(); y += 10) {
            for (int x = pic.left(); x < pic.right(); x += 10) {
                bool dark = ((x - pic.left()) / 10 + (y - pic.top()) / 10) % 2;
                p.fillRect(QRect(x, y, std::min(10, pic.right() - x + 1),
                                 std::min(10, pic.bottom() - y + 1)),
                           dark ? QColor(222, 226, 232) : QColor(238, 241, 245));
            }
        }
        p.drawImage(pic, img);
        p.setPen(QColor(180, 180, 190));
        p.setBrush(Qt::NoBrush);
        p.drawRect(pic.adjusted(0, 0, -1, -1));
        p.setPen(QColor(60, 60, 70));
        p.drawText(QRect(cell.x(), pic.bottom() + 2, cellWidth, 20),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   i < labels.size() ? labels[i] : QString("frame %1").arg(frames[i].first));
    }
    p.end();
    return sheet;
}
