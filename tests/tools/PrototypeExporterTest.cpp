/*
 * Tests the puppy preview exporter end to end, writing into a temporary folder and reading the
 * results back. `readGif` decodes each written GIF into frames, a summed delay and a loop count.
 * Frames and stills are compared by mean difference. The portrait and full-body tests check frame
 * counts, timing, size, and that each still matches one GIF frame. The failure test checks three
 * things: a clashing name or an unmakeable folder returns a message and leaves no files behind,
 * and a still that cannot be written leaves an older GIF unchanged.
 */
#include "tools/PrototypeExporter.h"
#include "ExportedPictures.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using exported::meanDifference;
using exported::readFile;

// Decoded GIF contents. `totalDelay` is the sum of every frame's delay, and `loopCount` is as
// `QImageReader` reports it.
struct Gif {
    std::vector<QImage> frames;
    int totalDelay = 0; // ms
    int loopCount = 0;
};

// Reads frames until `read()` returns a null image, which is how `QImageReader` signals the end or
// a decode failure. An unreadable path therefore gives zero frames.
Gif readGif(const QString& path) {
    Gif gif;
    QImageReader reader(path);
    gif.loopCount = reader.loopCount();
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        // Converting to RGBA8888 gives every frame the same pixel format, whatever the GIF decoder
        // returns.
        gif.frames.push_back(frame.convertToFormat(QImage::Format_RGBA8888));
        // Asked after each read, so the delays of all frames are summed.
        gif.totalDelay += reader.nextImageDelay();
    }
    return gif;
}

} // namespace

TEST(PrototypeExporter, PortraitsWriteTheirGifAndStills) {
    // The wake into /tmp/x/wake.gif (a folder made on the way), then the idle
    // loop beside it: each GIF as long as its frames, each still the GIF's
    // own picture of its frame.
    QTemporaryDir dir;
    // One row per portrait kind: `wake` selects the wake animation, `name` is the GIF path under
    // the temporary folder, `frames` is the expected count, and `first` and `second` are the
    // stills written beside it.
    struct Case {
        bool wake;
        const char* name;
        int frames;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {true, "x/wake.gif", 144, "GoldenPuppy-wake-start.png", "GoldenPuppy-wake-peak.png"},
        {false, "x/puppy.gif", 96, "GoldenPuppy-open.png", "GoldenPuppy-blink.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        // A `std::nullopt` result means success; any message would fail here before the file is
        // read.
        ASSERT_EQ(PrototypeExporter::writePortrait(path, c.wake), std::nullopt);
        const Gif gif = readGif(path);
        ASSERT_EQ(int(gif.frames.size()), c.frames);
        EXPECT_EQ(gif.loopCount, -1); // for ever
        // Each frame lasts 1000/24 ms in total, so 144 frames give 6000 ms and 96 frames give 4000
        // ms.
        EXPECT_EQ(gif.totalDelay, c.frames * 1000 / 24);
        EXPECT_EQ(gif.frames[0].size(), QSize(600, 480));
        // The stills land in the GIF's own folder, `x/`, under fixed names, not under names
        // derived from the GIF.
        const QImage first(dir.filePath(QStringLiteral("x/") + c.first));
        const QImage second(dir.filePath(QStringLiteral("x/") + c.second));
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        EXPECT_LT(meanDifference(first, gif.frames[0]), 2.0);
        // The second still matches frame 64 in both cases. The 2.0 limit allows small differences
        // between the PNG and the decoded GIF frame.
        EXPECT_LT(meanDifference(second, gif.frames[64]), 2.0);
        EXPECT_GT(meanDifference(first, second), 0.05); // the eyes moved
    }
    // Two GIFs plus two stills each make six files, so nothing else was written.
    EXPECT_EQ(QDir(dir.filePath("x")).entryList(QDir::Files).size(), 6);
}

TEST(PrototypeExporter, FullBodyWritesItsGifAndPeak) {
    QTemporaryDir dir;
    const QString path = dir.filePath("body.gif");
    // 192 frames at 24 per second give the 8000 ms checked below.
    ASSERT_EQ(PrototypeExporter::writeFullBody(path), std::nullopt);
    const Gif gif = readGif(path);
    ASSERT_EQ(gif.frames.size(), 192u);
    EXPECT_EQ(gif.totalDelay, 8000);
    const QImage peak(dir.filePath("GoldenPuppy-full-body-peak.png"));
    ASSERT_FALSE(peak.isNull());
    EXPECT_EQ(peak.size(), QSize(600, 480));
    EXPECT_LT(meanDifference(peak, gif.frames[80]), 2.0);
    EXPECT_GT(meanDifference(gif.frames[0], gif.frames[80]), 0.5); // it bowed
}

TEST(PrototypeExporter, FailuresKeepOlderFilesAndSayWhy) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A GIF named like its own still, and a folder that cannot be made.
    const QString clash = dir.filePath("GoldenPuppy-open.png");
    // The GIF path equals the name of its own "open" still, so the call must fail and name that
    // path.
    const auto named = PrototypeExporter::writePortrait(clash, false);
    ASSERT_TRUE(named.has_value());
    EXPECT_TRUE(named->contains(clash)) << named->toStdString();
    // `blocker` is a plain file, so no folder can be made beneath it.
    const auto blocked = PrototypeExporter::writePortrait(dir.filePath("blocker/p.gif"), false);
    ASSERT_TRUE(blocked.has_value());
    EXPECT_TRUE(blocked->startsWith("Cannot export puppy preview")) << blocked->toStdString();
    // Neither failed call left a GIF, a still or a folder behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"blocker"});

    // A still that cannot be written (a folder holds its name): the older
    // GIF stays as it was.
    const QString path = dir.filePath("puppy.gif");
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older GIF");
    older.close();
    // A folder under the blink still's name makes that still unwritable.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("GoldenPuppy-blink.png")));
    const auto still = PrototypeExporter::writePortrait(path, false);
    ASSERT_TRUE(still.has_value());
    EXPECT_TRUE(still->contains("GoldenPuppy-blink.png")) << still->toStdString();
    // The older GIF's bytes are unchanged, so the GIF is not replaced when a still fails.
    EXPECT_EQ(readFile(path), "an older GIF");
}
