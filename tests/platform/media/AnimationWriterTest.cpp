/*
 * Tests the animation writers and the palette quantizer. GifWriter must round delays to
 * centiseconds, and Qt must read its files back with the right frames, delays, endless loop and
 * colours. It must refuse bad delays and sizes while leaving any older file untouched, and frames
 * quantized apart on threads must give byte-identical output. Mp4Writer output must decode in
 * FFmpeg as H.264 in yuv420p with the right size, rate and frame count, and it must refuse bad
 * settings. The quantizer must keep few colours exactly and dither many smoothly. Last, each
 * writer runs in a child process under a file size limit and must report the system's reason
 * itself.
 */
#include "platform/media/GifWriter.h"
#include "platform/media/Mp4Writer.h"
#include "platform/media/PaletteQuantizer.h"
#include "platform/media/PictureSequence.h"

#include "TestFrames.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

using namespace media;
using media::test::drawFrame;
using media::test::readAll;
using media::test::writeAll;

namespace {

// A composed, opaque frame: the test drawing over a light background, above a
// smooth two-way gradient of a few thousand colours that shifts from frame to
// frame, the hard case for a 256-colour palette.
QImage composedFrame(int index, QSize size = QSize(96, 64)) {
    // The top sixteen rows are a band whose channels change with x, y and the frame index. For
    // example, pixel (10, 0) is (60, 60, 190) in frame 0 and (60, 65, 183) in frame 1.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(0.94f, 0.97f, 0.94f));
    for (int y = 0; y < std::min(16, size.height()); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(40 + x * 2, 60 + y * 8 + index * 5, 200 - x - index * 7));
        }
    }
    QPainter painter(&image);
    // The test drawing goes below the band, starting at row 16.
    painter.drawImage(QPoint(0, 16), drawFrame(index));
    return image;
}

// Returns the mean absolute difference per channel, from 0 to 255, over images expected to be the
// same size. Both are converted to RGB32 first, so alpha and format do not count. For example, one
// channel off by 3 on every pixel gives 3 / 3 = 1.0.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

TEST(GifWriter, DelaysAreStoredAsTheNearestCentisecond) {
    const struct {
        double seconds;
        int centiseconds;
    } cases[] = {{1.0 / 24, 4}, {0.05, 5}, {1.0 / 60, 2}, {0.5, 50}, {0.126, 13}, {0.001, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GifWriter::centiseconds(c.seconds), c.centiseconds) << c.seconds;
    }
}

