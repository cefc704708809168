#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

struct SwsContext;

namespace media {

class EncodedFileWriter;

// Writes an H.264 movie in an MPEG-4 file through libx264: frame i is shown at
// i / framesPerSecond seconds. Frames are converted to 4:2:0 YUV; translucent
// pixels show as if over black, so compose frames over a background first.
// Width and height must be even. Every failure returns at once with a message
// naming the file; the movie appears at `path` only when finish() succeeds.
class Mp4Writer {
public:
    Mp4Writer();
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    bool open(const QString& path, QSize size, int framesPerSecond, qint64 averageBitRate,
              QString* error);
    bool write(const QImage& frame, QString* error);
    bool finish(QString* error);
    // finish() in two steps (EncodedFileWriter::complete and commit), for a
    // movie that must appear together with another file.
    bool complete(QString* error);
    bool commit(QString* error);

private:
    std::unique_ptr<EncodedFileWriter> m_writer;
    SwsContext* m_scaler = nullptr;
    QSize m_size;
    int m_frames = 0;
};

} // namespace media
