// Speed and memory figures of the media layer. Run pinned to one core:
//   taskset -c 0 build-release/bin/bench_media
#include "platform/media/GifWriter.h"
#include "platform/media/MovWriter.h"
#include "platform/media/MovieReader.h"
#include "platform/media/Mp4Writer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Something like a drawn pet: soft shaded body, head, moving tail, antialiased
// edges, on transparency (movies) or on the exporters' background (GIF, MP4).
QImage drawPet(int index, QSize size, bool transparent) {
    // Premultiplied ARGB keeps the alpha of the transparent fill and of the half-transparent
    // shadow, so movie frames carry real transparency.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(transparent ? QColor(Qt::transparent) : QColor::fromRgbF(0.94f, 0.97f, 0.94f));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The phase advances 0.26 per frame and drives three sines: the body sways up to 40 px at half
    // speed, the head bobs 6 px, and the tail swings up to 30 degrees at double speed. At frame 0
    // the body sits at x = 380 for a width of 760.
    const double phase = index * 0.26;
    const QPointF body(size.width() * 0.5 + 40 * std::sin(phase * 0.5), size.height() * 0.62);
    // The gradient centre sits 40 px left of and 50 px above the body centre, so the light seems
    // to come from the upper left.
    QRadialGradient fur(body - QPointF(40, 50), size.height() * 0.5);
    fur.setColorAt(0, QColor(250, 214, 150));
    fur.setColorAt(0.6, QColor(214, 156, 80));
    fur.setColorAt(1, QColor(150, 96, 40));
    p.setBrush(fur);
    p.drawEllipse(body, size.width() * 0.22, size.height() * 0.24);
    p.drawEllipse(body + QPointF(size.width() * 0.16, -size.height() * 0.26 + 6 * std::sin(phase)),
                  size.height() * 0.16, size.height() * 0.15);
    // save and restore confine the tail's translate and rotate, so the eye and shadow drawn
    // afterwards use plain coordinates.
    p.save();
    p.translate(body - QPointF(size.width() * 0.2, 0));
    p.rotate(30 * std::sin(phase * 2));
    // The rectangle spans from -0.12 width to 0, so it sticks out to the left of the pivot and
    // rotates about its right end.
    p.drawRoundedRect(QRectF(-size.width() * 0.12, -8, size.width() * 0.12, 16), 8, 8);
    p.restore();
    p.setBrush(QColor(40, 30, 20, 200));
    p.drawEllipse(body + QPointF(size.width() * 0.19, -size.height() * 0.28), 5, 5);
    p.setBrush(QColor(0, 0, 0, 60)); // soft shadow, half transparent
    p.drawEllipse(QPointF(body.x(), size.height() * 0.9), size.width() * 0.2, 10);
    return image;
}

// Takes the samples by value so sorting leaves the caller's vector alone. For an even count it
// returns the upper middle: 30 samples give index 15.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    // Nanoseconds become fractional milliseconds, which the %.2f figures need.
    return t.nsecsElapsed() / 1e6;
}

// Processor time of this process: on a busy machine wall time also counts
// the time other processes held the core.
double cpuMs() {
    // Only differences of this value are printed, so the clock's starting point does not matter.
    return std::clock() * 1000.0 / CLOCKS_PER_SEC;
}

// Passes ok through, so callers can write the test and the early return in one line.
bool check(bool ok, const QString& error) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
    }
    return ok;
}