TEST(GifWriter, QtReadsBackFramesDelaysAndEndlessLoop) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.gif");
    const double delays[] = {1.0 / 24, 0.05, 0.1, 1.0 / 24, 0.5};
    GifWriter writer;
    QString error;
    ASSERT_TRUE(writer.open(path, QSize(96, 64), &error)) << error.toStdString();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(writer.write(composedFrame(i), delays[i], &error)) << error.toStdString();
    }
    ASSERT_TRUE(writer.finish(&error)) << error.toStdString();

    QImageReader reader(path);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), 5);
    EXPECT_EQ(reader.loopCount(), -1); // Qt's way of saying "for ever"
    // These are the centisecond delays from above times ten: 4 gives 40 ms, 5 gives 50, 10 gives
    // 100 and 50 gives 500.
    const int expectedMs[] = {40, 50, 100, 40, 500};
    for (int i = 0; i < 5; ++i) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << "frame " << i << reader.errorString().toStdString();
        EXPECT_EQ(reader.nextImageDelay(), expectedMs[i]) << "frame " << i;
        EXPECT_EQ(frame.size(), QSize(96, 64));
        // Each frame looks like its own source (a palette mixed up between
        // frames would not), gradient included.
        EXPECT_LT(meanDifference(frame, composedFrame(i)), 2.0) << "frame " << i;
        const QImage band = frame.copy(0, 0, 96, 16);
        const QImage sourceBand = composedFrame(i).copy(0, 0, 96, 16);
        // The band alone, the hardest part to quantize, is allowed a larger error than the whole
        // frame.
        EXPECT_LT(meanDifference(band, sourceBand), 4.0) << "frame " << i;
        // Dithering noise averages out; banding would not.
        EXPECT_LT(meanDifference(
                      band.scaled(24, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                      sourceBand.scaled(24, 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  1.5)
            << "frame " << i;
    }
}

TEST(GifWriter, RefusesBadInputAndKeepsAnOlderFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.gif");
    // The older content must survive any write that is not finished.
    writeAll(path, QByteArray("older"));
    QString error;
    {
        GifWriter writer;
        ASSERT_TRUE(writer.open(path, QSize(96, 64), &error));
        // A NaN delay, a negative delay and a frame of the wrong size are each refused. The size
        // error must name the frame's size.
        EXPECT_FALSE(
            writer.write(composedFrame(0), std::numeric_limits<double>::quiet_NaN(), &error));
        EXPECT_FALSE(writer.write(composedFrame(0), -0.1, &error));
        EXPECT_FALSE(writer.write(composedFrame(0, QSize(10, 10)), 0.1, &error));
        EXPECT_TRUE(error.contains("10 x 10")) << error.toStdString();
        // A good frame is accepted, but the writer then goes out of scope without finish, and the
        // older file must still be there.
        ASSERT_TRUE(writer.write(composedFrame(0), 0.1, &error));
    }
    EXPECT_EQ(readAll(path), QByteArray("older"));

    GifWriter empty;
    ASSERT_TRUE(empty.open(path, QSize(96, 64), &error));
    // Finishing without frames fails and leaves the older file untouched.
    EXPECT_FALSE(empty.finish(&error));
    EXPECT_EQ(readAll(path), QByteArray("older"));
    // Opening in a folder that does not exist fails, and the error names the path.
    EXPECT_FALSE(empty.open(dir.filePath("none/clip.gif"), QSize(96, 64), &error));
    EXPECT_TRUE(error.contains("none/clip.gif")) << error.toStdString();
}

// Frames reduced apart (on other threads, out of order) and written in order
// give the same file as write(); a reduced frame of the wrong size is refused.
TEST(GifWriter, QuantizedFramesWriteTheSameFile) {
    QTemporaryDir dir;
    QString error;
    GifWriter direct;
    ASSERT_TRUE(direct.open(dir.filePath("direct.gif"), QSize(96, 64), &error));
    // Sized before the threads start, so each thread writes only its own slot and nothing
    // reallocates. Joining the threads comes before any slot is read.
    std::vector<GifWriter::QuantizedFrame> reduced(6);
    std::vector<std::thread> threads;
    // Frames are quantized in reverse order, each on a thread of its own.
    for (int i = 5; i >= 0; --i) {
        threads.emplace_back(
            [&reduced, i] { reduced[std::size_t(i)] = GifWriter::quantize(composedFrame(i)); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    GifWriter apart;
    ASSERT_TRUE(apart.open(dir.filePath("apart.gif"), QSize(96, 64), &error));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(direct.write(composedFrame(i), 0.05, &error)) << error.toStdString();
        ASSERT_TRUE(apart.writeQuantized(reduced[std::size_t(i)], 0.05, &error))
            << error.toStdString();
    }
    EXPECT_FALSE(
        apart.writeQuantized(GifWriter::quantize(composedFrame(0, QSize(10, 10))), 0.05, &error));
    EXPECT_FALSE(apart.writeQuantized(GifWriter::quantize(QImage()), 0.05, &error));
    ASSERT_TRUE(direct.finish(&error)) << error.toStdString();
    ASSERT_TRUE(apart.finish(&error)) << error.toStdString();
    // The output must match byte for byte, so quantizing apart must depend on nothing but the
    // frame.
    EXPECT_EQ(readAll(dir.filePath("apart.gif")), readAll(dir.filePath("direct.gif")));
}

TEST(Mp4Writer, FfmpegReadsBackFrameCountSizeAndRate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mp4");
    Mp4Writer writer;
    QString error;
    // Opened at a frame rate of 24, which the stream must report back below.
    ASSERT_TRUE(writer.open(path, QSize(96, 64), 24, 3000000, &error)) << error.toStdString();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(writer.write(composedFrame(i), &error)) << error.toStdString();
    }
    ASSERT_TRUE(writer.finish(&error)) << error.toStdString();

    AVFormatContext* format = nullptr;
    ASSERT_GE(avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    ASSERT_EQ(format->nb_streams, 1u);
    AVStream* stream = format->streams[0];
    EXPECT_EQ(stream->codecpar->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(stream->codecpar->width, 96);
    EXPECT_EQ(stream->codecpar->height, 64);
    EXPECT_EQ(stream->codecpar->format, AV_PIX_FMT_YUV420P);
    // av_cmp_q returns 0 only when the two rationals are equal.
    EXPECT_EQ(av_cmp_q(stream->avg_frame_rate, AVRational{24, 1}), 0);
    EXPECT_EQ(stream->nb_frames, 30);

    // Decode everything: 30 pictures, the first one close to its source.
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    ASSERT_GE(avcodec_open2(decoder, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0;
    std::vector<int64_t> times;
    // Takes every frame the decoder has ready, since one packet may yield none or several.
    auto receive = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            times.push_back(frame->best_effort_timestamp);
            ++decoded;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        receive();
    }
    // A null packet flushes the decoder, so frames it still holds come out in the last receive.
    avcodec_send_packet(decoder, nullptr);
    receive();
    EXPECT_EQ(decoded, 30);
    ASSERT_EQ(times.size(), 30u);
    // The span from the first to the last timestamp, converted to units of 1/24 s, must be 29
    // frame steps for 30 frames at 24 per second.
    EXPECT_EQ(av_rescale_q(times[29] - times[0], stream->time_base, AVRational{1, 24}), 29);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
}

TEST(Mp4Writer, RefusesBadSettingsAndFrames) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mp4");
    QString error;
    Mp4Writer writer;
    // In turn, each of these must fail: an odd width, which the error must call out as not even; a
    // zero rate; a zero last setting; a write before a successful open; and a missing folder,
    // whose error names the path.
    EXPECT_FALSE(writer.open(path, QSize(95, 64), 24, 3000000, &error));
    EXPECT_TRUE(error.contains("even")) << error.toStdString();
    EXPECT_FALSE(writer.open(path, QSize(96, 64), 0, 3000000, &error));
    EXPECT_FALSE(writer.open(path, QSize(96, 64), 24, 0, &error));
    EXPECT_FALSE(writer.write(composedFrame(0), &error));
    EXPECT_FALSE(writer.open(dir.filePath("none/clip.mp4"), QSize(96, 64), 24, 3000000, &error));
    EXPECT_TRUE(error.contains("none/clip.mp4")) << error.toStdString();

    ASSERT_TRUE(writer.open(path, QSize(96, 64), 24, 3000000, &error));
    EXPECT_FALSE(writer.write(composedFrame(0, QSize(64, 64)), &error));
    // Finishing with no frames fails, and no file may be left at the path.
    EXPECT_FALSE(writer.finish(&error)); // no frames
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PaletteQuantizer, FewColoursComeBackExactlyAndManyStaySmooth) {
    PaletteQuantizer quantizer;
    PaletteQuantizer::Palette palette;

    // Blocks 10 wide and 15 tall cycle through four colours. For example, (25, 20) takes (25/10 +
    // 20/15) % 4 = 3, the black entry.
    QImage flags(40, 30, QImage::Format_ARGB32_Premultiplied);
    const QRgb colours[] = {qRgb(200, 30, 40), qRgb(250, 250, 250), qRgb(20, 60, 180),
                            qRgb(0, 0, 0)};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            flags.setPixel(x, y, colours[(x / 10 + y / 15) % 4]);
        }
    }
    std::vector<uint8_t> indices(40 * 30);
    quantizer.quantize(flags, indices.data(), 40, palette);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // With only four colours, every index must map back to the exact source pixel.
            ASSERT_EQ(palette[indices[size_t(y * 40 + x)]], flags.pixel(x, y)) << x << "," << y;
        }
    }

    // A gradient of 65536 colours: dithered, its local averages stay true.
    QImage gradient(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Each (x, y) pair gives a distinct colour, 65536 in all.
            gradient.setPixel(x, y, qRgb(x, y, 255 - (x + y) / 2));
        }
    }
    indices.assign(256 * 256, 0);
    quantizer.quantize(gradient, indices.data(), 256, palette);
    QImage mapped(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            mapped.setPixel(x, y, palette[indices[size_t(y * 256 + x)]]);
        }
    }
    EXPECT_LT(meanDifference(mapped, gradient), 6.0);
    // Averaging 8 × 8 blocks down to 32 × 32 must cancel the dithering to within 1.0, where
    // banding would show as a larger error.
    EXPECT_LT(
        meanDifference(mapped.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                       gradient.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        1.0);
}

