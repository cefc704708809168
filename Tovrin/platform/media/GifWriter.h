#pragma once

#include "platform/media/PaletteQuantizer.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class EncodedFileWriter;

// Writes an animated GIF that loops for ever. Every frame gets its own
// 256-colour palette made from its pixels, applied with error-diffusion
// dithering, so smooth gradients stay smooth. Frames are treated as opaque
// (translucent pixels show as if over black): compose them over a background
// first. The file appears at `path` only when finish() succeeds.
class GifWriter {
public:
    GifWriter();
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool open(const QString& path, QSize size, QString* error);
    // `delaySeconds` is how long the frame shows; GIF stores it as the nearest
    // whole centisecond (1/24 s becomes 4), and at least 1.
    bool write(const QImage& frame, double delaySeconds, QString* error);

    // A frame reduced to its own palette, ready to be written. Reducing is
    // the costly half of write() and needs nothing of the writer, so frames
    // can be reduced on several threads at once and written in order:
    // writeQuantized(quantize(frame)) writes what write(frame) writes.
    struct QuantizedFrame {
        QSize size;                   // empty for a null picture
        std::vector<uint8_t> indices; // one palette index per pixel, row after row
        PaletteQuantizer::Palette palette{};
    };
    static QuantizedFrame quantize(const QImage& frame);
    bool writeQuantized(const QuantizedFrame& frame, double delaySeconds, QString* error);
    bool finish(QString* error);
    // finish() in two steps (EncodedFileWriter::complete and commit), for a
    // GIF that must appear together with another file.
    bool complete(QString* error);
    bool commit(QString* error);

    // The delay that write() stores for a duration, in centiseconds.
    static int centiseconds(double seconds);

private:
    // Whether the GIF is open and `delaySeconds` can be stored; else the error.
    bool acceptsDelay(double delaySeconds, QString* error) const;

    std::unique_ptr<EncodedFileWriter> m_writer;
    qint64 m_time = 0; // centiseconds from the start to the next frame
    int m_lastDelay = 0;
    int m_frames = 0;
};

} // namespace media
