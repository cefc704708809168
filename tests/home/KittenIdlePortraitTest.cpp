/*
 * Checks the kitten idle scene through a stage::SceneView whose clock the fixture drives by hand.
 * It covers where the kitten square sits for several view sizes, which video frame shows as clock
 * time passes, and that resizing or pausing keeps the loop's timing. The fixture's frameAt sets
 * the clock and renders one frame, and shownFrame reads the index of the texture on the kitten
 * sprite. The last test checks that the KittenIdlePortrait widget, which holds its own view and
 * scene, resizes the scene along with itself.
 */
#include "home/KittenIdlePortrait.h"
#include "home/KittenIdleScene.h"

#include "ClipFixtures.h"

#include "platform/stage/SceneView.h"
#include "scene/KittenIdleVideo.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class KittenIdlePortraitTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }

    // A scene presented in a view of `size`, its frames driven by hand.
    std::shared_ptr<KittenIdleScene> presented(QSize size) {
        view.resize(size);
        // The lambda reads the member through this, so every later frame sees the time that
        // frameAt sets.
        view.setClock([this] { return clock; });
        // The scene is always made at 304 by 180; the cases below show the kitten laid out for
        // whatever view it is presented in.
        auto scene = std::make_shared<KittenIdleScene>(QSizeF(304, 180));
        view.presentScene(scene);
        return scene;
    }
    int shownFrame(const KittenIdleScene& scene) const {
        const stage::TexturePtr& texture = scene.kitten->texture();
        EXPECT_TRUE(texture && texture->sourceName().endsWith("kitten-idle.mov"));
        // -1 marks a kitten with no texture, and the EXPECT above has already failed in that case.
        return texture ? texture->index() : -1;
    }
    // Frames render only here, so a test controls exactly which clock times the scene sees.
    void frameAt(double t) {
        clock = t;
        view.frame();
    }

    stage::SceneView view;
    double clock = 0;
};

} // namespace

TEST_F(KittenIdlePortraitTest, TheKittenIsALargeCentredSquare) {
    struct Case {
        QSize view;
        double side;
        QPointF centre;
    };
    // Each case gives the view size, the expected square side and a centre at half the view, so
    // 500 by 200 puts the centre at 250, 100. The tall 100 by 300 view gets side 140, so the side
    // is not a fixed share of the height alone.
    const Case cases[] = {
        {{304, 180}, 306, {152, 90}}, {{500, 200}, 340, {250, 100}}, {{100, 300}, 140, {50, 150}}};
    for (const Case& c : cases) {
        auto scene = presented(c.view);
        // Streaming the width identifies which case failed.
        EXPECT_EQ(scene->kitten->size(), QSizeF(c.side, c.side)) << c.view.width();
        EXPECT_EQ(scene->kitten->position(), c.centre) << c.view.width();
        EXPECT_EQ(scene->kitten->anchorPoint(), QPointF(0.5, 0.5));
        EXPECT_EQ(scene->kitten->parent(), scene.get());
    }
}

TEST_F(KittenIdlePortraitTest, TheLoopStartsAtTheFirstUpdateAndRepeatsEveryFiveSeconds) {
    auto scene = presented(QSize(304, 180));
    EXPECT_EQ(shownFrame(*scene), 0); // before any update
    struct Step {
        double t;
        int frame;
    };
    // The first update at t 100 becomes startedAt, so loop time is t minus 100 wrapped at 5 s. At
    // 104.99 frame 118 still shows, 105 wraps to frame 0, and 107.5 shows the same frame 59 as
    // 102.5.
    const Step steps[] = {{100, 0}, {100.5, 11}, {102.5, 59}, {104.99, 118}, {105, 0}, {107.5, 59}};
    for (const Step& s : steps) {
        frameAt(s.t);
        EXPECT_EQ(shownFrame(*scene), s.frame) << s.t;
    }
    EXPECT_EQ(scene->startedAt, 100);
}

TEST_F(KittenIdlePortraitTest, ResizingRelaysOutWithoutRestartingTheLoop) {
    auto scene = presented(QSize(304, 180));
    frameAt(10);
    frameAt(12.5);
    // After the resize, the frame at the same time 12.5 shows a new layout while loop time stays
    // at 2.5 s, so frame 59 shows and startedAt is still 10.
    view.resize(500, 200);
    frameAt(12.5);
    EXPECT_EQ(scene->kitten->size(), QSizeF(340, 340));
    EXPECT_EQ(scene->kitten->position(), QPointF(250, 100));
    EXPECT_EQ(shownFrame(*scene), 59);
    EXPECT_EQ(scene->startedAt, 10);
}

TEST_F(KittenIdlePortraitTest, FramesResumingAfterAStopContinueTheLoop) {
    auto scene = presented(QSize(304, 180));
    frameAt(10);
    frameAt(11); // loop time 1 s: frame 23
    ASSERT_EQ(shownFrame(*scene), 23);
    view.setPaused(true);
    view.setPaused(false);
    frameAt(500); // a long time hidden
    // The first frame after the stop repeats the frame from before it instead of jumping by the
    // 489 s gap. The loop then runs on from there, so 1.5 s later it is at loop time 2.5.
    EXPECT_EQ(shownFrame(*scene), 23);
    frameAt(501.5);
    EXPECT_EQ(shownFrame(*scene), KittenIdleVideo::frameIndex(2.5));
}

TEST_F(KittenIdlePortraitTest, ThePortraitPresentsAKittenSceneMadeAt304By180) {
    KittenIdlePortrait portrait;
    ASSERT_TRUE(portrait.scene());
    EXPECT_EQ(portrait.sceneView()->scene(), portrait.scene());
    // The size hint matches the scene's design size of 304 by 180.
    EXPECT_EQ(portrait.sizeHint(), QSize(304, 180));
    portrait.resize(304, 180);
    portrait.show();
    EXPECT_EQ(portrait.scene()->size(), QSizeF(304, 180));
    EXPECT_EQ(portrait.scene()->kitten->size(), QSizeF(306, 306));
    portrait.resize(500, 200);
    // A shown widget gets its resize through the event loop, so events must be processed before
    // the scene follows to 500 by 200.
    QApplication::processEvents();
    EXPECT_EQ(portrait.scene()->size(), QSizeF(500, 200));
    EXPECT_EQ(portrait.scene()->kitten->size(), QSizeF(340, 340));
}
