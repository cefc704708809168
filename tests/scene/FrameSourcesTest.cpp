/*
 * Checks how clip frames are found and loaded: the time-to-frame rules of the idle loops and of
 * the feeding sequence, and which movie or picture folder each clip or kitten kind reads. It
 * checks that each frame list is built once and shared as lazy textures, and that launch
 * preloading fills lists and warms their first frames on the global thread pool. It also checks
 * that missing, short, long or corrupt resources fail with the resource named. The resource folder
 * is global, so each fixture sets it in SetUp.
 */
#include "ClipFixtures.h"

#include "model/ShopArtwork.h"
#include "scene/FrameSources.h"
#include "scene/GoldenFoodArt.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenSniffArt.h"
#include "scene/KittenIdleVideo.h"

#include "platform/media/MovWriter.h"

#include "platform/stage/TextureCache.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

TEST(FrameIndexRules, GoldenIdleLoop) {
    // 120 frames over 5 s at 24 a second: 2.5 s gives 60, 4.99 s gives 119.76 floored to 119, and
    // 12.5 s wraps to 2.5 s. Negative times clamp to frame 0 rather than wrapping.
    const std::pair<double, int> cases[] = {{0.0, 0}, {2.5, 60}, {4.99, 119}, {4.999, 119},
                                            {5.0, 0}, {-1.0, 0}, {12.5, 60}};
    for (auto [t, frame] : cases) {
        EXPECT_EQ(GoldenIdleVideo::frameIndex(t), frame) << "t = " << t;
    }
}

TEST(FrameIndexRules, KittenIdleLoopNeverShowsTheLastFrame) {
    // The kitten loop spreads 5 s over frames 0 to 118 only: 2.5 s gives 2.5 / 5 × 119 = 59.5,
    // floored to 59, and 4.99 s gives 118.
    const std::pair<double, int> cases[] = {{0.0, 0}, {2.5, 59}, {4.99, 118},
                                            {5.0, 0}, {-3.0, 0}, {7.5, 59}};
    for (auto [t, frame] : cases) {
        EXPECT_EQ(KittenIdleVideo::frameIndex(t), frame) << "t = " << t;
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(KittenIdleVideo::frameIndex(i * 0.0123), 119);
    }
}

TEST(FrameIndexRules, FeedingSequenceIsClamped) {
    // Clamped at both ends at 24 a second: 0.5 s gives 12, and 11 s stops at the last of 241
    // pictures, whose duration is 241 / 24 s.
    EXPECT_EQ(GoldenFoodArt::frameIndex(-1.0), 0);
    EXPECT_EQ(GoldenFoodArt::frameIndex(0.5), 12);
    EXPECT_EQ(GoldenFoodArt::frameIndex(11.0), 240);
    EXPECT_NEAR(GoldenFoodArt::duration, 10.041666666666666, 1e-12);
}

class FrameSourcesTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }
};

// A copy of a texture's source name and index, so the checks below compare plain values.
struct Identity {
    QString name;
    int idx;
    const QString& sourceName() const { return name; }
    int index() const { return idx; }
};

Identity imageOf(const stage::TexturePtr& texture) {
    return {texture->sourceName(), texture->index()};
}

TEST_F(FrameSourcesTest, ClipNamesFindTheirMovies) {
    struct Case {
        const char* clip;
        const char* file;
        std::size_t count;
    };
    // Unknown and empty names fall back to the excited movie; food reads the feeding picture
    // sequence and look reads the self-play movie.
    const Case cases[] = {
        {"food", "feed_000.png", 241},
        {"look", "self-play.mov", 168},
        {"sniff-walk", "sniff-aligned.mov", 192},
        {"treats", "treat.mov", 192},
        {"fetching", "fetch.mov", 192},
        {"petting", "petting.mov", 192},
        {"fetch-alternate", "fetch-alternate.mov", 192},
        {"moonwalk", "excited.mov", 192},
        {"", "excited.mov", 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const FrameList& frames = framesForClip(c.clip);
        ASSERT_EQ(frames.size(), c.count);
        EXPECT_TRUE(imageOf(frames.front()).sourceName().endsWith(c.file))
            << qPrintable(imageOf(frames.front()).sourceName());
        EXPECT_EQ(imageOf(frames.back()).index(), int(c.count) - 1);
    }
    EXPECT_EQ(&framesForClip("food"), &GoldenFoodArt::frames());
    EXPECT_EQ(&framesForClip("look"), &GoldenSniffArt::frames());
    EXPECT_EQ(&framesForClip("moonwalk"), &framesForClip("excited"));
}

TEST_F(FrameSourcesTest, SourcesAreFilledOnceAndShared) {
    const FrameList& first = GoldenIdleVideo::frames();
    const stage::TexturePtr frame0 = first.front();
    const FrameList& second = GoldenIdleVideo::frames();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.front(), frame0);
    EXPECT_EQ(first.size(), 120u);
    EXPECT_EQ(KittenIdleVideo::frames().size(), 120u);
    EXPECT_EQ(goldenSleepFrames().size(), 120u);
    EXPECT_EQ(goldenSeatedStill(), goldenSeatedStill());
    // Every texture reports lazy: pictures are decoded on use, as the cache counts in the preload
    // test show.
    for (const auto& texture : first) {
        EXPECT_TRUE(texture->isLazy());
    }
}

