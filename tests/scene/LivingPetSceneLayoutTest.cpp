/*
 * Checks where the scene puts the pet and its ground line as the scene size, preview mode and
 * growth change, and how a narrow scene pulls the pet and its home back into range. Each test
 * builds a SceneHarness for one breed and reads the scene's state directly after each call.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(LivingPetSceneLayout, GroundLine) {
    SceneHarness h("labrador", QSizeF(180, 170));
    EXPECT_EQ(h.scene->groundY(), 12);
    h.scene->setPreview(true);
    EXPECT_DOUBLE_EQ(h.scene->sceneScale(), 0.98);
    // Preview at 180 x 170 scales by 0.98, so the centred ground would be (170 - 164.64) / 2 =
    // 2.68; the floor of 8 wins.
    EXPECT_DOUBLE_EQ(h.scene->groundY(), std::max((170 - 168 * 0.98) / 2, 8.0));
    EXPECT_DOUBLE_EQ(h.scene->groundY(), 8);
    h.scene->setSize(QSizeF(360, 400)); // taller: the pet is centred
    // At 360 x 400 the scale is min(400/170, 360/180) x 0.98 = 1.96, giving (400 - 329.28) / 2 =
    // 35.36, and the pet sits at mid-width 180.
    EXPECT_DOUBLE_EQ(h.scene->groundY(), (400 - 168 * 1.96) / 2);
    EXPECT_DOUBLE_EQ(h.scene->rig->position().x(), 180);
    EXPECT_DOUBLE_EQ(h.scene->homeX, 180);
}

TEST(LivingPetSceneLayout, PlaceRigFixesTheGroundLine) {
    SceneHarness h("labrador");
    h.scene->placeRig(120, 63.17);
    EXPECT_EQ(h.scene->rig->position(), QPointF(120, 63.17));
    EXPECT_EQ(h.scene->homeX, 120);
    h.scene->setGrowth(0.9);
    h.scene->setSize(QSizeF(500, 300));
    h.scene->stopActivities();
    h.run(0.1);
    EXPECT_DOUBLE_EQ(h.scene->groundY(), 63.17);
    EXPECT_DOUBLE_EQ(h.scene->rig->position().y(), 63.17);
}

TEST(LivingPetSceneLayout, ANarrowSceneKeepsThePetAndItsHomeInRange) {
    SceneHarness h("labrador");
    h.scene->placeRig(300, 12);
    h.scene->setSize(QSizeF(120, 282));
    // A rig placed at x 300 in a scene only 120 wide ends up with both its position and its home
    // at 75.
    EXPECT_EQ(h.scene->rig->position().x(), 75);
    EXPECT_EQ(h.scene->homeX, 75);
    // The pet stays put instead of walking back out of the scene.
    h.scene->nextIdle = 1e9;
    h.run(1);
    EXPECT_EQ(h.scene->rig->position().x(), 75);

    SceneHarness kitten("tabby");
    kitten.scene->placeRig(20, 12);
    kitten.scene->setSize(QSizeF(300, 282));
    // A kitten placed left of 75 in a wide scene is moved to 75 within one short run, not at once.
    kitten.run(0.1);
    EXPECT_EQ(kitten.scene->rig->position().x(), 75);
}
