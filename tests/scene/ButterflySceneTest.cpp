/*
 * Checks a scene that shows one sprite playing the 192-frame butterfly movie from the clip
 * fixtures. The sprite is a square as wide as the scene's shorter side, centred after each update.
 * The movie plays once, timed from the first update, then holds its last frame until restart
 * clears that start time.
 */
#include "ClipFixtures.h"

#include "scene/ButterflyScene.h"

#include <gtest/gtest.h>

namespace {

class ButterflySceneTest : public ::testing::Test {
protected:
    void SetUp() override { clipfixtures::useClipFixtures(); }
};

TEST_F(ButterflySceneTest, FillsTheShorterSideAtTheCentre) {
    ButterflyScene scene(QSizeF(760, 360));
    EXPECT_EQ(scene.backgroundColor().alpha(), 0);
    EXPECT_EQ(scene.scaleMode(), stage::Scene::ScaleMode::ResizeFill);
    ASSERT_EQ(scene.children().size(), 1u);
    EXPECT_EQ(scene.puppy->texture()->index(), 0);
    EXPECT_FALSE(scene.started);
    // Size is checked after an update: 300 × 200 gives a 200 × 200 square centred at (150, 100).
    scene.setSize(QSizeF(300, 200));
    scene.update(1.0);
    EXPECT_EQ(scene.puppy->size(), QSizeF(200, 200));
    EXPECT_EQ(scene.puppy->position(), QPointF(150, 100));
    scene.setSize(QSizeF(200, 300));
    scene.update(1.1);
    EXPECT_EQ(scene.puppy->size(), QSizeF(200, 200));
    EXPECT_EQ(scene.puppy->position(), QPointF(100, 150));
}

TEST_F(ButterflySceneTest, PlaysOnceAndHoldsTheLastFrame) {
    ButterflyScene scene(QSizeF(300, 200));
    // Times count from the first update at 100 s, at 24 frames a second: 0.5 s gives frame 12,
    // 7.99 s gives 191.76 floored to 191, and from 8.0 s on the last frame 191 is held.
    const std::pair<double, int> steps[] = {
        {100.0, 0}, {100.5, 12}, {107.99, 191}, {108.0, 191}, {130.0, 191}};
    for (auto [t, frame] : steps) {
        scene.update(t);
        EXPECT_EQ(scene.puppy->texture()->index(), frame) << "t = " << t;
        EXPECT_TRUE(scene.puppy->texture()->sourceName().endsWith("/butterfly.mov"));
    }
    EXPECT_EQ(*scene.started, 100.0);
    scene.restart();
    EXPECT_FALSE(scene.started);
    EXPECT_EQ(scene.puppy->texture()->index(), 0);
    scene.update(200.0);
    scene.update(200.5);
    EXPECT_EQ(scene.puppy->texture()->index(), 12);
    EXPECT_EQ(&ButterflyScene::frames(), &ButterflyScene::frames());
    EXPECT_EQ(ButterflyScene::frames().size(), 192u);
}

} // namespace
