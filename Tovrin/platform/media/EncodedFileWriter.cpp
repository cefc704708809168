/*
 * Encodes one video stream and muxes it into a file whose bytes pass through an OutputFile. open()
 * builds everything in a fixed order: the encoder context, the muxer context, the stream, and then
 * the file with an AVIO context whose write and seek callbacks get this object as their opaque
 * pointer. encode() sends a frame, and drain() hands every ready packet to the muxer. complete()
 * flushes the encoder and writes the trailer, and only after that may commit() hand the file over.
 * Every failure goes through fail(), which aborts, so after any error isOpen() is false and the
 * writer must be opened again.
 */
#include "platform/media/EncodedFileWriter.h"

#include "platform/media/FfmpegError.h"
#include "platform/media/OutputFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <cstdio>

namespace media {

namespace {
// Size of the AVIO buffer: libavformat gathers output here and passes it to writeCallback when the
// buffer fills or is flushed.
constexpr int ioBufferSize = 64 * 1024;
}

EncodedFileWriter::EncodedFileWriter() = default;

// A writer destroyed before it finishes frees its contexts and releases the OutputFile without
// commit().
EncodedFileWriter::~EncodedFileWriter() {
    abort();
}

// Builds "path: what" and adds one reason in brackets. The file's own error comes first, when a
// callback recorded one; otherwise FFmpeg's text for a negative code is used. A code of 0 adds
// nothing. Returns false so callers can write return fail(...).
bool EncodedFileWriter::fail(QString* error, const QString& what, int code) {
    if (error) {
        QString text = QStringLiteral("%1: %2").arg(m_path, what);
        // FFmpeg only hears that the file could not take its bytes; the
        // file knows why (a full disk, a file too large).
        if (!m_fileFailure.isEmpty()) {
            text += QStringLiteral(" (%1)").arg(m_fileFailure);
        } else if (code < 0) {
            text += QStringLiteral(" (%1)").arg(ffmpegErrorText(code));
        }
        *error = text;
    }
    // Every failure closes the writer, so a half-written stream is never continued.
    abort();
    return false;
}

// Called by libavformat with buffered bytes; opaque is the writer set in open(). A full write
// reports every byte as taken. Anything else records the file's reason and returns EIO, which
// libavformat treats as a failed write.
int EncodedFileWriter::writeCallback(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<EncodedFileWriter*>(opaque);
    if (self->m_file->write(reinterpret_cast<const char*>(buffer), size)) {
        return size;
    }
    self->noteFileFailure();
    return AVERROR(EIO);
}

void EncodedFileWriter::noteFileFailure() {
    // Keeps only the first reason, and only when the device itself reports an error, so a later
    // failure cannot replace the cause.
    if (m_fileFailure.isEmpty() && m_file->device().error() != QFileDevice::NoError) {
        m_fileFailure = m_file->errorString();
    }
}

// AVSEEK_FORCE is only a hint and is masked off. AVSEEK_SIZE asks for the length without moving.
// Example: at position 100, SEEK_CUR with offset -20 seeks to 80 and returns 80.
int64_t EncodedFileWriter::seekCallback(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<EncodedFileWriter*>(opaque);
    QFileDevice& file = self->m_file->device();
    qint64 target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file.size();
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = file.pos() + offset;
        break;
    case SEEK_END:
        target = file.size() + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A negative target is refused before QFileDevice::seek sees it, and the failure is recorded
    // like a refused write.
    if (target < 0 || !file.seek(target)) {
        self->noteFileFailure();
        return AVERROR(EIO);
    }
    return target;
}

bool EncodedFileWriter::open(const Settings& settings, QString* error) {
    // Reopening first releases everything from an earlier run. m_path is set before any check so
    // every error message names the file.
    abort();
    limitFfmpegLogging();
    m_fileFailure.clear();
    m_path = settings.path;
    m_size = settings.size;
    m_pixelFormat = settings.pixelFormat;
    // Sizes are checked before anything is allocated.
    if (settings.size.width() <= 0 || settings.size.height() <= 0) {
        return fail(error, QStringLiteral("invalid frame size %1 x %2")
                               .arg(settings.size.width())
                               .arg(settings.size.height()));
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.encoder);
    if (!codec) {
        return fail(error, QStringLiteral("the encoder \"%1\" is not available")
                               .arg(QString::fromLatin1(settings.encoder)));
    }
    // No file name is given, so the muxer comes only from its short name and is never guessed from
    // an extension. rc goes to fail() so FFmpeg's reason is appended.
    int rc = avformat_alloc_output_context2(&m_format, nullptr, settings.muxer, nullptr);
    if (rc < 0 || !m_format) {
        return fail(error,
                    QStringLiteral("the \"%1\" muxer is not available")
                        .arg(QString::fromLatin1(settings.muxer)),
                    rc);
    }

    m_codec = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    if (!m_codec || !m_packet) {
        return fail(error, QStringLiteral("out of memory"));
    }
    m_codec->width = settings.size.width();
    m_codec->height = settings.size.height();
    m_codec->pix_fmt = static_cast<AVPixelFormat>(settings.pixelFormat);
    m_codec->time_base = AVRational{settings.timeBaseNum, settings.timeBaseDen};
    m_codec->thread_count = 1;
    if (settings.bitExact) {
        m_codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // Both the encoder and the muxer need the flag for the output to repeat byte for byte.
        m_format->flags |= AVFMT_FLAG_BITEXACT;
    }
    // Containers that keep codec headers out of band need the encoder to put them in extradata.
    // The flag only has effect when it is set before avcodec_open2.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) {
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // The callback sees the size, pixel format, time base and flags set above and may change any
    // of them, since the encoder has not opened yet.
    if (settings.configure) {
        settings.configure(m_codec);
    }
    rc = avcodec_open2(m_codec, codec, nullptr);
    if (rc < 0) {
        return fail(error,
                    QStringLiteral("the %1 encoder could not start")
                        .arg(QString::fromLatin1(settings.encoder)),
                    rc);
    }

    m_stream = avformat_new_stream(m_format, nullptr);
    if (!m_stream) {
        return fail(error, QStringLiteral("out of memory"));
    }
    // The muxer may replace the stream's time base in avformat_write_header, which is why drain()
    // rescales every packet. The frame rate is the inverse of the time base: a time base of 1/25
    // gives 25.
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = av_inv_q(m_codec->time_base);
    // Copied from the opened encoder so the stream carries any extradata the encoder produced.
    rc = avcodec_parameters_from_context(m_stream->codecpar, m_codec);
    if (rc < 0) {
        return fail(error, QStringLiteral("cannot set up the stream"), rc);
    }

    // The file is created only after the encoder and stream are ready, so settings that fail never
    // touch it.
    m_file = std::make_unique<OutputFile>(m_path);
    if (!m_file->open()) {
        return fail(error, QStringLiteral("cannot write: %1").arg(m_file->errorString()));
    }
    // Once avio_alloc_context succeeds it owns the buffer, and abort() frees it through
    // m_io->buffer. If that allocation fails, the buffer is freed here.
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, ioBufferSize, 1, this, nullptr, &writeCallback,
                                       &seekCallback)
                  : nullptr;
    if (!m_io) {
        av_free(buffer);
        return fail(error, QStringLiteral("out of memory"));
    }
    m_format->pb = m_io;
    // With AVFMT_FLAG_CUSTOM_IO, avformat_free_context leaves pb alone, so abort() frees the AVIO
    // context itself.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;

