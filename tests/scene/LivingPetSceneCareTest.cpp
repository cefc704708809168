/*
 * Tests CareBowl drawing and the scene's eat and drink care visits. A bowl shows its remaining
 * food as morsels, or its water as a shrinking pool with ripples. A drawn pet's visit steps
 * through approach, lower, consume, lift, returnHome and clear, with the bowl placed on the pet's
 * own side within the scene's edges. A breed with care clips instead follows the clip's timing
 * with a hidden bowl. Starting a new visit ends the running one, and a looping food preview keeps
 * going until activities are stopped.
 */
#include "SceneTestSupport.h"

#include "scene/ClipTransitionTable.h"

#include <gtest/gtest.h>

namespace {
// The closing status of a finished meal, checked for both a drawn pet and a clip-driven one.
const QString kFullTummy = QStringLiteral("All finished \u2014 a happy, full tummy");
}

TEST(CareBowl, MorselsDisappearFromTheLastOneBackwards) {
    CareBowl bowl(PetMotion::eat);
    ASSERT_EQ(bowl.morsels.size(), 12u);
    struct Case {
        double remaining;
        int shown;
    };
    for (const Case& c :
         {Case{1, 12}, Case{0.5, 6}, Case{0.01, 1}, Case{0, 0}, Case{-3, 0}, Case{7, 12}}) {
        bowl.update(true, c.remaining, 0);
        for (int i = 0; i < 12; ++i) {
            // The hidden morsels are the high indices, so morsels vanish from the last one
            // backwards.
            EXPECT_EQ(bowl.morsels[i]->isHidden(), i >= c.shown) << c.remaining << " #" << i;
        }
    }
    // The last update passed 7, which is stored clamped to 1.
    EXPECT_EQ(bowl.remaining, 1);
}

TEST(CareBowl, WaterNarrowsAndRipplesOnlyWhileDrinking) {
    CareBowl bowl(PetMotion::drink);
    EXPECT_TRUE(bowl.morsels.empty());
    // With 0.25 left, the water is scaled 0.5 across and 0.25 tall; the third argument feeds the
    // ripples' sine terms.
    bowl.update(true, 0.25, 0.1);
    EXPECT_FALSE(bowl.water->isHidden());
    EXPECT_DOUBLE_EQ(bowl.water->xScale(), 0.5);
    EXPECT_DOUBLE_EQ(bowl.water->yScale(), 0.25);
    EXPECT_FALSE(bowl.ripples->isHidden());
    EXPECT_DOUBLE_EQ(bowl.ripples->xScale(), 0.8 + 0.2 * std::sin(1.1));
    EXPECT_DOUBLE_EQ(bowl.ripples->alpha(), 0.4 + 0.3 * std::sin(1.4));
    // Ripples show only while the first argument is true.
    bowl.update(false, 0.25, 0.1);
    EXPECT_TRUE(bowl.ripples->isHidden());
    // At a very small amount the water hides and its height stops at 0.01 rather than reaching
    // 0.004.
    bowl.update(true, 0.004, 0.1);
    EXPECT_TRUE(bowl.ripples->isHidden());
    EXPECT_TRUE(bowl.water->isHidden());
    EXPECT_DOUBLE_EQ(bowl.water->yScale(), 0.01);
    bowl.setPosition(10, 20);
    bowl.setScale(0.5);
    // At scale 0.5 the mouth target lies 6 further in y than the bowl's position.
    EXPECT_EQ(bowl.mouthTarget(), QPointF(10, 26));
}

