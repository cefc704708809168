#include "platform/media/MovWriter.h"

#include "platform/media/EncodedFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

namespace media {

MovWriter::MovWriter() : m_writer(std::make_unique<EncodedFileWriter>()) {}

MovWriter::~MovWriter() = default;

bool MovWriter::open(const QString& path, QSize size, int framesPerSecond, QString* error) {
    m_frames = 0;
    if (framesPerSecond <= 0) {
        if (error) {
            *error = QStringLiteral("%1: invalid frame rate %2").arg(path).arg(framesPerSecond);
        }
        return false;
    }
    EncodedFileWriter::Settings settings;
    settings.path = path;
    settings.muxer = "mov";
    settings.encoder = "png";
    settings.size = size;
    settings.pixelFormat = AV_PIX_FMT_RGBA;
    settings.timeBaseDen = framesPerSecond;
    settings.bitExact = true;
    settings.configure = [](AVCodecContext* codec) {
        // No row prediction: the fastest to decode, and drawn art with large
        // transparent areas compresses as well as with any predictor.
        av_opt_set(codec->priv_data, "pred", "none", 0);
    };
    return m_writer->open(settings, error);
}

bool MovWriter::write(const QImage& frame, QString* error) {
    if (!m_writer->acceptsFrame(frame.size(), m_frames, QStringLiteral("movie"), error)) {
        return false;
    }
    // PNG stores straight (unpremultiplied) alpha in R, G, B, A byte order.
    const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
    AVFrame* av = m_writer->newFrame(false, error);
    if (!av) {
        return false;
    }
    // The encoder only reads the picture, so it can point at the QImage's bits.
    av->data[0] = const_cast<uint8_t*>(rgba.constBits());
    av->linesize[0] = static_cast<int>(rgba.bytesPerLine());
    av->pts = m_frames;
    const bool ok = m_writer->encode(av, error);
    av_frame_free(&av);
    if (ok) {
        ++m_frames;
    }
    return ok;
}

bool MovWriter::finish(QString* error) {
    return m_writer->finish(error);
}

} // namespace media