bool benchMovie(const QString& movPath) {
    QString error;
    {
        QElapsedTimer timer;
        timer.start();
        media::MovWriter writer;
        bool ok = writer.open(movPath, QSize(760, 512), 24, &error);
        // Writing stops at the first failure, so error keeps that failure's message. Drawing time
        // falls inside the timer.
        for (int i = 0; ok && i < 192; ++i) {
            ok = writer.write(drawPet(i, QSize(760, 512), true), &error);
        }
        // finish runs only when every write succeeded.
        if (!check(ok && writer.finish(&error), error)) {
            return false;
        }
        std::printf("MOV write (192 x 760x512, drawing included): %.0f ms, %.1f MB\n",
                    msSince(timer), QFileInfo(movPath).size() / 1e6);
    }

    std::vector<double> opens;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each reader is released at the end of its iteration, so the 30 opens do not pile up in
        // memory.
        auto movie = media::MovieReader::open(movPath, &error);
        if (!check(movie && movie->frameCount() == 192, error)) {
            return false;
        }
        opens.push_back(msSince(timer));
    }
    std::printf("open + list 192 frames: median %.2f ms (min %.2f)\n", median(opens),
                *std::min_element(opens.begin(), opens.end()));

    // uordblks counts bytes in chunks handed out from the heap. Blocks that malloc maps on their
    // own are not counted here.
    const size_t heapBefore = mallinfo2().uordblks;
    auto movie = media::MovieReader::open(movPath, &error);
    const size_t heapAfter = mallinfo2().uordblks;
    std::printf("heap held by an open movie: %zu bytes = %.1f bytes per frame (everything: "
                "frame list, packet index, mapping bookkeeping)\n",
                heapAfter - heapBefore, double(heapAfter - heapBefore) / movie->frameCount());

    std::vector<double> decodes;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Because 37 and 192 share no factor, the indexes i * 37 % 192 are all different for the
        // 60 samples (0, 37, 74, ..., 185, 30...). No frame is decoded twice, and frames are not
        // read in order.
        auto image = movie->frames()[(i * 37) % 192]->decode(&error);
        if (!check(image.has_value(), error)) {
            return false;
        }
        decodes.push_back(msSince(timer));
    }
    std::printf("decode one 760x512 frame to premultiplied ARGB: median %.2f ms (min %.2f)\n",
                median(decodes), *std::min_element(decodes.begin(), decodes.end()));
    return true;
}

bool benchMp4(const QString& path, const std::vector<QImage>& frames) {
    QString error;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    media::Mp4Writer writer;
    // 3000000 bits per second is the 3 Mbit/s in the printout. 240 frames at 24 per second make 10
    // seconds of video.
    bool ok = writer.open(path, QSize(760, 360), 24, 3000000, &error);
    for (int i = 0; ok && i < 240; ++i) {
        // With the 48 prepared frames, i % size shows each frame 5 times.
        ok = writer.write(frames[i % frames.size()], &error);
    }
    if (!check(ok && writer.finish(&error), error)) {
        return false;
    }
    std::printf("MP4 write (240 x 760x360, H.264 3 Mbit/s, one thread): %.0f ms wall, %.0f ms "
                "CPU, %.2f MB\n",
                msSince(timer), cpuMs() - cpuStart, QFileInfo(path).size() / 1e6);
    return true;
}

bool benchGif(const QString& path, const std::vector<QImage>& frames) {
    QString error;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    media::GifWriter writer;
    bool ok = writer.open(path, QSize(760, 360), &error);
    for (int i = 0; ok && i < 240; ++i) {
        // Each frame's delay is 1/24 s, matching the MP4's frame rate.
        ok = writer.write(frames[i % frames.size()], 1.0 / 24, &error);
    }
    if (!check(ok && writer.finish(&error), error)) {
        return false;
    }
    std::printf("GIF write (240 x 760x360, per-frame palettes, dithered): %.0f ms wall, %.0f ms "
                "CPU, %.1f MB\n",
                msSince(timer), cpuMs() - cpuStart, QFileInfo(path).size() / 1e6);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A platform the user sets is kept. Otherwise offscreen lets QGuiApplication start without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // An optional argument runs one part only: "movie", "mp4" or "gif".
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // With no argument every part runs. A word other than the three names runs nothing and still
    // returns 0.
    const auto runs = [&](const char* part) { return only.isEmpty() || only == part; };

    if (runs("movie") && !benchMovie(dir.filePath("clip.mov"))) {
        return 1;
    }
    // Exporter-sized outputs: 240 frames of 760 x 360. Frames are drawn
    // beforehand (48 distinct ones, cycled) so only the writers are timed.
    std::vector<QImage> frames;
    // Frames are drawn only when a part needs them.
    if (runs("mp4") || runs("gif")) {
        for (int i = 0; i < 48; ++i) {
            frames.push_back(drawPet(i, QSize(760, 360), false));
        }
    }
    // The first failing part returns 1, and the parts after it are skipped.
    if (runs("mp4") && !benchMp4(dir.filePath("clip.mp4"), frames)) {
        return 1;
    }
    if (runs("gif") && !benchGif(dir.filePath("clip.gif"), frames)) {
        return 1;
    }
    return 0;
}
