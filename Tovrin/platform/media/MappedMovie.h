#pragma once

#include "platform/media/MovieFrame.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct AVCodecParameters;

namespace media {

// A movie file mapped into memory with the table of its first video track's
// packets. The table comes from the container's sample tables alone; no frame
// is read or decoded until someone asks for it.
class MappedMovie {
public:
    static std::shared_ptr<MappedMovie> open(const QString& path, QString* error);
    ~MappedMovie();
    MappedMovie(const MappedMovie&) = delete;
    MappedMovie& operator=(const MappedMovie&) = delete;

    const QString& path() const { return m_path; }
    QSize pixelSize() const { return m_pixelSize; }
    const std::vector<MovieFrame>& frames() const { return m_frames; }
    // The first frame whose encoded packet is byte for byte that of frame
    // `index` (`index` itself when no earlier one is): such frames decode to
    // the same picture.
    int firstIdenticalFrame(int index) const;

    // Decodes one packet to Format_ARGB32_Premultiplied. Safe to call from
    // several threads at once: each thread keeps a decoder of its own.
    std::optional<QImage> decode(const MovieFrame& frame, QString* error) const;

private:
    MappedMovie() = default;
    bool load(const QString& path, QString* error);
    void findIdenticalFrames();

    QString m_path;
    QFile m_file;
    const uchar* m_data = nullptr;
    qint64 m_fileSize = 0;
    AVCodecParameters* m_codec = nullptr;
    QSize m_pixelSize;
    std::vector<MovieFrame> m_frames;
    std::vector<int> m_firstIdentical; // per frame
};

} // namespace media
