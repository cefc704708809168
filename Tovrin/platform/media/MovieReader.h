#pragma once

#include "platform/stage/CompactImage.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace media {

class MappedMovie;

// Opens a QuickTime movie and lists the frames of its first video track, in
// order, as compact images. Opening reads only the container's sample tables:
// the frame count and pixel size are exact without decoding anything. Each
// frame is the location of its encoded packet in the memory-mapped file and is
// decoded when drawn, to premultiplied ARGB. The movie's frames must decode
// alone (an intra-only codec such as PNG or QuickTime Animation).
//
// Copies share the mapping; the frames keep it alive on their own too.
class MovieReader {
public:
    // On failure returns nothing and sets `error` to a message naming the file
    // (missing, not a movie, no video track, frames outside the file).
    static std::optional<MovieReader> open(const QString& path, QString* error);

    int frameCount() const { return static_cast<int>(m_frames.size()); }
    QSize pixelSize() const;
    const QString& path() const;
    const std::vector<stage::CompactImagePtr>& frames() const { return m_frames; }
    // The first frame stored byte for byte as frame `index` (`index` itself
    // when no earlier one is): the two show the same picture.
    int firstIdenticalFrame(int index) const;

private:
    explicit MovieReader(std::shared_ptr<const MappedMovie> movie);

    std::shared_ptr<const MappedMovie> m_movie;
    std::vector<stage::CompactImagePtr> m_frames;
};

} // namespace media
