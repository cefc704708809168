/*
 * Cuts a sheet of eight product pictures into trimmed images and looks them up by catalogue item.
 * pictures() loads the sheet once into a function-local static, so a later
 * ResourceFolder::setPath() does not change it. loadSheet() reads the file, cutSheet() splits it
 * into a 4-by-2 grid, and trimRect() crops each cell to its largest opaque region. image() maps an
 * item id to its artIndex and bounds-checks it against the list.
 */
#include "model/ShopArtwork.h"

#include "model/ResourceFolder.h"
#include "model/ShopItem.h"

#include <QDir>

#include <vector>

namespace {
constexpr int opaqueAlpha = 40; // alpha must be above this to count as opaque
constexpr int margin = 4;
} // namespace

const QList<QImage>& ShopArtwork::pictures() {
    static const QList<QImage> list = loadSheet(ResourceFolder::path());
    return list;
}

std::optional<QImage> ShopArtwork::image(const QString& itemId) {
    return image(itemId, pictures());
}

std::optional<QImage> ShopArtwork::image(const QString& itemId, const QList<QImage>& pictures) {
    const ShopItem* item = ShopItem::item(itemId);
    // An unknown id, a negative index or one past the list's end (as with the empty list from a
    // missing sheet) all give nothing rather than an out-of-range read.
    if (!item || item->artIndex < 0 || item->artIndex >= pictures.size()) {
        return std::nullopt;
    }
    return pictures.at(item->artIndex);
}

QList<QImage> ShopArtwork::loadSheet(const QString& folder) {
    const QImage sheet(QDir(folder).filePath(QStringLiteral("ShopProducts.png")));
    if (sheet.isNull()) {
        return {};
    }
    return cutSheet(sheet);
}

QList<QImage> ShopArtwork::cutSheet(const QImage& sheet) {
    QList<QImage> list;
    if (sheet.isNull()) {
        return list;
    }
    const QImage rgba = sheet.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const double width = rgba.width();
    const double height = rgba.height();
    for (int c = 0; c < 8; ++c) {
        const int column = c % 4;
        const int row = c / 4;
        // Cells are computed in floating point and aligned outward. For example, on a 1000 by 401
        // sheet, cell 5 (column 1, row 1) spans x 250–500 and y 200.5–401, which aligns to pixels
        // 250..499 by 200..400 before clipping to the sheet.
        const QRectF cellRect(width * column * 0.25, height * row * 0.5, width * 0.25,
                              height * 0.5);
        const QRect pixels = cellRect.toAlignedRect() & rgba.rect();
        if (pixels.isEmpty()) {
            continue;
        }
        const QImage cell = rgba.copy(pixels);
        QImage picture = cell.copy(trimRect(cell));
        // trimRect gives an empty rect only for an empty cell, whose copy is null; the untrimmed
        // cell is kept then.
        if (picture.isNull()) {
            picture = cell;
        }
        picture.setDevicePixelRatio(1.0);
        list.append(picture);
    }
    return list;
}

QRect ShopArtwork::trimRect(const QImage& cellImage) {
    const QImage cell = cellImage.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = cell.width();
    const int h = cell.height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    // Reads the alpha byte, the fourth of each RGBA pixel, so an alpha of 41 or more counts as
    // opaque.
    auto opaque = [&](int x, int y) { return cell.constScanLine(y)[x * 4 + 3] > opaqueAlpha; };

    // One flag per pixel marks it as already part of some region, so each opaque pixel is filled
    // once and the scan stays linear in the cell's area.
    std::vector<bool> visited(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    // The queue is reused across regions and read by an advancing head index instead of popping.
    std::vector<QPoint> queue;
    qint64 bestCount = 0;
    QRect best;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (visited[index(x, y)] || !opaque(x, y)) {
                continue;
            }
            // Breadth-first flood fill of this region over its four neighbours.
            qint64 count = 0;
            int minX = x, maxX = x, minY = y, maxY = y;
            queue.clear();
            queue.push_back({x, y});
            visited[index(x, y)] = true;
            for (size_t head = 0; head < queue.size(); ++head) {
                const QPoint p = queue[head];
                ++count;
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
                const QPoint neighbours[] = {
                    {p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() - 1}, {p.x(), p.y() + 1}};
                for (const QPoint& n : neighbours) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) {
                        continue;
                    }
                    if (visited[index(n.x(), n.y())] || !opaque(n.x(), n.y())) {
                        continue;
                    }
                    visited[index(n.x(), n.y())] = true;
                    queue.push_back(n);
                }
            }
            // Only a strictly larger region wins, so ties keep the first found.
            if (count > bestCount) {
                bestCount = count;
                best = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
            }
        }
    }
    // A cell with no pixel whose alpha exceeds 40 is kept whole.
    if (bestCount == 0) {
        return cell.rect();
    }
    // For example, a 100 by 100 cell whose largest region spans x 2..60 and y 10..98 trims to x
    // 0..64 and y 6..99, with the margin of 4 clamped at the edges.
    const int left = std::max(best.left() - margin, 0);
    const int top = std::max(best.top() - margin, 0);
    const int right = std::min(best.right() + margin, w - 1);
    const int bottom = std::min(best.bottom() + margin, h - 1);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
