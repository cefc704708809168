/*
 * Tests ball play in the pet scene through SceneHarness, which builds a scene for a named breed
 * and records status messages. Starting play places a landed toy beside the pet and remembers the
 * pet's home x, unless the scene is in preview or a care visit is running. A throw begins only by
 * aiming from the toy; releasing sets the toy's velocity and switches the pet to chase. A dog then
 * fetches the toy home, a cat bats it away, and stopping clears all play state and detaches its
 * nodes.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(LivingPetSceneBall, PlayStartsWithTheToyAtRestBesideThePet) {
    struct Case {
        double rigX;
        double toyX;
    };
    // In these cases the toy lands 90 to the right of a pet standing left of 205 and 90 to the
    // left otherwise, at 12 above the rig's y.
    for (const Case& c :
         {Case{100, 190}, Case{300, 210}, Case{205, 115}, Case{10, 100}, Case{400, 310}}) {
        SceneHarness h("labrador");
        h.scene->rig->setPosition(c.rigX, 12);
        h.scene->beginBallPlay();
        ASSERT_TRUE(h.scene->playMode);
        ASSERT_TRUE(h.scene->ball);
        EXPECT_EQ(h.scene->ball->position, QPointF(c.toyX, 24)) << c.rigX;
        EXPECT_TRUE(h.scene->ball->landed);
        EXPECT_EQ(h.scene->homeX, c.rigX);
        EXPECT_EQ(h.statuses.last(), "Drag the ball back, then release to throw");
    }
    // In a scene 100 wide, a pet at 20 gets its toy at 70 rather than at 110.
    SceneHarness edge("labrador", QSizeF(100, 200));
    edge.scene->rig->setPosition(20, 12);
    edge.scene->beginBallPlay();
    EXPECT_EQ(edge.scene->ball->position.x(), 70);
}

TEST(LivingPetSceneBall, NoPlayInPreviewOrDuringACareVisit) {
    SceneHarness preview("labrador");
    preview.scene->setPreview(true);
    preview.scene->beginBallPlay();
    // Either field being set fails the check, so neither play mode nor a toy may appear.
    EXPECT_FALSE(preview.scene->playMode || preview.scene->ball);

    SceneHarness visit("labrador");
    // An eat reaction starts a care visit, which blocks play and keeps running.
    visit.scene->react(PetMotion::eat);
    visit.scene->beginBallPlay();
    EXPECT_FALSE(visit.scene->playMode || visit.scene->ball);
    EXPECT_TRUE(visit.scene->care);
}

TEST(LivingPetSceneBall, HeightsAreMeasuredFromTheGroundLine) {
    SceneHarness h("labrador");
    // With the pet placed at y 63, the toy rests 12 above at 75, and the play area's top edge sits
    // at that same 75.
    h.scene->placeRig(205, 63);
    h.scene->beginBallPlay();
    EXPECT_EQ(h.scene->ball->position.y(), 75);
    // Worked example: 18 + 374 + 18 = 410 across, and a height of 282 − 20 − 75 = 187.
    EXPECT_EQ(h.scene->playBounds(), QRectF(18, 75, 374, 282 - 20 - 75));
    // A toy thrown up comes down to the desktop floor, not below the pet.
    ASSERT_TRUE(h.scene->beginAim(h.scene->ball->position));
    h.scene->throwBall(h.scene->ball->position + QPointF(-40, -60));
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::fetch; }, 20));
    h.run(1.0 / 60);
    // One frame into the fetch, the toy is at 63 − 12 + 88 = 139, a height worked out from the
    // pet's 63.
    EXPECT_DOUBLE_EQ(h.scene->ball->position.y(), 63 - 12 + 88);
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 20));
    EXPECT_EQ(h.scene->ball->position.y(), 75);
}

TEST(LivingPetSceneBall, AimingOnlyFromTheToy) {
    SceneHarness h("beagle");
    h.scene->beginBallPlay();
    const QPointF toy = h.scene->ball->position;
    // The hit radius lies between 18.9 and 19 from the toy's centre.
    EXPECT_TRUE(h.scene->ballHit(toy + QPointF(18.9, 0)));
    EXPECT_FALSE(h.scene->ballHit(toy + QPointF(19, 0)));
    EXPECT_FALSE(h.scene->beginAim(toy + QPointF(0, 19)));
    h.scene->updateAim(toy + QPointF(-50, 0)); // no aim under way: nothing
    EXPECT_FALSE(h.scene->aimNode);

    ASSERT_TRUE(h.scene->beginAim(toy + QPointF(5, 5)));
    EXPECT_EQ(*h.scene->aimingStart, toy);
    h.scene->updateAim(toy + QPointF(-60, -30));
    ASSERT_TRUE(h.scene->aimNode);
    // The aim guide is drawn as 15 separate subpaths.
    EXPECT_EQ(h.scene->aimNode->path().toSubpathPolygons().size(), 15u);
    const auto first = h.scene->aimNode;
    h.scene->updateAim(toy + QPointF(-600, -30)); // the strength does not change the count
    // Each update builds a fresh aim node and detaches the previous one from the scene.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(h.scene->aimNode->path().toSubpathPolygons().size(), 15u);
    h.run(0.5); // the toy waits while aiming
    EXPECT_EQ(h.scene->ball->position, toy);

    // Worked example: releasing 60 to the left of the toy throws it at (300, 0), opposite the drag
    // and five times its length.
    h.scene->throwBall(toy + QPointF(-60, 0));
    EXPECT_FALSE(h.scene->aimNode || h.scene->aimingStart);
    EXPECT_EQ(h.scene->motion, PetMotion::chase);
    EXPECT_EQ(h.scene->ball->velocity, QPointF(300, 0));
    // A toy that is in flight cannot be aimed.
    EXPECT_FALSE(h.scene->beginAim(h.scene->ball->position));
}

TEST(LivingPetSceneBall, ADogFetchesTheToyHome) {
    SceneHarness h("corgi");
    h.scene->beginBallPlay();
    const QPointF toy = h.scene->ball->position;
    h.scene->beginAim(toy);
    h.scene->throwBall(toy + QPointF(-80, -80));
    std::vector<PetMotion> seen;
    // Each change of motion is logged, so the run must go chase, fetch, idle with nothing in
    // between; during the fetch, the dog must be carrying the toy and the toy must not be aimable.
    ASSERT_TRUE(h.runUntil(
        [&] {
            if (seen.empty() || seen.back() != h.scene->motion) {
                seen.push_back(h.scene->motion);
            }
            if (h.scene->motion == PetMotion::fetch) {
                EXPECT_TRUE(h.scene->carry);
                EXPECT_FALSE(h.scene->beginAim(h.scene->ball->position));
            }
            return seen.back() == PetMotion::idle && seen.size() > 1;
        },
        30));
    EXPECT_EQ(seen, (std::vector<PetMotion>{PetMotion::chase, PetMotion::fetch, PetMotion::idle}));
    EXPECT_NEAR(h.rigX(), 205, 2);
    // Back home, the dog drops the toy 70 to its left, at the resting height.
    EXPECT_EQ(h.scene->ball->position, QPointF(205 - 70, 24));
    EXPECT_TRUE(h.scene->ball->landed);
    EXPECT_FALSE(h.scene->carry);
    EXPECT_EQ(h.statuses.last(), "Good fetch! Throw the ball again");
}

TEST(LivingPetSceneBall, ADogChasesAToyThatIsStillHigh) {
    SceneHarness h("labrador");
    h.scene->beginBallPlay();
    h.scene->motion = PetMotion::chase;
    // The third field is landed; with the toy 5 to the side, y 60 keeps the chase and y 51 turns
    // it into a fetch, so the pickup height lies between the two.
    h.scene->ball = PlayBall{QPointF(h.rigX() + 5, 60), QPointF(0, 0), false};
    h.run(1.0 / 60);
    EXPECT_EQ(h.scene->motion, PetMotion::chase);
    h.scene->ball = PlayBall{QPointF(h.rigX() + 5, 51), QPointF(0, 0), false};
    h.run(1.0 / 60);
    EXPECT_EQ(h.scene->motion, PetMotion::fetch);
}

TEST(LivingPetSceneBall, ACatBatsTheToyTowardTheMiddle) {
    struct Case {
        double rigX;
        double vx;
    };
    for (const Case& c : {Case{100, 180}, Case{300, -180}}) {
        SceneHarness h("siamese");
        h.scene->rig->setPosition(c.rigX, 12);
        h.scene->beginBallPlay();
        h.scene->motion = PetMotion::chase;
        // A landed toy 3 from a cat gets batted: a pet at 100 sends it right at 180, and a pet at
        // 300 sends it left at 180.
        h.scene->ball = PlayBall{QPointF(c.rigX + 3, 24), QPointF(0, 0), true};
        h.run(1.0 / 60);
        EXPECT_EQ(h.scene->motion, PetMotion::bat);
        EXPECT_NEAR(h.scene->ball->velocity.x(), c.vx, 1e-9);
        EXPECT_FALSE(h.scene->ball->landed);
        EXPECT_NEAR(h.scene->stateUntil - h.scene->clock, 1.7, 1e-9);
        // A batted toy can be taken to aim again.
        h.run(0.2);
        EXPECT_TRUE(h.scene->beginAim(h.scene->ball->position));
        // Clears the aim and forces bat again, so the rest of the bat can run out and settle the
        // toy on the ground.
        h.scene->aimingStart.reset();
        h.scene->motion = PetMotion::bat;
        ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 3));
        EXPECT_EQ(h.scene->ball->position.y(), 24);
        EXPECT_EQ(h.scene->ball->velocity, QPointF(0, 0));
        EXPECT_EQ(h.statuses.last(), "A playful little pounce. Throw again!");
    }
}

TEST(LivingPetSceneBall, ToysByID) {
    struct Case {
        const char* id;
        QRectF bounds;
    };
    for (const Case& c :
         {Case{"disc", QRectF(-17, -6, 34, 12)}, Case{"mouse", QRectF(-13.5, -8.5, 27, 17)},
          Case{"trail-ball", QRectF(-12, -12, 24, 24)},
          Case{"cloud-ball", QRectF(-11, -11, 22, 22)},
          Case{"something-else", QRectF(-11, -11, 22, 22)}}) {
        SceneHarness h("labrador");
        h.scene->toyID = c.id;
        h.scene->beginBallPlay();
        ASSERT_TRUE(h.scene->ballNode);
        EXPECT_EQ(h.scene->ballNode->path().boundingRect(), c.bounds) << c.id;
        EXPECT_EQ(h.scene->ballNode->zPosition(), 9);
        EXPECT_EQ(h.scene->ballNode->lineWidth(), 2);
    }
}

TEST(LivingPetSceneBall, StoppingEndsPlay) {
    SceneHarness h("labrador");
    h.scene->beginBallPlay();
    h.scene->beginAim(h.scene->ball->position);
    h.scene->updateAim(QPointF(0, 0));
    const auto toy = h.scene->ballNode;
    const auto aim = h.scene->aimNode;
    // Stopping drops all play state and detaches the toy and aim nodes from the scene.
    h.scene->stopActivities();
    EXPECT_FALSE(h.scene->playMode || h.scene->ball || h.scene->ballNode || h.scene->aimNode ||
                 h.scene->aimingStart);
    EXPECT_EQ(toy->parent(), nullptr);
    EXPECT_EQ(aim->parent(), nullptr);
}
