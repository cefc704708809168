#pragma once

#include "platform/stage/CompactImage.h"

#include <memory>

namespace media {

// A picture file (PNG, JPEG, ...) held as its path: the size comes from the
// file's header when it is opened, the pixels are decoded each time it is
// drawn (the stage's cache keeps recent ones).
class PictureFile final : public stage::CompactImage {
public:
    // Reads the header only. On failure returns nothing and sets `error` to a
    // message naming the file. `index` is the picture's place in a sequence.
    static std::shared_ptr<const PictureFile> open(const QString& path, QString* error,
                                                   int index = 0);

    QSize pixelSize() const override { return m_size; }
    QString sourceName() const override { return m_path; }
    int index() const override { return m_index; }
    // The first image of the file, as Format_ARGB32_Premultiplied.
    std::optional<QImage> decode(QString* error = nullptr) const override;

private:
    PictureFile(QString path, QSize size, int index)
        : m_path(std::move(path)), m_size(size), m_index(index) {}

    QString m_path;
    QSize m_size;
    int m_index;
};

} // namespace media
