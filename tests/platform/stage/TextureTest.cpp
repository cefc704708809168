/*
 * Tests the texture layer: the TextureCache's byte budget and least-recently-used eviction, lazy
 * textures that decode a CompactImage only on first use, pixel sharing between textures,
 * sub-rectangles, decode failures and background preloading. The shared cache is global, so tests
 * that use it hold a SharedCacheBudget, which empties it and sets a budget on entry and restores
 * both on exit. FakeCompactImage's decode counter then shows whether a picture came from the cache
 * or was decoded again.
 */
#include "platform/stage/Texture.h"
#include "platform/stage/Renderer.h"
#include "platform/stage/Scene.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/TextureCache.h"

#include "StageTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace stage;
using stagetest::FakeCompactImage;
using stagetest::solidImage;

namespace {

// Gives the shared cache a small budget for one test and restores it.
class SharedCacheBudget {
public:
    // The old budget is saved before clearing so the destructor can restore it; clearing keeps
    // earlier tests' pictures from counting against this one.
    explicit SharedCacheBudget(qint64 bytes) : m_old(TextureCache::shared().budgetBytes()) {
        TextureCache::shared().clear();
        TextureCache::shared().setBudgetBytes(bytes);
    }
    ~SharedCacheBudget() {
        TextureCache::shared().clear();
        TextureCache::shared().setBudgetBytes(m_old);
    }

private:
    qint64 m_old;
};

} // namespace

TEST(TextureCacheBudget, EvictsLeastRecentlyUsedAndNeverExceedsTheBudget) {
    TextureCache cache(1000);
    const QImage tile = solidImage(10, 10, Qt::red); // 400 bytes
    cache.insert("a", tile);
    // Two tiles use 800 of 1000 bytes; a third would need 1200, so one must go.
    cache.insert("b", tile);
    EXPECT_EQ(cache.usedBytes(), 800);
    ASSERT_TRUE(cache.find("a")); // a is now the most recent
    cache.insert("c", tile);
    EXPECT_TRUE(cache.contains("a"));
    // b, the least recently used, is the one evicted.
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_LE(cache.usedBytes(), 1000);

    // Larger than the whole budget: handed out, never kept.
    const auto big = cache.obtain("big", [] { return solidImage(20, 20, Qt::blue); });
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), 20);
    EXPECT_FALSE(cache.contains("big"));

    // Lowering the budget to 500 leaves room for only one 400-byte tile.
    cache.setBudgetBytes(500);
    EXPECT_LE(cache.usedBytes(), 500);
    EXPECT_EQ(cache.count(), 1);
}

TEST(TextureCacheBudget, SharedCacheStaysWithinBudgetWhateverTheNumberOfTextures) {
    // Each 32 by 32 frame is 4096 bytes, so 64 KiB holds 16 of the 200 frames.
    SharedCacheBudget budget(64 * 1024);
    std::vector<std::shared_ptr<FakeCompactImage>> sources;
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 200; ++i) {
        sources.push_back(
            std::make_shared<FakeCompactImage>("frames.mov", i, QSize(32, 32), QColor(i, 0, 0)));
        textures.push_back(Texture::fromCompactImage(sources.back()));
    }
    auto scene = std::make_shared<Scene>(QSizeF(40, 40));
    auto sprite = SpriteNode::create(textures[0], QSizeF(40, 40));
    sprite->setPosition(20, 20);
    scene->addChild(sprite);
    Renderer renderer;
    for (const TexturePtr& t : textures) {
        sprite->setTexture(t);
        const QImage image = renderer.renderScene(*scene);
        // The budget must hold after every render, not only at the end.
        EXPECT_LE(TextureCache::shared().usedBytes(), 64 * 1024);
        EXPECT_EQ(qRed(image.pixel(20, 20)), t->index());
    }
    // Drawing the same frame again finds it decoded.
    const int before = sources.back()->decodes;
    (void)renderer.renderScene(*scene);
    EXPECT_EQ(sources.back()->decodes, before);
}