TEST_F(FrameSourcesTest, KittenSourcesByKind) {
    const std::size_t counts[] = {192, 192, 192, 190, 185, 202, 192, 192, 192};
    const char* movies[] = {"kitten-scratch", "kitten-yarn",       "kitten-self-play",
                            "kitten-treat",   "kitten-tail-chase", "kitten-water",
                            "kitten-yawn",    "kitten-chin",       "kitten-sleep"};
    const char* folders[] = {"/KittenEntry/",      "/KittenYarnEntry/", "/KittenSelfPlayEntry/",
                             "/KittenTreatEntry/", "/KittenTailEntry/", "/KittenWaterEntry/",
                             "/KittenYawnEntry/",  "/KittenChinEntry/", "/KittenSleepEntry/"};
    // Kinds 0 to 8 index the kitten movies and their entry-flow folders in the same order; each
    // flow folder holds flow-000 to flow-118.
    for (int kind = 0; kind < 9; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(kittenClipFrames(kind).size(), counts[kind]);
        EXPECT_TRUE(imageOf(kittenClipFrames(kind).front())
                        .sourceName()
                        .endsWith(QString(movies[kind]) + ".mov"));
        const FrameList& flows = kittenEntryFlowFrames(kind);
        ASSERT_EQ(flows.size(), 119u);
        EXPECT_TRUE(imageOf(flows[118]).sourceName().contains(folders[kind]));
        EXPECT_TRUE(imageOf(flows[118]).sourceName().endsWith("flow-118.png"));
        EXPECT_EQ(&kittenEntryFlowFrames(kind), &flows);
    }
}

TEST_F(FrameSourcesTest, LaunchPreloadsFillWithoutBlocking) {
    preloadLaunchFrames();
    // The preload works on the global thread pool, so waiting for it keeps the checks below from
    // racing the worker.
    QThreadPool::globalInstance()->waitForDone();
    // Already filled by the worker: the same arrays come back.
    EXPECT_EQ(framesForClip("petting").size(), 192u);
    EXPECT_EQ(GoldenFoodArt::frames().size(), 241u);
    EXPECT_EQ(GoldenSniffArt::frames().size(), 168u);
    EXPECT_EQ(GoldenIdleVideo::frames().size(), 120u);
    // The first frames were decoded into the shared cache by the worker.
    stage::TextureCache& cache = stage::TextureCache::shared();
    // Misses are counted before touching three frames: the first petting frame, the last warmed
    // feeding frame and the first sniff frame. Finding no new miss means the worker already
    // decoded them.
    const qint64 misses = cache.misses();
    framesForClip("petting").front()->image();
    GoldenFoodArt::frames()[FrameSources::warmFrameCount - 1]->image();
    GoldenSniffArt::frames().front()->image();
    EXPECT_EQ(cache.misses(), misses);
    // ... and only those: a later frame is decoded on use.
    GoldenFoodArt::frames()[200]->image();
    EXPECT_EQ(cache.misses(), misses + 1);
}

