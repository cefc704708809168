/*
 * Turns a portrait sheet into per-cell portraits. cutSheet splits the picture into a five-by-two
 * grid with cellRect, and fromImage turns each cell into a PetArtwork holding a display image and
 * a raw RGBA copy. isOpaque reads alpha from that copy. portraits() loads the sheet from the
 * resource folder once per process and keeps the result.
 */
#include "home/PetArtwork.h"

#include "scene/FrameSources.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

PetArtworkPtr PetArtwork::fromImage(const QImage& source) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) {
        return nullptr;
    }
    const std::size_t w = std::size_t(source.width());
    const std::size_t h = std::size_t(source.height());
    // Checks that w * h * 4 fits in size_t without computing the product: dividing the maximum by
    // 4 and by h cannot overflow.
    if (w > std::numeric_limits<std::size_t>::max() / 4 / h) {
        return nullptr; // no pixel copy of that size can exist
    }
    // In RGBA8888 byte order alpha is the fourth byte of each pixel, which is what isOpaque reads
    // at offset 3.
    const QImage rgba = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull()) {
        return nullptr;
    }
    std::shared_ptr<PetArtwork> art(new PetArtwork);
    art->m_width = int(w);
    art->m_height = int(h);
    art->m_pixels.resize(w * h * 4);
    // Copied one row at a time because a QImage scan line may be padded beyond w * 4 bytes.
    for (std::size_t y = 0; y < h; ++y) {
        std::memcpy(art->m_pixels.data() + y * w * 4, rgba.constScanLine(int(y)), w * 4);
    }
    // The display image is a separate conversion, and a device pixel ratio of 1 makes one pixel
    // one point.
    art->m_image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    art->m_image.setDevicePixelRatio(1.0);
    return art;
}

bool PetArtwork::isOpaque(QPointF point, const QRectF& rect) const {
    const bool inside = point.x() >= rect.left() && point.x() < rect.right() &&
                        point.y() >= rect.top() && point.y() < rect.bottom();
    if (!inside || m_width <= 0 || m_height <= 0) {
        return false;
    }
    // The drawing space's y grows upward; rows are counted from the top.
    const double fx = std::floor(m_width * (point.x() - rect.left()) / rect.width());
    // The row is flipped because rect's y grows upward. With rect (0, 0, 100, 100), a height of 50
    // and point y = 90, fy = floor(50 * 0.1) = 5, a row near the top. The clamps below absorb
    // floating-point results at the edges.
    const double fy = std::floor(m_height * (1.0 - (point.y() - rect.top()) / rect.height()));
    const int x = int(std::clamp(fx, 0.0, double(m_width - 1)));
    const int y = int(std::clamp(fy, 0.0, double(m_height - 1)));
    return m_pixels[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4 + 3] > opaqueAlpha;
}

// The row height is fixed at half the sheet, matching rows == 2. For a 1000 × 400 sheet, cell 7 is
// column 2, row 1, giving (400, 200, 200, 200).
QRectF PetArtwork::cellRect(int cell, QSizeF sheet) {
    const int column = cell % columns;
    const int row = cell / columns;
    return QRectF(sheet.width() * column / columns, sheet.height() * row * 0.5,
                  sheet.width() / columns, sheet.height() * 0.5);
}

std::vector<PetArtworkPtr> PetArtwork::cutSheet(const QImage& sheet) {
    std::vector<PetArtworkPtr> list;
    if (sheet.isNull()) {
        return list;
    }
    for (int cell = 0; cell < columns * rows; ++cell) {
        // A cut of a fractional rectangle takes every pixel it touches.
        const QRect pixels = cellRect(cell, QSizeF(sheet.size())).toAlignedRect() & sheet.rect();
        if (pixels.isEmpty()) {
            continue;
        }
        // A cell whose copy cannot be made is skipped rather than stored as null.
        if (PetArtworkPtr art = fromImage(sheet.copy(pixels))) {
            list.push_back(std::move(art));
        }
    }
    return list;
}

std::vector<PetArtworkPtr> PetArtwork::loadPortraitSheet(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("PetPortraits-v2.png"));
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    // A failed read yields a null image, which cutSheet turns into an empty list.
    QImageReader reader(path, "png");
    return cutSheet(reader.read());
}

const std::vector<PetArtworkPtr>& PetArtwork::portraits() {
    // A function-local static is initialised once, on first call. If the sheet is missing, the
    // list stays empty for the rest of the process.
    static const std::vector<PetArtworkPtr> list =
        loadPortraitSheet(FrameSources::resourceFolder());
    return list;
}