TEST(TextureLazy, IdentitySizeAndDecodeOnFirstUse) {
    SharedCacheBudget budget(1 << 20);
    auto source = std::make_shared<FakeCompactImage>("PuppyVideo/idle.mov", 17, QSize(76, 36),
                                                     QColor(Qt::green));
    auto texture = Texture::fromCompactImage(source);
    EXPECT_EQ(texture->pixelSize(), QSize(76, 36));
    EXPECT_EQ(texture->sourceName(), "PuppyVideo/idle.mov");
    EXPECT_EQ(texture->index(), 17);
    EXPECT_EQ(texture->identity(), "PuppyVideo/idle.mov#17");
    // Creating the texture and asking its size, name and index decode nothing.
    EXPECT_EQ(source->decodes, 0);
    EXPECT_EQ(texture->image().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(texture->image().size(), QSize(76, 36));
    EXPECT_EQ(source->decodes, 1);
}

// A movie's repeated frame is decoded and scaled once, keeps its own
// identity, and switching a sprite to it paints nothing new; a texture of
// another size, or of a picture held in memory, is never taken for it.
TEST(TextureLazy, TexturesOfTheSamePixelsShareTheirPictures) {
    SharedCacheBudget budget(1 << 20);
    auto first = std::make_shared<FakeCompactImage>("clip.mov", 0, QSize(32, 32), Qt::red);
    auto again = std::make_shared<FakeCompactImage>("clip.mov", 5, QSize(32, 32), Qt::red);
    auto other = std::make_shared<FakeCompactImage>("clip.mov", 6, QSize(32, 32), Qt::blue);
    const TexturePtr a = Texture::fromCompactImage(first);
    // b is made with a as its reference: it shares a's pixelsId but keeps its own uniqueId and
    // identity.
    const TexturePtr b = Texture::fromCompactImage(again, a);
    const TexturePtr c = Texture::fromCompactImage(other);
    EXPECT_EQ(b->pixelsId(), a->pixelsId());
    EXPECT_NE(b->uniqueId(), a->uniqueId());
    EXPECT_EQ(b->identity(), "clip.mov#5");
    EXPECT_NE(c->pixelsId(), a->pixelsId());
    auto small = std::make_shared<FakeCompactImage>("clip.mov", 7, QSize(16, 16), Qt::red);
    EXPECT_NE(Texture::fromCompactImage(small, a)->pixelsId(), a->pixelsId()) << "another size";
    EXPECT_NE(Texture::fromCompactImage(again, Texture::fromImage(solidImage(32, 32, Qt::red)))
                  ->pixelsId(),
              b->pixelsId())
        << "not a compact picture";

    auto scene = std::make_shared<Scene>(QSizeF(60, 60));
    auto sprite = SpriteNode::create(a, QSizeF(48, 48)); // scaled: a kept picture
    sprite->setPosition(30, 30);
    scene->addChild(sprite);
    Renderer renderer;
    const QImage drawnA = renderer.renderScene(*scene);
    // The signature is compared after each switch to tell whether the scene must be painted again.
    const uint64_t signatureA = Renderer::signature(*scene);
    const int kept = TextureCache::shared().count();
    sprite->setTexture(b);
    EXPECT_EQ(Renderer::signature(*scene), signatureA) << "the same picture is not painted again";
    EXPECT_EQ(renderer.renderScene(*scene), drawnA);
    // Between them the two sources decoded once.
    EXPECT_EQ(first->decodes + again->decodes, 1);
    EXPECT_EQ(TextureCache::shared().count(), kept) << "nothing new decoded or scaled";
    sprite->setTexture(c);
    EXPECT_NE(Renderer::signature(*scene), signatureA);
    // c has other pixels, so the signature changes, but it decodes only when rendered.
    EXPECT_EQ(other->decodes, 0);
    (void)renderer.renderScene(*scene);
    EXPECT_EQ(other->decodes, 1);

    // Once the shared pictures are evicted, the repeat decodes its own frame.
    TextureCache::shared().clear();
    sprite->setTexture(b);
    EXPECT_EQ(renderer.renderScene(*scene), drawnA);
    EXPECT_EQ(again->decodes, 1);
}

TEST(TextureLazy, SubRectanglesInUnitAndPixelCoordinates) {
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    for (int y = 0; y < 10; ++y) { // top half of the right half: red
        for (int x = 20; x < 40; ++x) {
            picture.setPixelColor(x, y, Qt::red);
        }
    }
    auto sheet = Texture::fromImage(picture, "sheet");
    // Unit rectangles are y up: the top right quarter is (0.5, 0.5, 0.5, 0.5).
    auto quarter = Texture::fromRect(sheet, QRectF(0.5, 0.5, 0.5, 0.5));
    EXPECT_EQ(quarter->pixelSize(), QSize(20, 10));
    // Row 0 of the quarter is the sheet's top row, which is red on the right half.
    EXPECT_EQ(quarter->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(quarter->image().pixelColor(19, 9), QColor(Qt::red));
    // Pixel rectangles use image rows, top first: x 10 to 29 and y 5 to 14, so column 0 is white
    // and column 19 (sheet x 29) is red.
    auto pixels = Texture::fromPixelRect(sheet, QRect(10, 5, 20, 10));
    EXPECT_EQ(pixels->image().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(pixels->image().pixelColor(19, 0), QColor(Qt::red));
    // The identity is the parent's identity followed by @x,y,w,h.
    EXPECT_EQ(pixels->identity(), "sheet#0@10,5,20,10");
    // Clipped to the parent.
    EXPECT_EQ(Texture::fromPixelRect(sheet, QRect(30, 15, 50, 50))->pixelSize(), QSize(10, 5));

    // Sub-rectangles of a lazy texture decode through the cache.
    SharedCacheBudget budget(1 << 20);
    // An 8 by 8 source; the 4 by 4 part at (2, 2) decodes it through the shared cache.
    auto source = std::make_shared<FakeCompactImage>("parts.png", 0, QSize(8, 8), QColor(Qt::blue));
    auto part = Texture::fromPixelRect(Texture::fromCompactImage(source), QRect(2, 2, 4, 4));
    EXPECT_EQ(part->image().size(), QSize(4, 4));
    EXPECT_EQ(part->image().pixelColor(1, 1), QColor(Qt::blue));
}

TEST(TextureLazy, FailedDecodeReportsTheResource) {
    auto source = std::make_shared<FakeCompactImage>("PuppyVideo/sleep.mov", 3, QSize(8, 8),
                                                     QColor(Qt::red), true);
    auto texture = Texture::fromCompactImage(source);
    QString error;
    // tryImage reports the failure by returning false and fills the message, which names the
    // source.
    EXPECT_FALSE(texture->tryImage(&error));
    EXPECT_TRUE(error.contains("sleep.mov")) << error.toStdString();
    // Threadsafe style re-runs the test binary for the death test instead of only forking, which
    // gtest advises when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // image() has no error return, so a failing decode ends the process with a message naming the
    // texture's identity.
    EXPECT_DEATH((void)texture->image(), "PuppyVideo/sleep.mov#3");
}

TEST(TextureLazy, PreloadWarmsTheCacheOnAWorkerAndCallsBackOnTheMainThread) {
    SharedCacheBudget budget(1 << 20);
    std::vector<std::shared_ptr<FakeCompactImage>> sources;
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 5; ++i) {
        sources.push_back(
            std::make_shared<FakeCompactImage>("petting.mov", i, QSize(16, 16), QColor(Qt::red)));
        textures.push_back(Texture::fromCompactImage(sources.back()));
    }
    bool done = false;
    Qt::HANDLE callbackThread = nullptr;
    // The callback records the thread it runs on.
    Texture::preload(textures, [&] {
        done = true;
        callbackThread = QThread::currentThreadId();
    });
    QElapsedTimer timer;
    timer.start();
    // Events are pumped in 10 ms slices for up to 5 s so the queued callback can be delivered on
    // this thread.
    while (!done && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(done);
    // The callback ran on the test's own thread, not the worker.
    EXPECT_EQ(callbackThread, QThread::currentThreadId());
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(sources[i]->decodes, 1);
        (void)textures[i]->image();
        // After preloading, image() finds the picture in the cache and decodes nothing more.
        EXPECT_EQ(sources[i]->decodes, 1); // found in the cache
    }
}
