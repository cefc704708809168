#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace media {

class EncodedFileWriter;

// Writes a lossless QuickTime movie that keeps alpha: every frame is a PNG
// picture of its own (intra-only), so a reader can decode any frame alone and
// the frame count is exact. The file is bit-exact: no encoder strings or
// creation times, so the same frames always give the same bytes.
//
// The movie appears at `path` only when finish() succeeds; until then an older
// file of that name stays as it was.
class MovWriter {
public:
    MovWriter();
    ~MovWriter();
    MovWriter(const MovWriter&) = delete;
    MovWriter& operator=(const MovWriter&) = delete;

    bool open(const QString& path, QSize size, int framesPerSecond, QString* error);
    // Any QImage format; premultiplied pictures are stored unpremultiplied.
    // The frame must have the size given to open().
    bool write(const QImage& frame, QString* error);
    bool finish(QString* error);

    int framesWritten() const { return m_frames; }

private:
    std::unique_ptr<EncodedFileWriter> m_writer;
    int m_frames = 0;
};

} // namespace media
