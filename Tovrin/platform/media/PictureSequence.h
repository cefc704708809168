#pragma once

#include "platform/stage/CompactImage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace media {

// Numbered PNG pictures in a folder: reading a sequence such as feed_000.png,
// feed_001.png, ... as compact images, and writing frames and single PNGs.
class PictureSequence {
public:
    // The PNG files folder/<nameFormat applied to i>.png for i = 0 ... count - 1,
    // in order; `nameFormat` holds one "%d" or "%0Nd" (e.g. "feed_%03d").
    // Only the headers are read now. Any missing or unreadable file is an
    // error naming it; nothing is returned then.
    static std::optional<std::vector<stage::CompactImagePtr>>
    open(const QString& folder, const QString& nameFormat, int count, QString* error);

    // nameFormat applied to index ("feed_%03d", 7 gives "feed_007"); an empty
    // text when the format does not hold exactly one integer field.
    static QString fileName(const QString& nameFormat, int index);

    // Writes folder/frame_NNNN.png (four digits) with the frame as it is,
    // transparency included; an existing file of that name is replaced.
    static bool writeFrame(const QString& folder, int index, const QImage& frame, QString* error);

    // Writes one PNG file atomically (an OutputFile): the file appears only
    // once complete. A failed write names the file and the system's reason.
    static bool writePng(const QString& path, const QImage& image, QString* error);

    // The PNG bytes of `image`, encoded in memory; nothing (and the reason in
    // `error`) for a null picture or a failed encoding.
    static std::optional<QByteArray> encodePng(const QImage& image, QString* error);
};

} // namespace media