TEST(ResourceFolderTest, TheShopsPicturesComeFromTheFolderTheMoviesDo) {
    // A binary started away from its resources is given one folder for all
    // of them: the shop's pictures must not look beside the binary instead.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 4 × 2 sheet of 64-pixel cells, each with a 20 × 12 red patch 10 pixels in; the expected
    // picture is that patch grown by 8 pixels in each dimension.
    QImage sheet(4 * 64, 2 * 64, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int cell = 0; cell < 8; ++cell) {
        painter.fillRect(QRect((cell % 4) * 64 + 10, (cell / 4) * 64 + 10, 20, 12), Qt::red);
    }
    painter.end();
    ASSERT_TRUE(sheet.save(dir.filePath("ShopProducts.png")));
    FrameSources::setResourceFolder(dir.path());
    const std::optional<QImage> ball = ShopArtwork::image(QStringLiteral("cloud-ball"));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->size(), QSize(20 + 8, 12 + 8));
}

// Broken resources: the loaders name the resource and what is wrong with it.
class BrokenResourceTest : public ::testing::Test {
protected:
    // Each test gets an empty temporary resource folder holding only the movie subfolder, so
    // loaders see just the files that test writes.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/PuppyVideo");
        FrameSources::setResourceFolder(dir.path());
    }
    // Writes count plain 8 × 8 red frames; an ASSERT inside a void helper only leaves the helper,
    // not the calling test.
    void writeMovie(const QString& name, int count) {
        QString error;
        ASSERT_TRUE(clipfixtures::writeMovie(dir.path() + "/PuppyVideo/" + name + ".mov", count,
                                             QSize(8, 8), Qt::red, &error))
            << qPrintable(error);
    }
    QTemporaryDir dir;
};

TEST_F(BrokenResourceTest, WrongFrameCountsAreRefusedBothWays) {
    writeMovie("short", 119);
    writeMovie("long", 121);
    writeMovie("exact", 120);
    QString error;
    EXPECT_FALSE(tryLoadMovieFrames("short", 120, &error));
    EXPECT_TRUE(error.contains("short.mov")) << qPrintable(error);
    EXPECT_TRUE(error.contains("119")) << qPrintable(error);
    EXPECT_FALSE(tryLoadMovieFrames("long", 120, &error));
    EXPECT_TRUE(error.contains("long.mov") && error.contains("121")) << qPrintable(error);
    const auto exact = tryLoadMovieFrames("exact", 120, &error);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 120u);
    // One picture stored 120 times: each frame keeps its place, and all
    // share one decoded picture.
    EXPECT_EQ(exact->back()->index(), 119);
    EXPECT_EQ(exact->back()->pixelsId(), exact->front()->pixelsId());
}

TEST_F(BrokenResourceTest, MissingResourcesAreNamed) {
    QString error;
    EXPECT_FALSE(tryLoadMovieFrames("absent", 120, &error));
    EXPECT_TRUE(error.contains("absent.mov")) << qPrintable(error);
    EXPECT_FALSE(tryLoadStillTexture("NoStill", &error));
    EXPECT_TRUE(error.contains("NoStill.png")) << qPrintable(error);
    QDir().mkpath(dir.path() + "/Seq");
    QString ignored;
    media::PictureSequence::writePng(dir.path() + "/Seq/feed_000.png",
                                     clipfixtures::plain(QSize(4, 4), Qt::red), &ignored);
    // Only feed_000 exists, so asking for two pictures fails and must name the first missing one.
    EXPECT_FALSE(tryLoadPictureSequence("Seq", "feed_%03d", 2, &error));
    EXPECT_TRUE(error.contains("feed_001")) << qPrintable(error);
}

TEST_F(BrokenResourceTest, CorruptMovieIsRefused) {
    // A PNG saved under a .mov name: the file exists but is not a movie.
    clipfixtures::plain(QSize(2, 2), Qt::red).save(dir.path() + "/PuppyVideo/bad.mov", "PNG");
    QString error;
    EXPECT_FALSE(tryLoadMovieFrames("bad", 1, &error));
    EXPECT_TRUE(error.contains("bad.mov")) << qPrintable(error);
}

TEST_F(BrokenResourceTest, FatalWhenASourceIsShort) {
    // The kitten idle source needs 120 frames; with 119 the process must stop, printing the file
    // name and the count found.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeMovie("kitten-idle", 119);
    EXPECT_DEATH(KittenIdleVideo::frames(), "kitten-idle.mov.*119");
}

} // namespace
