#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PetArtwork;
using PetArtworkPtr = std::shared_ptr<const PetArtwork>;

// One breed portrait cut from the portrait sheet "PetPortraits-v2" (five
// columns by two rows, one cell per breed `atlasIndex`). It keeps the picture
// for display and a copy of its pixels, so a hit test asks whether a point
// falls on the painted pet or on its transparent surroundings without drawing.
class PetArtwork {
public:
    // The portrait, one point per pixel.
    const QImage& image() const { return m_image; }
    // Premultiplied RGBA, 4 bytes per pixel, rows from the top, width * 4 bytes a row.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // A portrait of a picture, or null when its pixel copy cannot be made
    // (an empty picture).
    static PetArtworkPtr fromImage(const QImage& image);

    // Whether `point` falls on a pixel with alpha above 30 when the portrait is
    // drawn in `rect`; both in one space whose y grows upward. The rectangle's
    // right and top edges are outside it.
    bool isOpaque(QPointF point, const QRectF& rect) const;

    // The process-wide portraits in cell order, cut from the application's
    // resource folder on first use and kept.
    static const std::vector<PetArtworkPtr>& portraits();
    // The portraits of the sheet in `folder`; empty when the sheet is missing
    // or unreadable. A cell that cannot be cut is left out.
    static std::vector<PetArtworkPtr> loadPortraitSheet(const QString& folder);
    // The cells of a sheet picture.
    static std::vector<PetArtworkPtr> cutSheet(const QImage& sheet);
    // Cell i (0 ... 9) of a sheet of `sheetSize` pixels, in real numbers from
    // the top-left corner.
    static QRectF cellRect(int cell, QSizeF sheetSize);

    static constexpr int columns = 5;
    static constexpr int rows = 2;
    static constexpr int opaqueAlpha = 30; // alpha must be above this to count

private:
    PetArtwork() = default;

    QImage m_image;
    std::vector<std::uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
