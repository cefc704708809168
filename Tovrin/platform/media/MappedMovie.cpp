/*
 * Reads QuickTime / MPEG-4 movies whose frames all decode on their own. load() maps the whole file
 * and lets libavformat parse the container from the mapping through MemoryReader. For each index
 * entry of the first video track it keeps a MovieFrame with the packet's offset, size and number,
 * plus a copy of the codec parameters; the format context is freed before load() returns. decode()
 * later turns one frame's bytes into a premultiplied ARGB32 image without the container, trying
 * PngFrameDecoder first for PNG and otherwise the calling thread's cached decoder.
 * findIdenticalFrames() points each frame at the earliest frame with the same bytes.
 */
#include "platform/media/MappedMovie.h"

#include "platform/media/FfmpegError.h"
#include "platform/media/PictureBufferPool.h"
#include "platform/media/PngFrameDecoder.h"
#include "platform/media/RgbaPremultiplier.h"

#include <QByteArray>
#include <QRgb>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace media {

namespace {

// Lets libavformat read the container from the mapping instead of the file, so
// the header is parsed from the same bytes that the frames are decoded from.
struct MemoryReader {
    const uchar* data;
    qint64 size;
    qint64 pos = 0;

    // Copies up to wanted bytes from pos. Example: with size 100, pos 90 and wanted 32, it copies
    // 10 bytes and moves pos to 100; the next call returns AVERROR_EOF.
    static int read(void* opaque, uint8_t* buffer, int wanted) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const qint64 left = self->size - self->pos;
        if (left <= 0) {
            return AVERROR_EOF;
        }
        const int count = static_cast<int>(std::min<qint64>(left, wanted));
        std::memcpy(buffer, self->data + self->pos, static_cast<size_t>(count));
        self->pos += count;
        return count;
    }

    // Like the writer's seek, except that a target past the end is refused; the end itself (target
    // == size) is allowed.
    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        qint64 target = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return self->size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = self->pos + offset;
            break;
        case SEEK_END:
            target = self->size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (target < 0 || target > self->size) {
            return AVERROR(EINVAL);
        }
        self->pos = target;
        return target;
    }
};

// Frees the format context and the AVIO context on every return from load(), success included.
struct FormatCloser {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    // avformat_close_input accepts a null context. The AVIO buffer is freed through io->buffer
    // because avio_context_free leaves it.
    ~FormatCloser() {
        avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

// Returns false so callers can write return setError(...).
bool setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
    return false;
}

// The QImage format that holds a decoded picture's bytes as they are, when
// there is one; Qt then converts to premultiplied ARGB in a single pass.
QImage::Format directFormat(int pixelFormat) {
    switch (pixelFormat) {
    case AV_PIX_FMT_RGBA:
        return QImage::Format_RGBA8888;
    case AV_PIX_FMT_RGB24:
        return QImage::Format_RGB888;
    case AV_PIX_FMT_BGRA:
        return QImage::Format_ARGB32; // B, G, R, A bytes on little-endian machines
    case AV_PIX_FMT_GRAY8:
        return QImage::Format_Grayscale8;
    default:
        // Formats without a direct match take the libswscale path in decode().
        return QImage::Format_Invalid;
    }
}

} // namespace

// A movie that fails to load is freed at once, and null is returned.
std::shared_ptr<MappedMovie> MappedMovie::open(const QString& path, QString* error) {
    std::shared_ptr<MappedMovie> movie(new MappedMovie);
    if (!movie->load(path, error)) {
        return nullptr;
    }
    return movie;
}

MappedMovie::~MappedMovie() {
    // The mapping needs no call here, because QFile removes its mappings when it closes.
    avcodec_parameters_free(&m_codec);
}