    // The header is the first output to pass through writeCallback.
    rc = avformat_write_header(m_format, nullptr);
    if (rc < 0) {
        return fail(error, QStringLiteral("cannot write the file header"), rc);
    }
    return true;
}

// Reports the first problem found. Example: a 640 x 480 picture given as frame 3 to a 320 x 240
// writer, with kind "GIF", gives "path: frame 3 is 640 x 480, the GIF is 320 x 240".
bool EncodedFileWriter::acceptsFrame(QSize frameSize, int index, const QString& kind,
                                     QString* error) const {
    QString text;
    if (!isOpen()) {
        text = QStringLiteral("%1: the %2 is not open").arg(m_path, kind);
    } else if (frameSize != m_size) {
        text = QStringLiteral("%1: frame %2 is %3 x %4, the %5 is %6 x %7")
                   .arg(m_path)
                   .arg(index)
                   .arg(frameSize.width())
                   .arg(frameSize.height())
                   .arg(kind)
                   .arg(m_size.width())
                   .arg(m_size.height());
    } else {
        return true;
    }
    if (error) {
        *error = text;
    }
    return false;
}

// Does not check isOpen(); the size and format are those of the last open(). A failed pixel-buffer
// allocation frees the frame, so both kinds of failure give null and the same message.
AVFrame* EncodedFileWriter::newFrame(bool withBuffer, QString* error) const {
    AVFrame* frame = av_frame_alloc();
    if (frame) {
        frame->format = m_pixelFormat;
        frame->width = m_size.width();
        frame->height = m_size.height();
        // Alignment 0 lets libavutil choose it, so linesize[0] may exceed the width.
        if (withBuffer && av_frame_get_buffer(frame, 0) < 0) {
            av_frame_free(&frame);
        }
    }
    if (!frame && error) {
        *error = QStringLiteral("%1: out of memory").arg(m_path);
    }
    return frame;
}

