/*
 * Opens a picture file by checking that it exists and reading only its header size through
 * QImageReader. The pixels are decoded later, on demand, with a fresh reader each time. decode
 * refuses a file whose decoded size differs from the one recorded at open, and converts any other
 * format to premultiplied ARGB32.
 */
#include "platform/media/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace media {

std::shared_ptr<const PictureFile> PictureFile::open(const QString& path, QString* error,
                                                     int index) {
    const auto failed = [&](const QString& why) -> std::shared_ptr<const PictureFile> {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, why);
        }
        return nullptr;
    };
    if (!QFileInfo(path).isFile()) {
        return failed(QStringLiteral("no such picture file"));
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    // A header that gives no size, or a zero width or height, is refused here rather than at
    // decode.
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
        return failed(QStringLiteral("not a readable picture (%1)").arg(reader.errorString()));
    }
    return std::shared_ptr<const PictureFile>(new PictureFile(path, size, index));
}

std::optional<QImage> PictureFile::decode(QString* error) const {
    QImageReader reader(m_path);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) {
            *error = QStringLiteral("%1: the picture does not decode (%2)")
                         .arg(m_path, reader.errorString());
        }
        return std::nullopt;
    }
    // Compared with the size from open, which pixelSize has already reported to callers.
    if (image.size() != m_size) {
        if (error) {
            *error = QStringLiteral("%1: the picture changed size since it was opened").arg(m_path);
        }
        return std::nullopt;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

} // namespace media