bool MappedMovie::load(const QString& path, QString* error) {
    limitFfmpegLogging();
    m_path = path;
    m_file.setFileName(path);
    // The file stays open for the movie's lifetime, since the mapping lasts only as long as the
    // open file.
    if (!m_file.open(QIODevice::ReadOnly)) {
        return setError(
            error, QStringLiteral("%1: cannot open the movie: %2").arg(path, m_file.errorString()));
    }
    m_fileSize = m_file.size();
    // An empty file is refused before any mapping is tried.
    if (m_fileSize <= 0) {
        return setError(error, QStringLiteral("%1: not a movie (the file is empty)").arg(path));
    }
    m_data = m_file.map(0, m_fileSize);
    if (!m_data) {
        return setError(
            error, QStringLiteral("%1: cannot map the movie: %2").arg(path, m_file.errorString()));
    }

    // closer is declared after reader, so it is destroyed first and no callback can reach reader
    // once reader is gone.
    MemoryReader reader{m_data, m_fileSize};
    FormatCloser closer;
    constexpr int ioBufferSize = 32 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    closer.io = buffer ? avio_alloc_context(buffer, ioBufferSize, 0, &reader, &MemoryReader::read,
                                            nullptr, &MemoryReader::seek)
                       : nullptr;
    // Once avio_alloc_context succeeds, the buffer belongs to the AVIO context, so the buffer is
    // freed here only when that allocation failed.
    closer.format = closer.io ? avformat_alloc_context() : nullptr;
    if (!closer.format) {
        if (!closer.io) {
            av_free(buffer);
        }
        return setError(error, QStringLiteral("%1: out of memory").arg(path));
    }
    closer.format->pb = closer.io;
    closer.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only QuickTime / MPEG-4 files are movies here: no probing of other formats.
    const AVInputFormat* mov = av_find_input_format("mov");
    // On failure avformat_open_input frees the format context but leaves the custom AVIO context,
    // so closer still frees that.
    int rc = avformat_open_input(&closer.format, nullptr, mov, nullptr);
    if (rc < 0) {
        return setError(error,
                        QStringLiteral("%1: not a movie (%2)").arg(path, ffmpegErrorText(rc)));
    }

    // The movie is the first video stream that is not cover art.
    AVStream* video = nullptr;
    for (unsigned i = 0; i < closer.format->nb_streams; ++i) {
        AVStream* stream = closer.format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            video = stream;
            break;
        }
    }
    if (!video) {
        return setError(error, QStringLiteral("%1: the movie has no video track").arg(path));
    }
    const AVCodecParameters* params = video->codecpar;
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(params->codec_id);
    // The descriptor is needed for its properties below, and a decoder must exist for decode() to
    // work later.
    if (!avcodec_find_decoder(params->codec_id) || !descriptor) {
        return setError(error,
                        QStringLiteral("%1: the video track's codec cannot be decoded").arg(path));
    }
    if (params->width <= 0 || params->height <= 0) {
        return setError(error, QStringLiteral("%1: the video track has no picture size").arg(path));
    }
    m_pixelSize = QSize(params->width, params->height);

    // The demuxer builds this index from the container when the input opens.
    const int entries = avformat_index_get_entries_count(video);
    const bool intraOnly = (descriptor->props & AV_CODEC_PROP_INTRA_ONLY) != 0;
    m_frames.reserve(static_cast<size_t>(std::max(entries, 0)));
    // Entries flagged for discarding are skipped, so frame numbers count only kept entries: with
    // entry 0 discarded, entry 1 becomes frame 0.
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(video, i);
        if (entry->flags & AVINDEX_DISCARD_FRAME) {
            continue;
        }
        const int number = static_cast<int>(m_frames.size());
        // Unless the codec is intra-only, every frame must be a keyframe, and one dependent frame
        // refuses the whole movie.
        if (!intraOnly && !(entry->flags & AVINDEX_KEYFRAME)) {
            return setError(error,
                            QStringLiteral("%1: frame %2 depends on other frames; only movies "
                                           "whose frames decode alone can be read")
                                .arg(path)
                                .arg(number));
        }
        // Written as pos > fileSize - size so the test cannot overflow. Example: in a 1000-byte
        // file, pos 900 with size 200 gives 900 > 800, so the frame is refused.
        if (entry->pos < 0 || entry->size <= 0 || entry->pos > m_fileSize - entry->size) {
            return setError(error, QStringLiteral("%1: frame %2 lies outside the file (truncated)")
                                       .arg(path)
                                       .arg(number));
        }
        // entry->size is known to be positive here, so it fits a quint32.
        m_frames.emplace_back(this, entry->pos, static_cast<quint32>(entry->size), number);
    }

    // Needs the frame list and the mapping, both complete at this point.
    findIdenticalFrames();

    // The parameters are copied because the format context, and with it the stream's codecpar, is
    // freed when load() returns.
    m_codec = avcodec_parameters_alloc();
    if (!m_codec || avcodec_parameters_copy(m_codec, params) < 0) {
        return setError(error, QStringLiteral("%1: out of memory").arg(path));
    }
    return true;
}

namespace {

// The decoder of one thread, kept for the next frame. Every frame of our
// movies decodes on its own, so one opened decoder serves every frame of
// every movie with the same parameters; opening one per frame would also
// allocate (and clear) fresh picture buffers for each.
struct ThreadDecoder {
    // One context is reused across calls. packet and picture are allocated once per thread and may
    // be null, which open() checks.
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    // Set when a picture had to be forced out by draining; the decoder then needs a flush before
    // it takes another packet.
    bool drained = false;
    int lastError = 0;
    // What the open decoder was made for.
    int codecId = -1;
    int width = 0;
    int height = 0;
    int format = -1;
    int bitsPerSample = 0;
    QByteArray extradata;

