/*
 * Round-trips short movies through MovWriter and MovieReader and checks what comes back: frame
 * count, size, order, exact premultiplied pixels, byte-identical output, repeated-frame detection,
 * and errors that name the file. Two helpers build movies directly with libavformat and
 * libavcodec, so the reader also meets files MovWriter does not make: a sound track ahead of the
 * video, and QuickTime Animation frames. Damage tests read a written movie as bytes, change or cut
 * known atoms or PNG chunks, then write it back and reopen it. The ones that search for PNG
 * signatures or IDAT chunks rely on MovWriter's frames being PNG data.
 */
#include "platform/media/MovWriter.h"
#include "platform/media/MovieReader.h"

#include "TestFrames.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace media;
using media::test::drawFrame;
using media::test::readAll;
using media::test::writeAll;

namespace {

// Each test gets its own temporary folder, which is removed along with the fixture, and a helper
// that writes a 64 x 48 movie at 24 frames per second showing drawFrame(0), drawFrame(1), and so
// on.
class MovieRoundTrip : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Returns false at the first failing step. When no error string is asked for, messages go to a
    // local, so MovWriter is always given a non-null sink.
    bool writeMovie(const QString& file, int frames, QString* error = nullptr) {
        MovWriter writer;
        QString ignored;
        QString* sink = error ? error : &ignored;
        if (!writer.open(file, QSize(64, 48), 24, sink)) {
            return false;
        }
        for (int i = 0; i < frames; ++i) {
            if (!writer.write(drawFrame(i), sink)) {
                return false;
            }
        }
        // A writer dropped without finish() leaves no new movie behind (see
        // WriterRefusesBadInputAndKeepsAnOlderFile), so finish() decides whether the helper
        // succeeds.
        return writer.finish(sink);
    }

    QTemporaryDir dir;
};