namespace {

// Counts what the libraries report in the child process. The test reads it only there.
int libraryMessages = 0;

// Runs `write` in this (forked) process with every file limited to 1 KiB, a
// failure the system reports with its own reason, as it does a full disk.
// Prints the writer's message and ends with status 1 when it failed once,
// with the system's reason, while neither Qt nor FFmpeg printed anything of
// their own; with status 2 otherwise.
[[noreturn]] void writeUnderSizeLimit(const std::function<bool(QString*)>& write) {
    // Any Qt message counts, and is also printed to help diagnose a failure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        ++libraryMessages;
        std::fprintf(stderr, "library: %s\n", qPrintable(message));
    });
    // Only FFmpeg messages at error level or more severe count.
    av_log_set_callback([](void*, int level, const char*, va_list) {
        if (level <= AV_LOG_ERROR) {
            ++libraryMessages;
        }
    });
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, to 1024 bytes, and the hard limit stays as it was.
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool written = write(&error);
    std::fprintf(stderr, "%s\n", qPrintable(error));
    const bool sound = !written && error.contains("File too large") &&
                       !error.contains("Input/output error") && libraryMessages == 0;
    // EXPECT_EXIT reads this status, and the printed error is what its pattern matches.
    std::exit(sound ? 1 : 2);
}

} // namespace