    // One decoder per thread, so decode() needs no locking when it is called from several threads.
    static ThreadDecoder& forThisThread() {
        thread_local ThreadDecoder decoder;
        return decoder;
    }
    ~ThreadDecoder() {
        close();
        av_packet_free(&packet);
        av_frame_free(&picture);
    }

    // Compares every parameter recorded at the last open. The extradata is compared by bytes,
    // wrapped with fromRawData so no copy is made.
    bool matches(const AVCodecParameters* p) const {
        return context && codecId == p->codec_id && width == p->width && height == p->height &&
               format == p->format && bitsPerSample == p->bits_per_coded_sample &&
               extradata == QByteArray::fromRawData(reinterpret_cast<const char*>(p->extradata),
                                                    p->extradata_size);
    }

    bool open(const AVCodecParameters* p) {
        if (!packet || !picture) {
            lastError = AVERROR(ENOMEM);
            return false;
        }
        // A matching decoder is reused as it is; any other closes and a new one is opened.
        if (matches(p)) {
            return true;
        }
        close();
        const AVCodec* codec = avcodec_find_decoder(p->codec_id);
        context = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!context) {
            lastError = AVERROR(ENOMEM);
            return false;
        }
        int rc = avcodec_parameters_to_context(context, p);
        context->thread_count = 1;
        if (rc >= 0) {
            rc = avcodec_open2(context, codec, nullptr);
        }
        // A failed open keeps its code in lastError for decode()'s message and leaves no context,
        // so matches() fails on the next call.
        if (rc < 0) {
            lastError = rc;
            close();
            return false;
        }
        codecId = p->codec_id;
        width = p->width;
        height = p->height;
        format = p->format;
        bitsPerSample = p->bits_per_coded_sample;
        extradata = QByteArray(reinterpret_cast<const char*>(p->extradata), p->extradata_size);
        return true;
    }

    // Back to taking a new packet: the last picture released, a drain undone.
    void rewind() {
        av_packet_unref(packet);
        av_frame_unref(picture);
        // A drained decoder returns only EOF until it is flushed, so the flush is made just in
        // that case.
        if (drained && context) {
            avcodec_flush_buffers(context);
        }
        drained = false;
    }

    void close() {
        // With the context gone and codecId back at -1, the next open() builds a new decoder.
        avcodec_free_context(&context);
        codecId = -1;
        drained = false;
    }
};

} // namespace

// Animators hold poses and repeat cycles, so a movie often stores one
// picture several times. Only packets of equal size can be equal, so few
// are compared at all.
void MappedMovie::findIdenticalFrames() {
    // Example: frames with packet sizes 500, 700 and 500, where the third has the first's bytes,
    // give {0, 1, 0}. For each packet size, bySize lists only the frames whose bytes differ from
    // every earlier frame of that size.
    m_firstIdentical.resize(m_frames.size());
    std::unordered_map<quint32, std::vector<int>> bySize;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const MovieFrame& frame = m_frames[i];
        const uchar* packet = m_data + frame.packetOffset();
        std::vector<int>& sameSize = bySize[frame.packetSize()];
        const auto same = std::find_if(sameSize.begin(), sameSize.end(), [&](int earlier) {
            return std::memcmp(m_data + m_frames[size_t(earlier)].packetOffset(), packet,
                               frame.packetSize()) == 0;
        });
        if (same != sameSize.end()) {
            m_firstIdentical[i] = *same;
        } else {
            m_firstIdentical[i] = static_cast<int>(i);
            sameSize.push_back(static_cast<int>(i));
        }
    }
}

// An index outside the movie is returned unchanged.
int MappedMovie::firstIdenticalFrame(int index) const {
    return index >= 0 && size_t(index) < m_firstIdentical.size() ? m_firstIdentical[size_t(index)]
                                                                 : index;
}

