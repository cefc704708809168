/*
 * Writes an animated GIF through an EncodedFileWriter set up with the gif muxer and encoder, PAL8
 * frames and a 1/100 time base, so timestamps count centiseconds. write() checks the frame,
 * reduces it with quantize() and passes it to writeQuantized(). writeQuantized() copies the
 * indices and palette into a PAL8 frame stamped with the running time m_time. The muxer learns a
 * frame's delay only from the next frame's timestamp, so the last delay is kept and handed over as
 * final_delay in complete().
 */
#include "platform/media/GifWriter.h"

#include "platform/media/EncodedFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace media {

GifWriter::GifWriter() : m_writer(std::make_unique<EncodedFileWriter>()) {}

GifWriter::~GifWriter() = default;

// Rounds to the nearest centisecond, halves away from zero, with 1 as the floor. Examples: 1/24 s
// is 4.17 centiseconds, so 4; 0.004 s rounds to 0, so 1.
int GifWriter::centiseconds(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * 100.0)));
}

bool GifWriter::open(const QString& path, QSize size, QString* error) {
    m_time = 0;
    m_lastDelay = 0;
    m_frames = 0;
    EncodedFileWriter::Settings settings;
    settings.path = path;
    settings.muxer = "gif";
    settings.encoder = "gif";
    settings.size = size;
    settings.pixelFormat = AV_PIX_FMT_PAL8;
    // With timeBaseNum left at 1, the time base is 1/100 s.
    settings.timeBaseDen = 100;
    settings.bitExact = true;
    return m_writer->open(settings, error);
}

bool GifWriter::write(const QImage& frame, double delaySeconds, QString* error) {
    // The frame is checked before the costly reduction.
    if (!acceptsDelay(delaySeconds, error) ||
        !m_writer->acceptsFrame(frame.size(), m_frames, QStringLiteral("GIF"), error)) {
        return false;
    }
    return writeQuantized(quantize(frame), delaySeconds, error);
}

GifWriter::QuantizedFrame GifWriter::quantize(const QImage& frame) {
    QuantizedFrame quantized;
    if (frame.isNull()) {
        return quantized;
    }
    // Each thread keeps its own work buffers from frame to frame.
    thread_local PaletteQuantizer quantizer;
    quantized.size = frame.size();
    quantized.indices.resize(std::size_t(frame.width()) * std::size_t(frame.height()));
    // Converts into the premultiplied ARGB32 form that the quantizer is given, copying only when
    // the format differs.
    const QImage picture = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    quantizer.quantize(picture, quantized.indices.data(), frame.width(), quantized.palette);
    return quantized;
}

bool GifWriter::acceptsDelay(double delaySeconds, QString* error) const {
    if (!m_writer->isOpen()) {
        if (error) {
            *error = QStringLiteral("%1: the GIF is not open").arg(m_writer->path());
        }
        return false;
    }
    // 655.35 s is 65535 centiseconds, the largest delay that GIF's 16-bit field holds. NaN,
    // infinity and negative delays are refused.
    if (!std::isfinite(delaySeconds) || delaySeconds < 0 || delaySeconds > 655.35) {
        if (error) {
            *error = QStringLiteral("%1: invalid frame delay %2 s")
                         .arg(m_writer->path())
                         .arg(delaySeconds);
        }
        return false;
    }
    return true;
}

// Checks again because a QuantizedFrame can arrive without going through write(). A null picture's
// empty size never matches the size the GIF was opened with.
bool GifWriter::writeQuantized(const QuantizedFrame& frame, double delaySeconds, QString* error) {
    if (!acceptsDelay(delaySeconds, error) ||
        !m_writer->acceptsFrame(frame.size, m_frames, QStringLiteral("GIF"), error)) {
        return false;
    }
    AVFrame* indexed = m_writer->newFrame(true, error);
    if (!indexed) {
        return false;
    }
    const int width = frame.size.width();
    // Copies row by row because the frame's linesize may be wider than the picture.
    for (int y = 0; y < frame.size.height(); ++y) {
        std::memcpy(indexed->data[0] + std::ptrdiff_t(y) * indexed->linesize[0],
                    frame.indices.data() + std::size_t(y) * std::size_t(width), std::size_t(width));
    }
    // In PAL8 the palette lives in the frame's second plane.
    std::memcpy(indexed->data[1], frame.palette.data(), sizeof(frame.palette));
    // Example: delays of 0.1 s and 0.25 s give pts 0, 10 and 35 to the first three frames.
    indexed->pts = m_time;
    const bool ok = m_writer->encode(indexed, error);
    av_frame_free(&indexed);
    if (!ok) {
        return false;
    }
    // The time and the frame count advance only after the encoder has taken the frame.
    m_lastDelay = centiseconds(delaySeconds);
    m_time += m_lastDelay;
    ++m_frames;
    return true;
}

bool GifWriter::finish(QString* error) {
    return complete(error) && commit(error);
}

bool GifWriter::commit(QString* error) {
    return m_writer->commit(error);
}

bool GifWriter::complete(QString* error) {
    if (!m_writer->isOpen()) {
        if (error) {
            *error = QStringLiteral("%1: the GIF is not open").arg(m_writer->path());
        }
        return false;
    }
    // An empty GIF is abandoned: the writer is aborted and no file appears.
    if (m_frames == 0) {
        m_writer->abort();
        if (error) {
            *error = QStringLiteral("%1: a GIF needs at least one frame").arg(m_writer->path());
        }
        return false;
    }
    // The muxer takes each delay from the next frame's time; the last one has
    // no next frame and is given here.
    const int lastDelay = m_lastDelay;
    return m_writer->complete(error, [lastDelay](AVFormatContext* format) {
        // final_delay is an option of the gif muxer's private context, so it is set on priv_data;
        // lastDelay is captured by value.
        av_opt_set_int(format->priv_data, "final_delay", lastDelay, 0);
    });
}

} // namespace media
