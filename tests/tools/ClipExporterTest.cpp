#include "tools/ClipExporter.h"
#include "ExportedPictures.h"
#include "platform/stage/TextureCache.h"
#include "tools/ExportSteps.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cmath>

namespace {

using exported::meanDifference;
using exported::readFile;

struct Movie {
    int frames = 0;
    QSize size;
    AVRational rate{0, 1};
    QString codec;
};

// The movie as libavformat reads it: its video stream's frames counted packet by packet.
Movie readMovie(const QString& path) {
    Movie movie;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toLocal8Bit().constData(), nullptr, nullptr) < 0) {
        return movie;
    }
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVStream* stream = format->streams[index];
        movie.size = QSize(stream->codecpar->width, stream->codecpar->height);
        movie.rate = stream->avg_frame_rate;
        movie.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            movie.frames += packet->stream_index == index ? 1 : 0;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return movie;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ClipExporter, WritesTheGifTheMovieAndTheFramesBesideThePath) {
    // The greeting to /tmp/a/greeting.gif: an older movie there is replaced.
    QTemporaryDir dir;
    const QString path = dir.filePath("a/greeting.gif");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a")));
    writeFile(dir.filePath("a/greeting.mp4"), "an older movie");
    ASSERT_EQ(ClipExporter::write(ClipExporter::Member::greeting, path), std::nullopt);

    QImageReader gif(path);
    EXPECT_EQ(gif.imageCount(), 72);
    EXPECT_EQ(gif.loopCount(), -1); // for ever
    std::vector<QImage> gifFrames;
    int total = 0;
    for (QImage frame = gif.read(); !frame.isNull(); frame = gif.read()) {
        gifFrames.push_back(frame);
        const int delay = gif.nextImageDelay();
        EXPECT_TRUE(delay == 40 || delay == 50) << delay;
        total += delay;
    }
    ASSERT_EQ(gifFrames.size(), 72u);
    EXPECT_EQ(total, 3000); // ms, as long as the clip: 72 frames of 1/24 s
    EXPECT_EQ(gifFrames.front().size(), QSize(760, 360));

    const Movie movie = readMovie(dir.filePath("a/greeting.mp4"));
    EXPECT_EQ(movie.frames, 72);
    EXPECT_EQ(movie.size, QSize(760, 360));
    EXPECT_EQ(av_cmp_q(movie.rate, AVRational{24, 1}), 0);
    EXPECT_EQ(movie.codec, "h264");

    // The frames as rendered, with their transparency; the GIF shows them
    // over the light background.
    const QDir frames(dir.filePath("a/GoldenPuppyGreeting24"));
    EXPECT_EQ(frames.entryList(QDir::Files).size(), 72);
    EXPECT_TRUE(frames.exists("frame_0071.png"));
    const QImage first(frames.filePath("frame_0000.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first.hasAlphaChannel());
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    for (int i : {0, 20}) {
        const QImage rendered(
            frames.filePath(QStringLiteral("frame_%1.png").arg(i, 4, 10, QChar('0'))));
        const QImage composed =
            ExportSteps::composeFrame(rendered, QSize(760, 360), ExportSteps::clipBackground());
        EXPECT_LT(meanDifference(gifFrames[std::size_t(i)], composed), 2.0) << i;
    }
    EXPECT_GT(meanDifference(gifFrames[0], gifFrames[20]), 0.5); // the puppy moved
}

TEST(ClipExporter, PathsBesideTheOutput) {
    const std::pair<const char*, const char*> movies[] = {
        {"/tmp/a/walk.gif", "/tmp/a/walk.mp4"}, {"/tmp/out", "/tmp/out.mp4"},
        {"/tmp/a.b/walk", "/tmp/a.b/walk.mp4"}, {"/tmp/.gif", "/tmp/.gif.mp4"},
        {"walk.tar.gz", "walk.tar.mp4"},        {"walk", "walk.mp4"},
    };
    for (const auto& [path, movie] : movies) {
        EXPECT_EQ(ExportSteps::moviePath(path), movie) << path;
    }
    EXPECT_EQ(ExportSteps::besidePath("/tmp/a/walk.gif", "GoldenPuppyWalk24"),
              "/tmp/a/GoldenPuppyWalk24");
    EXPECT_EQ(ExportSteps::besidePath("walk.gif", "GoldenPuppyWalk24"), "./GoldenPuppyWalk24");
    EXPECT_EQ(ClipExporter::folderName(ClipExporter::Member::referenceLoop),
              "GoldenReferenceLoop72");
}

// An export's small picture cache lowers the shared budget while it lasts,
// never raises it, and gives the old budget back, nested ones included.
TEST(ClipExporter, ASmallPictureCacheLastsAsLongAsTheExport) {
    stage::TextureCache& cache = stage::TextureCache::shared();
    const qint64 before = cache.budgetBytes();
    {
        ExportSteps::SmallPictureCache small(before / 4);
        EXPECT_EQ(cache.budgetBytes(), before / 4);
        {
            ExportSteps::SmallPictureCache larger(before * 2);
            EXPECT_EQ(cache.budgetBytes(), before / 4);
        }
        EXPECT_EQ(cache.budgetBytes(), before / 4);
    }
    EXPECT_EQ(cache.budgetBytes(), before);
}

TEST(ClipExporter, GifFramesStartOnTheClipsTimes) {
    // 1/40 s frames alternate 3 and 2 cs; 1/24 s frames keep a 3 s clip 3 s long.
    const double food[] = {0.03, 0.02, 0.03, 0.02};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(ExportSteps::gifDelay(i, 1.0 / 40), food[i]);
    }
    double total = 0;
    for (int i = 0; i < 72; ++i) {
        const double delay = ExportSteps::gifDelay(i, 1.0 / 24);
        EXPECT_TRUE(delay == 0.04 || delay == 0.05) << i;
        total += delay;
    }
    EXPECT_NEAR(total, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(ExportSteps::gifDelay(7, 0.05), 0.05);
}

TEST(ClipExporter, RefusesOutputsThatLandOnOneAnother) {
    QTemporaryDir dir;
    writeFile(dir.filePath("blocker"), "a file");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("taken.gif")));
    const char* paths[] = {
        "seated.mp4",          // the movie would be the GIF
        "GoldenPuppySeated24", // the GIF would be its own frame folder
        "taken.gif",           // a folder
        "blocker/seated.gif",  // a folder that cannot be made
    };
    for (const char* name : paths) {
        const QString path = dir.filePath(name);
        const std::optional<QString> error =
            ClipExporter::write(ClipExporter::Member::seated, path);
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_TRUE(error->contains(path) || error->contains(dir.path())) << error->toStdString();
    }
    // Nothing was written.
    QDir folder(dir.path());
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_TRUE(QDir(dir.filePath("taken.gif")).isEmpty());
}

TEST(ClipExporter, AFailedRunKeepsTheOlderGifAndMovie) {
    // A frame that cannot be written (a folder holds its name) stops the run
    // after frames 0 to 4: the older GIF and movie stay as they were, and the
    // frames written are whole files.
    QTemporaryDir dir;
    const QString path = dir.filePath("greeting.gif");
    writeFile(path, "an older GIF");
    writeFile(dir.filePath("greeting.mp4"), "an older movie");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("GoldenPuppyGreeting24/frame_0005.png")));
    const std::optional<QString> error = ClipExporter::write(ClipExporter::Member::greeting, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains("frame_0005.png")) << error->toStdString();
    EXPECT_EQ(readFile(path), "an older GIF");
    EXPECT_EQ(readFile(dir.filePath("greeting.mp4")), "an older movie");
    for (int i = 0; i < 5; ++i) {
        const QImage frame(
            dir.filePath(QStringLiteral("GoldenPuppyGreeting24/frame_000%1.png").arg(i)));
        EXPECT_EQ(frame.size(), QSize(760, 360)) << i;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left behind
}