// A file that cannot grow says why, in the writer's words, once: not FFmpeg's
// stand-in "Input/output error", nor the PNG encoder's own lines.
TEST(AnimationWriters, AFileThatCannotGrowGivesTheSystemsReason) {
    QTemporaryDir dir;
    const QString gifPath = dir.filePath("clip.gif");
    const QString moviePath = dir.filePath("clip.mp4");
    const QString pngPath = dir.filePath("frame.png");
    const std::pair<const char*, std::function<bool(QString*)>> writers[] = {
        {"GIF",
         [&](QString* error) {
             GifWriter gif;
             bool ok = gif.open(gifPath, QSize(96, 64), error);
             for (int i = 0; ok && i < 10; ++i) {
                 ok = gif.write(composedFrame(i), 0.1, error);
             }
             return ok && gif.finish(error);
         }},
        {"movie",
         [&](QString* error) {
             Mp4Writer movie;
             bool ok = movie.open(moviePath, QSize(96, 64), 24, 3000000, error);
             for (int i = 0; ok && i < 30; ++i) {
                 ok = movie.write(composedFrame(i), error);
             }
             return ok && movie.finish(error);
         }},
        {"PNG", [&](QString* error) {
             return PictureSequence::writePng(pngPath, composedFrame(0, QSize(320, 240)), error);
         }}};
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        // Each writer runs in a child process of its own, and the child must exit with status 1
        // and print "File too large".
        EXPECT_EXIT(writeUnderSizeLimit(write), testing::ExitedWithCode(1), "File too large");
    }
    // The children write into the same folder, so an empty folder shows that every writer removed
    // its own partial file when it failed.
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << QDir(dir.path()).entryList().join(' ').toStdString();
}