// Pulls packets until the encoder wants more input (EAGAIN) or has nothing left after a flush
// (EOF). Each packet is rescaled from the codec time base to the stream time base: pts 4 in 1/100
// becomes 40 in 1/1000.
bool EncodedFileWriter::drain(QString* error) {
    for (;;) {
        int rc = avcodec_receive_packet(m_codec, m_packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return true;
        }
        if (rc < 0) {
            return fail(error, QStringLiteral("encoding failed"), rc);
        }
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        rc = av_interleaved_write_frame(m_format, m_packet);
        av_packet_unref(m_packet);
        if (rc < 0) {
            return fail(error, QStringLiteral("writing failed"), rc);
        }
    }
}

// The frame stays the caller's to free. An encoder may hold frames back, so one call can write no
// packets or several.
bool EncodedFileWriter::encode(AVFrame* frame, QString* error) {
    if (!isOpen()) {
        // There is nothing to release here, so the error is set directly rather than through
        // fail().
        if (error) {
            *error = QStringLiteral("%1: the writer is not open").arg(m_path);
        }
        return false;
    }
    const int rc = avcodec_send_frame(m_codec, frame);
    if (rc < 0) {
        return fail(error, QStringLiteral("encoding failed"), rc);
    }
    return drain(error);
}

bool EncodedFileWriter::finish(QString* error,
                               const std::function<void(AVFormatContext*)>& beforeTrailer) {
    // commit() runs only when complete() succeeded.
    return complete(error, beforeTrailer) && commit(error);
}

bool EncodedFileWriter::complete(QString* error,
                                 const std::function<void(AVFormatContext*)>& beforeTrailer) {
    // m_complete makes a second complete() fail instead of flushing a finished encoder again.
    if (!isOpen() || m_complete) {
        if (error) {
            *error = QStringLiteral("%1: the writer is not open").arg(m_path);
        }
        return false;
    }
    // A null frame puts the encoder into draining mode, so drain() writes every held-back packet
    // and stops at EOF.
    int rc = avcodec_send_frame(m_codec, nullptr);
    if (rc < 0) {
        return fail(error, QStringLiteral("encoding failed"), rc);
    }
    if (!drain(error)) {
        return false;
    }
    // Runs after the last packet and before the trailer, the last moment at which muxer options
    // read at the end can still change.
    if (beforeTrailer) {
        beforeTrailer(m_format);
    }
    rc = av_write_trailer(m_format);
    if (rc < 0) {
        return fail(error, QStringLiteral("cannot finish the file"), rc);
    }
    // avio_flush returns nothing, so the pending bytes are pushed out here and any write error is
    // then read from m_io->error.
    avio_flush(m_io);
    if (m_io->error < 0) {
        return fail(error, QStringLiteral("writing failed"), m_io->error);
    }
    // Set only after every byte has reached the file.
    m_complete = true;
    return true;
}

bool EncodedFileWriter::commit(QString* error) {
    if (!isOpen() || !m_complete) {
        if (error) {
            *error = QStringLiteral("%1: the file is not complete").arg(m_path);
        }
        return false;
    }
    // On failure the message carries the file's own reason, and fail() then releases everything.
    if (!m_file->commit()) {
        return fail(error, QStringLiteral("cannot save: %1").arg(m_file->errorString()));
    }
    abort(); // releases the contexts; the file is already in place
    return true;
}

// Every step accepts an already-freed state, so abort() can run any number of times, including on
// a writer never opened. The stream belongs to the format context and is cleared with it. The AVIO
// buffer is freed on its own because avio_context_free leaves it. m_complete is reset so commit()
// cannot follow.
void EncodedFileWriter::abort() {
    m_complete = false;
    if (m_format) {
        avformat_free_context(m_format);
        m_format = nullptr;
        m_stream = nullptr;
    }
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    avcodec_free_context(&m_codec);
    av_packet_free(&m_packet);
    m_file.reset();
}

} // namespace media
