#include "platform/media/MovieReader.h"

#include "platform/media/MappedMovie.h"

namespace media {

MovieReader::MovieReader(std::shared_ptr<const MappedMovie> movie) : m_movie(std::move(movie)) {
    const std::vector<MovieFrame>& frames = m_movie->frames();
    m_frames.reserve(frames.size());
    for (const MovieFrame& frame : frames) {
        // Each pointer shares ownership of the whole movie, so a frame stays
        // valid for as long as anyone holds it.
        m_frames.emplace_back(m_movie, &frame);
    }
}

std::optional<MovieReader> MovieReader::open(const QString& path, QString* error) {
    std::shared_ptr<MappedMovie> movie = MappedMovie::open(path, error);
    if (!movie) {
        return std::nullopt;
    }
    return MovieReader(std::move(movie));
}

int MovieReader::firstIdenticalFrame(int index) const {
    return m_movie->firstIdenticalFrame(index);
}

QSize MovieReader::pixelSize() const {
    return m_movie->pixelSize();
}

const QString& MovieReader::path() const {
    return m_movie->path();
}

} // namespace media
