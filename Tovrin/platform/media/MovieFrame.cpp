/*
 * Forwards each query to the owning MappedMovie, which holds the pixel size, path and mapping the
 * packet is decoded from.
 */
#include "platform/media/MovieFrame.h"

#include "platform/media/MappedMovie.h"

namespace media {

QSize MovieFrame::pixelSize() const {
    return m_movie->pixelSize();
}

QString MovieFrame::sourceName() const {
    return m_movie->path();
}

std::optional<QImage> MovieFrame::decode(QString* error) const {
    return m_movie->decode(*this, error);
}

} // namespace media
