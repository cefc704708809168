#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The product pictures cut from the "ShopProducts" sheet (4 columns by 2 rows,
// in catalogue order). The list is built once per process from the
// application's resource folder (ResourceFolder), the one every other picture
// comes from; a missing or unreadable sheet gives an empty list.
class ShopArtwork {
public:
    // The process-wide picture list (at most eight), built on first use.
    static const QList<QImage>& pictures();
    // The picture of a catalogue item, if the item and its picture exist.
    static std::optional<QImage> image(const QString& itemId);

    // Building blocks, usable on any sheet: the list for a sheet file ...
    static QList<QImage> loadSheet(const QString& folder);
    // ... the eight cells of a sheet, each trimmed ...
    static QList<QImage> cutSheet(const QImage& sheet);
    // ... and the trim rectangle of one cell: the bounding box of its largest
    // region of pixels with alpha above 40, grown by 4 and clamped to the cell.
    static QRect trimRect(const QImage& cell);
    // Looks an item's picture up in a given list.
    static std::optional<QImage> image(const QString& itemId, const QList<QImage>& pictures);
};
