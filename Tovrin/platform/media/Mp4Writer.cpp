/*
 * Encodes QImage frames to H.264 in an MP4 file, with EncodedFileWriter handling the encoder, the
 * muxer and the output file. open() checks its arguments, sets up the encoder and then a swscale
 * context; write() converts each frame from BGRA to 4:2:0 YUV and passes it on with its index as
 * the timestamp. finish() is complete() followed by commit(). Calls must come in the order open,
 * write, then finish or complete and commit, since write() uses the scaler and size that open()
 * stores.
 */
#include "platform/media/Mp4Writer.h"

#include "platform/media/EncodedFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {
// Always returns false, so a failure can set the message and return in one statement.
bool setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
    return false;
}
} // namespace

Mp4Writer::Mp4Writer() : m_writer(std::make_unique<EncodedFileWriter>()) {}

Mp4Writer::~Mp4Writer() {
    sws_freeContext(m_scaler);
}

bool Mp4Writer::open(const QString& path, QSize size, int framesPerSecond, qint64 averageBitRate,
                     QString* error) {
    // Resets all state before any check, so a failed open leaves no old scaler or frame count
    // behind.
    m_frames = 0;
    m_size = size;
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    if (framesPerSecond <= 0) {
        return setError(error,
                        QStringLiteral("%1: invalid frame rate %2").arg(path).arg(framesPerSecond));
    }
    if (averageBitRate <= 0) {
        return setError(error,
                        QStringLiteral("%1: invalid bit rate %2").arg(path).arg(averageBitRate));
    }
    // 4:2:0 chroma has half the width and height, so odd sizes are refused; for example 641 x 480
    // fails.
    if (size.width() <= 0 || size.height() <= 0 || size.width() % 2 || size.height() % 2) {
        return setError(error, QStringLiteral("%1: H.264 needs an even, non-zero width and "
                                              "height, not %2 x %3")
                                   .arg(path)
                                   .arg(size.width())
                                   .arg(size.height()));
    }
    EncodedFileWriter::Settings settings;
    settings.path = path;
    settings.muxer = "mp4";
    settings.encoder = "libx264";
    settings.size = size;
    settings.pixelFormat = AV_PIX_FMT_YUV420P;
    settings.timeBaseDen = framesPerSecond;
    settings.bitExact = true;
    settings.configure = [=](AVCodecContext* codec) {
        codec->bit_rate = averageBitRate;
        codec->framerate = AVRational{framesPerSecond, 1};
        // These tags name BT.601 limited range, which matches the default conversion of the scaler
        // made below.
        codec->colorspace = AVCOL_SPC_SMPTE170M;
        codec->color_primaries = AVCOL_PRI_SMPTE170M;
        codec->color_trc = AVCOL_TRC_SMPTE170M;
        codec->color_range = AVCOL_RANGE_MPEG;
        // The veryfast preset trades compression for encoding speed; the bit rate set above is the
        // average the encoder aims for.
        av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    };
    if (!m_writer->open(settings, error)) {
        return false;
    }
    m_scaler =
        sws_getContext(size.width(), size.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler) {
        // The encoder is already open here, so it is abandoned before the error returns.
        m_writer->abort();
        return setError(error, QStringLiteral("%1: cannot set up the colour conversion").arg(path));
    }
    return true;
}

bool Mp4Writer::write(const QImage& frame, QString* error) {
    if (!m_writer->acceptsFrame(frame.size(), m_frames, QStringLiteral("movie"), error)) {
        return false;
    }
    // Stored as 0xAARRGGBB words, this is B, G, R, A in memory on a little-endian machine,
    // matching AV_PIX_FMT_BGRA; alpha is dropped, which leaves premultiplied colours as if over
    // black.
    const QImage bgra = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AVFrame* yuv = m_writer->newFrame(true, error);
    if (!yuv) {
        return false;
    }
    const uint8_t* source[4] = {bgra.constBits(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {static_cast<int>(bgra.bytesPerLine()), 0, 0, 0};
    // Converts every row from 0 to the height given to open().
    sws_scale(m_scaler, source, sourceStride, 0, m_size.height(), yuv->data, yuv->linesize);
    // With a time base of one frame, frame 60 at 30 frames per second is shown at 2 seconds.
    yuv->pts = m_frames;
    const bool ok = m_writer->encode(yuv, error);
    av_frame_free(&yuv);
    if (ok) {
        ++m_frames;
    }
    return ok;
}

bool Mp4Writer::finish(QString* error) {
    return complete(error) && commit(error);
}

bool Mp4Writer::commit(QString* error) {
    return m_writer->commit(error);
}

bool Mp4Writer::complete(QString* error) {
    // An open movie with no frames is abandoned instead of completed.
    if (m_writer->isOpen() && m_frames == 0) {
        m_writer->abort();
        return setError(
            error, QStringLiteral("%1: a movie needs at least one frame").arg(m_writer->path()));
    }
    return m_writer->complete(error);
}

} // namespace media