std::optional<QImage> MappedMovie::decode(const MovieFrame& frame, QString* error) const {
    // Messages read "path: frame N what", with FFmpeg's reason in brackets for a negative code.
    const auto failed = [&](const QString& what, int code = 0) -> std::optional<QImage> {
        QString text = QStringLiteral("%1: frame %2 %3").arg(m_path).arg(frame.index()).arg(what);
        if (code < 0) {
            text += QStringLiteral(" (%1)").arg(ffmpegErrorText(code));
        }
        setError(error, text);
        return std::nullopt;
    };

    // PNG frames first try PngFrameDecoder; when it gives no rows, the frame falls through to the
    // FFmpeg decoder.
    if (m_codec->codec_id == AV_CODEC_ID_PNG) {
        qsizetype stride = 0;
        if (const uchar* rows = PngFrameDecoder::inflateRows(
                m_data + frame.packetOffset(), frame.packetSize(), m_pixelSize, &stride)) {
            // The image comes from PictureBufferPool, and a null image means none could be had.
            QImage result = PictureBufferPool::shared().take(m_pixelSize);
            if (result.isNull()) {
                return failed(QStringLiteral("cannot be converted: out of memory"));
            }
            RgbaPremultiplier::premultiply(rows, stride, result);
            return result;
        }
    }

    // decode() is const and may run on several threads, each of which uses its own decoder.
    ThreadDecoder& decoder = ThreadDecoder::forThisThread();
    if (!decoder.open(m_codec)) {
        return failed(QStringLiteral("cannot be decoded: the decoder does not start"),
                      decoder.lastError);
    }
    AVPacket* packet = decoder.packet;
    AVFrame* picture = decoder.picture;
    // Whatever happens, the decoder is ready for the next frame afterwards.
    struct Rewind {
        ThreadDecoder& decoder;
        ~Rewind() { decoder.rewind(); }
    } rewind{decoder};
    // A copy with the zeroed padding the decoders expect after a packet.
    int rc = av_new_packet(packet, static_cast<int>(frame.packetSize()));
    if (rc < 0) {
        return failed(QStringLiteral("cannot be decoded"), rc);
    }
    std::memcpy(packet->data, m_data + frame.packetOffset(), frame.packetSize());
    // The packet is built without the container, so it is marked as a key packet; load() accepted
    // only frames that decode alone.
    packet->flags |= AV_PKT_FLAG_KEY;

    AVCodecContext* context = decoder.context;
    rc = avcodec_send_packet(context, packet);
    if (rc >= 0) {
        rc = avcodec_receive_frame(context, picture);
        // A decoder may hold the picture back while it waits for more input. Draining with a null
        // packet forces the picture out, and drained makes rewind() flush before the next frame.
        if (rc == AVERROR(EAGAIN)) {
            avcodec_send_packet(context, nullptr);
            decoder.drained = true;
            rc = avcodec_receive_frame(context, picture);
        }
    }
    if (rc < 0) {
        decoder.close(); // start afresh rather than trust a decoder in an odd state
        return failed(QStringLiteral("does not decode"), rc);
    }
    // A picture of another size would not fit the images made below, so it is refused.
    if (picture->width != m_pixelSize.width() || picture->height != m_pixelSize.height()) {
        return failed(QStringLiteral("decodes to %1 x %2, the movie is %3 x %4")
                          .arg(picture->width)
                          .arg(picture->height)
                          .arg(m_pixelSize.width())
                          .arg(m_pixelSize.height()));
    }

    // RGBA pictures go straight into a pooled image through RgbaPremultiplier.
    if (picture->format == AV_PIX_FMT_RGBA) {
        // Every pixel is written below, so recycled memory needs no clearing.
        QImage result = PictureBufferPool::shared().take(m_pixelSize);
        if (result.isNull()) {
            return failed(QStringLiteral("cannot be converted: out of memory"));
        }
        RgbaPremultiplier::premultiply(picture->data[0], picture->linesize[0], result);
        return result;
    }
    const QImage::Format direct = directFormat(picture->format);
    if (direct != QImage::Format_Invalid) {
        // view wraps the decoder's memory without copying. convertToFormat makes a separate image,
        // so nothing refers to the picture once rewind() releases it.
        const QImage view(picture->data[0], picture->width, picture->height, picture->linesize[0],
                          direct);
        QImage result = view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (result.isNull()) {
            return failed(QStringLiteral("cannot be converted: out of memory"));
        }
        return result;
    }

    // Any other layout (16-bit, palette, YUV, ...) goes through libswscale to
    // straight BGRA, which is then premultiplied (libswscale does not).
    QImage bgra(m_pixelSize, QImage::Format_ARGB32);
    if (bgra.isNull()) {
        return failed(QStringLiteral("cannot be converted: out of memory"));
    }
    // A conversion context is made for each such frame and freed after use. The source and
    // destination sizes are equal, so only the pixel format changes.
    SwsContext* scaler = sws_getContext(
        picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
        picture->width, picture->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler) {
        return failed(QStringLiteral("has a pixel format that cannot be converted"));
    }
    uint8_t* destination[4] = {bgra.bits(), nullptr, nullptr, nullptr};
    const int destinationStride[4] = {static_cast<int>(bgra.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, destination,
              destinationStride);
    sws_freeContext(scaler);
    // Premultiplies in place.
    bgra.convertTo(QImage::Format_ARGB32_Premultiplied);
    return bgra;
}

} // namespace media