TEST(LivingPetSceneCare, ADrawnPetsMealFromStartToEnd) {
    SceneHarness h("labrador");
    h.scene->react(PetMotion::eat);
    // The expected positions scale every offset by 0.94 for this pet.
    const double s = 0.94;
    ASSERT_TRUE(h.scene->careBowl);
    EXPECT_EQ(h.scene->careBowl, h.scene->foodBowl);
    EXPECT_EQ(h.scene->careBowl->parent(), h.scene.get());
    // Worked example: the bowl sits at 205 − 70 × 0.94 = 139.2, and the pet aims 14 × 0.94 = 13.16
    // past it, back toward home, at 152.36.
    EXPECT_DOUBLE_EQ(h.scene->careBowl->position().x(), 205 - 70 * s);
    EXPECT_DOUBLE_EQ(h.scene->careBowl->position().y(), 12 + 9 * s);
    EXPECT_DOUBLE_EQ(h.scene->care->targetX, 205 - 70 * s + 14 * s);

    std::vector<CarePhase> phases;
    double homeAt = -1;
    ASSERT_TRUE(h.runUntil(
        [&] {
            // Logs each phase change of the running visit, along with the clock time at which
            // clear begins.
            if (h.scene->care && (phases.empty() || phases.back() != h.scene->care->phase)) {
                phases.push_back(h.scene->care->phase);
                if (h.scene->care->phase == CarePhase::clear) {
                    homeAt = h.scene->clock;
                }
            }
            return !h.scene->care;
        },
        30));
    EXPECT_EQ(phases,
              (std::vector<CarePhase>{CarePhase::approach, CarePhase::lower, CarePhase::consume,
                                      CarePhase::lift, CarePhase::returnHome, CarePhase::clear}));
    EXPECT_EQ(h.statuses, QStringList({"Relaxing", "Exploring", "Walking to the food bowl",
                                       "Eating", "Exploring", "Returning to the resting spot",
                                       "Relaxing", kFullTummy, "Relaxing"}));
    EXPECT_EQ(h.careFinished, 1);
    // The visit ends about 2.5 s after clear begins, within one 1/60 s step.
    EXPECT_NEAR(h.scene->clock - homeAt, 2.5, 1.0 / 60 + 1e-9);
    EXPECT_EQ(h.rigX(), 205);
    EXPECT_FALSE(h.scene->careBowl || h.scene->foodBowl);
    EXPECT_EQ(h.scene->careLean, 0);
    // Finishing schedules the next idle behaviour 12 s later.
    EXPECT_NEAR(h.scene->nextIdle, h.scene->clock + 12, 1e-9);
}

TEST(LivingPetSceneCare, LeanAndConsumptionTimings) {
    SceneHarness h("persian");
    h.scene->react(PetMotion::drink);
    ASSERT_TRUE(h.runUntil([&] { return h.scene->care->phase == CarePhase::lower; }, 10));
    // At 0.375 s into lowering, the lean is about halfway.
    h.run(0.375);
    EXPECT_NEAR(h.scene->careLean, 0.5, 0.03);
    ASSERT_TRUE(h.runUntil([&] { return h.scene->care->phase == CarePhase::consume; }, 1));
    EXPECT_EQ(h.scene->careLean, 1);
    const double start = h.scene->clock;
    h.run(2.5);
    // Halfway through the 5 s of drinking, half is left; lift begins about 5 s after consume
    // started, and the ripples hide.
    EXPECT_NEAR(h.scene->care->remaining, 0.5, 0.01);
    EXPECT_FALSE(h.scene->careBowl->ripples->isHidden());
    ASSERT_TRUE(h.runUntil([&] { return h.scene->care->phase == CarePhase::lift; }, 5));
    EXPECT_NEAR(h.scene->clock - start, 5.0, 1.0 / 30);
    EXPECT_TRUE(h.scene->careBowl->ripples->isHidden());
}

TEST(LivingPetSceneCare, ThePetStopsBesideTheBowlOnItsOwnSide) {
    struct Case {
        double homeX;
        PetMotion kind;
        double bowlX;
        double targetX;
    };
    const double s = 0.94;
    // Eating puts the bowl 70 × scale to the pet's left and drinking puts it to the right, with
    // the target 14 × scale back toward the pet.
    const Case cases[] = {
        {205, PetMotion::eat, 205 - 70 * s, 205 - 70 * s + 14 * s},
        {205, PetMotion::drink, 205 + 70 * s, 205 + 70 * s - 14 * s},
        // At the scene's edge the bowl stays 62 x growth x scale inside.
        {30, PetMotion::eat, 62 * s, 62 * s - 14 * s},
        {400, PetMotion::drink, 410 - 62 * s, 410 - 62 * s + 14 * s},
    };
    for (const Case& c : cases) {
        SceneHarness h("corgi");
        h.scene->rig->setPosition(c.homeX, 12);
        h.scene->react(c.kind);
        EXPECT_DOUBLE_EQ(h.scene->careBowl->position().x(), c.bowlX) << c.homeX;
        EXPECT_DOUBLE_EQ(h.scene->care->targetX, c.targetX) << c.homeX;
    }
}

TEST(LivingPetSceneCare, ANewMealEndsTheRunningOneAtItsHome) {
    SceneHarness h("labrador");
    h.scene->react(PetMotion::eat);
    h.run(0.5);
    EXPECT_LT(h.rigX(), 205);
    const CareBowlPtr first = h.scene->careBowl;
    // A second meal starts while the first is still running.
    h.scene->react(PetMotion::eat);
    EXPECT_EQ(h.careFinished, 1);
    EXPECT_EQ(first->parent(), nullptr);
    // The new visit's home is the original 205, not the spot the pet had walked to.
    EXPECT_EQ(h.scene->care->home, QPointF(205, 12));
    EXPECT_EQ(h.scene->care->phase, CarePhase::approach);
    EXPECT_NE(h.scene->careBowl, first);
}