// A QuickTime file whose first track is sound; with `videoFrames`, a second
// track holds that many PNG pictures (drawFrame(0), drawFrame(1), ...).
void writeMovieWithSoundFirst(const QString& file, int videoFrames) {
    // ASSERT_* here returns only from this helper, which is why the helper returns void; any
    // failure is still recorded against the calling test.
    AVFormatContext* format = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&format, nullptr, "mov", nullptr), 0);
    AVStream* sound = avformat_new_stream(format, nullptr);
    sound->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    sound->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    sound->codecpar->sample_rate = 8000;
    sound->codecpar->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    sound->codecpar->bits_per_coded_sample = 16;
    sound->time_base = AVRational{1, 8000};
    AVStream* video = nullptr;
    if (videoFrames > 0) {
        video = avformat_new_stream(format, nullptr);
        video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        video->codecpar->codec_id = AV_CODEC_ID_PNG;
        video->codecpar->width = 64;
        video->codecpar->height = 48;
        video->time_base = AVRational{1, 24};
    }
    ASSERT_GE(avio_open(&format->pb, file.toUtf8().constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(format, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    // Each sound packet is 1600 zero bytes, which is 800 mono 16-bit samples, or a tenth of a
    // second at 8000 Hz.
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(av_new_packet(packet, 1600), 0);
        std::fill_n(packet->data, 1600, uint8_t(0));
        packet->stream_index = sound->index;
        // avformat_write_header may change a stream's time_base, so timestamps are given in the
        // intended unit and rescaled. Packet i starts at sample i * 800, giving 0, 800 and 1600.
        packet->pts = packet->dts = av_rescale_q(i * 800, AVRational{1, 8000}, sound->time_base);
        packet->duration = av_rescale_q(800, AVRational{1, 8000}, sound->time_base);
        ASSERT_GE(av_interleaved_write_frame(format, packet), 0);
    }
    for (int i = 0; i < videoFrames; ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each video packet is a whole PNG file of drawFrame(i), marked as a key frame, so each
        // frame decodes on its own.
        ASSERT_TRUE(drawFrame(i).save(&buffer, "PNG"));
        ASSERT_GE(av_new_packet(packet, static_cast<int>(png.size())), 0);
        std::copy(png.begin(), png.end(), packet->data);
        packet->stream_index = video->index;
        packet->pts = packet->dts = av_rescale_q(i, AVRational{1, 24}, video->time_base);
        packet->duration = av_rescale_q(1, AVRational{1, 24}, video->time_base);
        packet->flags |= AV_PKT_FLAG_KEY;
        ASSERT_GE(av_interleaved_write_frame(format, packet), 0);
    }
    av_packet_free(&packet);
    ASSERT_GE(av_write_trailer(format), 0);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

// A QuickTime Animation (run-length, 32-bit ARGB) movie of drawFrame(0 ...).
void writeAnimationCodecMovie(const QString& file, int frames) {
    // Frames go through a real encoder rather than being stored as files, so the reader gets
    // frames that decode to ARGB.
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_QTRLE);
    ASSERT_TRUE(codec);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = 64;
    encoder->height = 48;
    encoder->pix_fmt = AV_PIX_FMT_ARGB;
    encoder->time_base = AVRational{1, 24};
    encoder->gop_size = 1; // every frame stands alone
    ASSERT_GE(avcodec_open2(encoder, codec, nullptr), 0);
    AVFormatContext* format = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&format, nullptr, "mov", nullptr), 0);
    AVStream* stream = avformat_new_stream(format, nullptr);
    // The stream copies its time base and codec parameters from the opened encoder; this has to
    // happen before avformat_write_header writes them out.
    stream->time_base = encoder->time_base;
    avcodec_parameters_from_context(stream->codecpar, encoder);
    ASSERT_GE(avio_open(&format->pb, file.toUtf8().constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(format, nullptr), 0);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_ARGB;
    frame->width = 64;
    frame->height = 48;
    ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
    AVPacket* packet = av_packet_alloc();
    // Takes every packet the encoder has ready, stopping at the first negative return (no packet
    // yet, or end of stream), and writes each one with its timestamps moved into the stream's time
    // base.
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) >= 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold a reference to the previous buffer, so the frame is made
        // writable before it is filled.
        ASSERT_GE(av_frame_make_writable(frame), 0);
        // Format_ARGB32 holds straight alpha, the form this frame takes, so the reader has to
        // premultiply after decoding to match drawFrame.
        const QImage straight = drawFrame(i).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 48; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
            uint8_t* out = frame->data[0] + y * frame->linesize[0];
            for (int x = 0; x < 64; ++x) {
                // AV_PIX_FMT_ARGB stores the bytes in the order A, R, G, B, which differs from
                // QRgb's native-endian word, so the channels are copied one at a time.
                out[4 * x] = uint8_t(qAlpha(in[x]));
                out[4 * x + 1] = uint8_t(qRed(in[x]));
                out[4 * x + 2] = uint8_t(qGreen(in[x]));
                out[4 * x + 3] = uint8_t(qBlue(in[x]));
            }
        }
        frame->pts = i;
        ASSERT_GE(avcodec_send_frame(encoder, frame), 0);
        drain();
    }
    // A null frame flushes the encoder, and the final drain collects whatever packets it still
    // held before the trailer is written.
    avcodec_send_frame(encoder, nullptr);
    drain();
    ASSERT_GE(av_write_trailer(format), 0);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avio_closep(&format->pb);
    avformat_free_context(format);
}

} // namespace

