#pragma once

#include "platform/stage/CompactImage.h"

#include <QtGlobal>

namespace media {

class MappedMovie;

// One frame of a memory-mapped movie: where its encoded packet lies in the
// file. Decoding reads the packet from the mapping, so a frame holds no pixels
// and costs only these few bytes.
class MovieFrame final : public stage::CompactImage {
public:
    MovieFrame(const MappedMovie* movie, qint64 offset, quint32 size, int index)
        : m_movie(movie), m_offset(offset), m_size(size), m_index(index) {}

    QSize pixelSize() const override;
    QString sourceName() const override;
    int index() const override { return m_index; }
    std::optional<QImage> decode(QString* error = nullptr) const override;

    qint64 packetOffset() const { return m_offset; }
    quint32 packetSize() const { return m_size; }

private:
    const MappedMovie* m_movie;
    qint64 m_offset;
    quint32 m_size;
    int m_index;
};

} // namespace media