TEST(LivingPetSceneCare, ThePuppysMealFollowsTheClip) {
    SceneHarness h("golden");
    h.scene->react(PetMotion::eat);
    // statuses.mid(1) skips the first status.
    EXPECT_EQ(h.statuses.mid(1), QStringList({"Eating", "Dinner is served beside you"}));
    ASSERT_TRUE(h.scene->careBowl);
    // This pet's bowl is kept out of the scene and hidden; its offset and its 0.7 width factor are
    // checked as they stand.
    EXPECT_EQ(h.scene->careBowl->parent(), nullptr);
    EXPECT_TRUE(h.scene->careBowl->isHidden());
    EXPECT_DOUBLE_EQ(h.scene->careBowl->position().x(), 205 + 42.406250000000014 * 0.94);
    EXPECT_DOUBLE_EQ(h.scene->careBowl->xScale(), 0.94 * 0.7);

    struct Sample {
        double at;
        CarePhase phase;
        double remaining;
    };
    const Sample samples[] = {{0.5, CarePhase::approach, 1},
                              {2, CarePhase::lower, 1},
                              {5, CarePhase::consume, 0.5},
                              {8, CarePhase::lift, 0},
                              {10, CarePhase::clear, 0}};
    for (const Sample& s : samples) {
        // Steps in 0.05 s increments until the visit's elapsed time reaches each sample, so phase
        // and remaining are read at those clip times.
        h.run(s.at - h.scene->care->elapsed, 0.05);
        EXPECT_EQ(h.scene->care->phase, s.phase) << s.at;
        EXPECT_NEAR(h.scene->care->remaining, s.remaining, 1e-6) << s.at;
    }
    const double total = clipTransition("food").totalDuration();
    // Stops 0.01 s short of the clip's total length, where the visit is still running, then steps
    // past it.
    h.run(total - h.scene->care->elapsed - 0.01, 0.01);
    ASSERT_TRUE(h.scene->care);
    h.run(0.02, 0.01);
    EXPECT_FALSE(h.scene->care);
    EXPECT_EQ(h.careFinished, 1);
    EXPECT_EQ(h.statuses.last(), kFullTummy);
    EXPECT_EQ(h.scene->motion, PetMotion::idle);
}

TEST(LivingPetSceneCare, ThePuppysDrinkEndsWithTheWaterClip) {
    SceneHarness h("golden");
    h.scene->react(PetMotion::drink);
    EXPECT_EQ(h.scene->motion, PetMotion::drink);
    const double total = clipTransition("water").totalDuration();
    h.run(total - 0.02, 0.01);
    ASSERT_TRUE(h.scene->care);
    h.run(0.03, 0.01);
    EXPECT_FALSE(h.scene->care);
    EXPECT_EQ(h.careFinished, 1);
    // A finished drink ends on "Relaxing" rather than on the meal's message.
    EXPECT_EQ(h.statuses.last(), "Relaxing");
}

TEST(LivingPetSceneCare, TheLoopingFoodPreviewNeverEnds) {
    SceneHarness h("golden");
    h.scene->startLoopingFoodPreview();
    EXPECT_TRUE(h.scene->loopFoodPreview);
    EXPECT_EQ(h.scene->careLean, 1);
    EXPECT_EQ(h.scene->motion, PetMotion::eat);
    h.run(25, 0.05);
    ASSERT_TRUE(h.scene->care);
    // After 25 s the elapsed time is still under one clip length, so the looping preview wraps
    // instead of ending.
    EXPECT_LT(h.scene->care->elapsed, clipTransition("food").totalDuration());
    EXPECT_EQ(h.careFinished, 0);
    // Stopping counts as a finished visit but leaves the loop flag set.
    h.scene->stopActivities();
    EXPECT_EQ(h.careFinished, 1);
    EXPECT_TRUE(h.scene->loopFoodPreview);

    SceneHarness drawn("beagle");
    drawn.scene->startLoopingFoodPreview();
    // A drawn pet's looping preview starts already at the bowl in consume, then ends by itself.
    EXPECT_EQ(drawn.scene->care->phase, CarePhase::consume);
    EXPECT_EQ(drawn.rigX(), drawn.scene->care->targetX);
    ASSERT_TRUE(drawn.runUntil([&] { return !drawn.scene->care; }, 20));
    EXPECT_EQ(drawn.careFinished, 1);
}

TEST(LivingPetSceneCare, BowlsInPreviewShowOnlyDuringTheirVisit) {
    SceneHarness h("labrador", QSizeF(180, 170));
    h.scene->setPreview(true);
    h.scene->react(PetMotion::drink);
    EXPECT_FALSE(h.scene->careBowl->isHidden());
    // Laying out the bowls again leaves the visit's bowl visible.
    h.scene->layoutBowls();
    EXPECT_FALSE(h.scene->careBowl->isHidden());
}