TEST_F(MovieRoundTrip, FramesComeBackInOrderWithExactPixelsAndAlpha) {
    const QString file = path("clip.mov");
    QString error;
    ASSERT_TRUE(writeMovie(file, 7, &error)) << error.toStdString();

    std::optional<MovieReader> movie = MovieReader::open(file, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    EXPECT_EQ(movie->frameCount(), 7);
    EXPECT_EQ(movie->pixelSize(), QSize(64, 48));
    ASSERT_EQ(movie->frames().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const stage::CompactImagePtr& frame = movie->frames()[i];
        EXPECT_EQ(frame->index(), i);
        EXPECT_EQ(frame->sourceName(), file);
        EXPECT_EQ(frame->pixelSize(), QSize(64, 48));
        std::optional<QImage> picture = frame->decode(&error);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
        // Pixel for pixel, so order and alpha both survive.
        EXPECT_EQ(*picture, drawFrame(i)) << "frame " << i;
        // Spot checks on drawFrame's content: the test expects a half-clear colour at (1, 1) and a
        // fully clear pixel at (40, 0).
        EXPECT_EQ(picture->pixel(1, 1), qPremultiply(qRgba(200, 100, 50, 128)));
        EXPECT_EQ(qAlpha(picture->pixel(40, 0)), 0);
    }
}

// The frame handle is copied out and the reader destroyed inside the inner scope, so decoding
// afterwards shows that a frame does not need its reader. The two decodes must match each other
// and the source.
TEST_F(MovieRoundTrip, AFrameDecodesTheSameTwiceAndOutlivesItsReader) {
    const QString file = path("clip.mov");
    ASSERT_TRUE(writeMovie(file, 3));
    stage::CompactImagePtr frame;
    {
        std::optional<MovieReader> movie = MovieReader::open(file, nullptr);
        ASSERT_TRUE(movie);
        frame = movie->frames()[2];
    }
    std::optional<QImage> first = frame->decode();
    std::optional<QImage> second = frame->decode();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(*first, drawFrame(2));
}

// Two writes of the same four frames must give identical bytes and carry no libavformat or
// libavcodec tag.
TEST_F(MovieRoundTrip, SameFramesGiveTheSameBytes) {
    ASSERT_TRUE(writeMovie(path("a.mov"), 4));
    ASSERT_TRUE(writeMovie(path("b.mov"), 4));
    const QByteArray a = readAll(path("a.mov"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, readAll(path("b.mov")));
    EXPECT_FALSE(a.contains("Lavf"));
    EXPECT_FALSE(a.contains("Lavc"));
    // The movie header's creation and modification times are left at zero.
    const int mvhd = a.indexOf("mvhd");
    ASSERT_GT(mvhd, 0);
    EXPECT_EQ(a.mid(mvhd + 8, 8), QByteArray(8, '\0'));
}

// Frames stored byte for byte again are found; a frame of the same size
// whose bytes differ is not one of them.
TEST_F(MovieRoundTrip, FramesStoredAgainAreKnown) {
    const QString file = path("repeats.mov");
    // Pictures 0 and 1 recur. firstIdenticalFrame gives the earliest frame with the same stored
    // bytes: frames 2 and 3 give 0, frame 4 (the only picture 2) gives itself, and frame 5 gives
    // 1, so the result is {0, 1, 0, 0, 4, 1}.
    const int pictures[] = {0, 1, 0, 0, 2, 1};
    {
        MovWriter writer;
        QString error;
        ASSERT_TRUE(writer.open(file, QSize(64, 48), 24, &error)) << error.toStdString();
        for (int picture : pictures) {
            ASSERT_TRUE(writer.write(drawFrame(picture), &error)) << error.toStdString();
        }
        ASSERT_TRUE(writer.finish(&error)) << error.toStdString();
    }
    std::optional<MovieReader> movie = MovieReader::open(file, nullptr);
    ASSERT_TRUE(movie);
    std::vector<int> first;
    for (int i = 0; i < movie->frameCount(); ++i) {
        first.push_back(movie->firstIdenticalFrame(i));
    }
    EXPECT_EQ(first, (std::vector<int>{0, 1, 0, 0, 4, 1}));

    // The last frame's picture data changed in one byte, its size kept.
    QByteArray bytes = readAll(file);
    // Each stored picture begins with the eight-byte PNG signature. The loop keeps the last match,
    // searching on from one byte past each hit.
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    qsizetype last = -1;
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
        last = at;
    }
    ASSERT_GT(last, 0);
    const qsizetype data = bytes.indexOf("IDAT", last);
    ASSERT_GT(data, 0);
    // Chunk data starts at data + 4, so data + 12 lies inside the compressed pixels. The XOR
    // changes that byte without changing any length or offset.
    bytes[data + 12] = char(bytes[data + 12] ^ 0x55);
    ASSERT_TRUE(writeAll(path("changed.mov"), bytes));
    movie = MovieReader::open(path("changed.mov"), nullptr);
    ASSERT_TRUE(movie);
    // Frame 5 no longer matches frame 1 and gives itself, while frame 3 still gives 0. Matching
    // therefore compares bytes, not sizes or positions.
    EXPECT_EQ(movie->firstIdenticalFrame(5), 5);
    EXPECT_EQ(movie->firstIdenticalFrame(3), 0);
}

// Each bad input must fail to open, with an error that names the full path and the kind of
// failure.
TEST_F(MovieRoundTrip, ReaderErrorsNameTheFile) {
    writeAll(path("notes.mov"), QByteArray("these are not the frames you are looking for\n"));
    writeAll(path("empty.mov"), QByteArray());
    QImage still(8, 8, QImage::Format_ARGB32);
    still.fill(Qt::red);
    still.save(path("still.png"));
    writeMovieWithSoundFirst(path("sound.mov"), 0);

    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"missing.mov", "cannot open"},  {"notes.mov", "not a movie"},
        {"empty.mov", "not a movie"},    {"still.png", "not a movie"},
        {"sound.mov", "no video track"},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.file));
        QString error;
        EXPECT_FALSE(MovieReader::open(file, &error)) << c.file;
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << error.toStdString();
    }
}

