#include "platform/media/GifWriter.h"

#include "platform/media/EncodedFileWriter.h"
#include "platform/media/PaletteQuantizer.h"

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

GifWriter::GifWriter()
    : m_writer(std::make_unique<EncodedFileWriter>()),
      m_quantizer(std::make_unique<PaletteQuantizer>()) {}

GifWriter::~GifWriter() = default;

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
    settings.timeBaseDen = 100;
    settings.bitExact = true;
    return m_writer->open(settings, error);
}

bool GifWriter::write(const QImage& frame, double delaySeconds, QString* error) {
    const QString& path = m_writer->path();
    if (!m_writer->isOpen()) {
        if (error) {
            *error = QStringLiteral("%1: the GIF is not open").arg(path);
        }
        return false;
    }
    if (!std::isfinite(delaySeconds) || delaySeconds < 0 || delaySeconds > 655.35) {
        if (error) {
            *error = QStringLiteral("%1: invalid frame delay %2 s").arg(path).arg(delaySeconds);
        }
        return false;
    }
    if (!m_writer->acceptsFrame(frame.size(), m_frames, QStringLiteral("GIF"), error)) {
        return false;
    }
    AVFrame* indexed = m_writer->newFrame(true, error);
    if (!indexed) {
        return false;
    }
    PaletteQuantizer::Palette palette;
    const QImage picture = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_quantizer->quantize(picture, indexed->data[0], indexed->linesize[0], palette);
    std::memcpy(indexed->data[1], palette.data(), sizeof(palette));
    indexed->pts = m_time;
    const bool ok = m_writer->encode(indexed, error);
    av_frame_free(&indexed);
    if (!ok) {
        return false;
    }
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
        av_opt_set_int(format->priv_data, "final_delay", lastDelay, 0);
    });
}

} // namespace media