// Sound is stream 0 and video is stream 1, so the reader has to look past the first track. All
// four PNG frames must then decode exactly.
TEST_F(MovieRoundTrip, TheFirstVideoTrackIsReadWhenSoundComesFirst) {
    const QString file = path("mixed.mov");
    writeMovieWithSoundFirst(file, 4);
    QString error;
    std::optional<MovieReader> movie = MovieReader::open(file, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    ASSERT_EQ(movie->frameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        std::optional<QImage> picture = movie->frames()[i]->decode(&error);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_EQ(*picture, drawFrame(i)) << "frame " << i;
    }
}

TEST_F(MovieRoundTrip, OtherPixelLayoutsArePremultipliedToo) {
    // QuickTime Animation decodes to ARGB, which goes through libswscale.
    const QString file = path("animation.mov");
    // The three frames come back as ARGB and must be premultiplied to equal drawFrame exactly.
    writeAnimationCodecMovie(file, 3);
    QString error;
    std::optional<MovieReader> movie = MovieReader::open(file, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    ASSERT_EQ(movie->frameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        std::optional<QImage> picture = movie->frames()[i]->decode(&error);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(*picture, drawFrame(i)) << "frame " << i;
    }
}

TEST_F(MovieRoundTrip, ADamagedPacketIsAnErrorForThatFrameOnly) {
    const QString file = path("clip.mov");
    ASSERT_TRUE(writeMovie(file, 3));
    QByteArray bytes = readAll(file);
    // Overwriting the first PNG signature with eight other bytes keeps every offset and size
    // unchanged, so the movie still opens and only frame 0's data is unreadable.
    const int first = bytes.indexOf("\x89PNG");
    ASSERT_GE(first, 0);
    bytes.replace(first, 8, "garbage!");
    writeAll(file, bytes);

    std::optional<MovieReader> movie = MovieReader::open(file, nullptr);
    ASSERT_TRUE(movie);
    QString error;
    EXPECT_FALSE(movie->frames()[0]->decode(&error));
    EXPECT_TRUE(error.contains(file) && error.contains("frame 0")) << error.toStdString();
    EXPECT_TRUE(movie->frames()[1]->decode());
}

TEST_F(MovieRoundTrip, DamageInsideAFramesChunksIsAnErrorForThatFrameOnly) {
    const QString file = path("clip.mov");
    ASSERT_TRUE(writeMovie(file, 3));
    const QByteArray original = readAll(file);
    const int idat = original.indexOf("IDAT"); // the first frame's pixel data
    ASSERT_GT(idat, 4);
    // Both cases damage frame 0 without changing the file's length. idat - 4 is the chunk's
    // four-byte length field, set far past the sample; idat + 4 is the first data byte, the zlib
    // header byte that holds the compression method.
    const struct {
        const char* what;
        int at;
        QByteArray bytes;
    } cases[] = {
        {"a chunk longer than the frame", idat - 4, QByteArray("\x7f\xff\xff\xf0", 4)},
        {"an unknown compression method", idat + 4, QByteArray("\x0f", 1)},
    };
    for (const auto& c : cases) {
        // Each case starts again from the undamaged bytes, so the damage does not accumulate
        // between cases.
        QByteArray bytes = original;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        writeAll(file, bytes);
        std::optional<MovieReader> movie = MovieReader::open(file, nullptr);
        ASSERT_TRUE(movie) << c.what;
        QString error;
        EXPECT_FALSE(movie->frames()[0]->decode(&error)) << c.what;
        EXPECT_TRUE(error.contains("frame 0")) << c.what << ": " << error.toStdString();
        const std::optional<QImage> next = movie->frames()[1]->decode();
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(*next, drawFrame(1)) << c.what;
    }
}

TEST_F(MovieRoundTrip, ATruncatedMovieIsRejected) {
    const QString file = path("clip.mov");
    ASSERT_TRUE(writeMovie(file, 3));
    const QByteArray bytes = readAll(file);
    // Keep the sample tables but drop the middle of the frame data.
    const int moov = bytes.indexOf("moov") - 4;
    const int mdat = bytes.indexOf("mdat") - 4;
    // An atom's four-byte size comes just before its type, so both offsets point at atom starts.
    // With moov after mdat, the cut removes the data atom and leaves sample tables that point at
    // bytes no longer there.
    ASSERT_GT(moov, mdat);
    QByteArray damaged = bytes.left(mdat) + bytes.mid(moov);
    writeAll(file, damaged);
    QString error;
    EXPECT_FALSE(MovieReader::open(file, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
}

// A rejected frame leaves the writer usable, and a writer dropped before finish() leaves the
// earlier file untouched.
TEST_F(MovieRoundTrip, WriterRefusesBadInputAndKeepsAnOlderFile) {
    const QString file = path("clip.mov");
    ASSERT_TRUE(writeMovie(file, 2));
    const QByteArray original = readAll(file);

    QString error;
    {
        MovWriter writer;
        ASSERT_TRUE(writer.open(file, QSize(64, 48), 24, &error));
        EXPECT_FALSE(writer.write(drawFrame(0, QSize(32, 32)), &error));
        EXPECT_TRUE(error.contains("32 x 32")) << error.toStdString();
        ASSERT_TRUE(writer.write(drawFrame(5), &error));
        // Dropped without finish(): nothing replaces the old movie.
    }
    EXPECT_EQ(readAll(file), original);

    MovWriter writer;
    // An unopened writer refuses frames. open refuses a missing folder (naming the path in the
    // error), a zero width and a zero frame rate.
    EXPECT_FALSE(writer.write(drawFrame(0), &error));
    EXPECT_FALSE(writer.open(path("no/such/folder/clip.mov"), QSize(64, 48), 24, &error));
    EXPECT_TRUE(error.contains("no/such/folder/clip.mov")) << error.toStdString();
    EXPECT_FALSE(writer.open(path("x.mov"), QSize(0, 48), 24, &error));
    EXPECT_FALSE(writer.open(path("x.mov"), QSize(64, 48), 0, &error));
}
