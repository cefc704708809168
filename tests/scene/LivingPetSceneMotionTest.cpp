/*
 * Checks how the scene accepts or refuses requested motions, how long each motion lasts, how care
 * visits, petting, sleep, ball play and breed changes interact, and which deadlines a requested
 * motion restarts. Tests call react or setMotion on a harnessed scene. They then compare the
 * motion, stateUntil minus clock, the pending flags and the status strings the harness collected.
 */
#include "SceneTestSupport.h"

#include "scene/ClipTransitionTable.h"

#include <gtest/gtest.h>

TEST(LivingPetSceneMotion, ANewSceneRestsAtMidWidth) {
    // Built without a harness, the scene defaults to the golden breed in a 410 x 282 panel, so
    // mid-width is 205 and the ground is 12.
    auto scene = LivingPetScene::create(QSizeF(410, 282));
    EXPECT_EQ(scene->breed().id, "golden");
    EXPECT_EQ(scene->motion, PetMotion::idle);
    EXPECT_EQ(scene->nextIdle, 6);
    EXPECT_EQ(scene->homeX, 205);
    EXPECT_EQ(scene->rig->position(), QPointF(205, 12));
    EXPECT_DOUBLE_EQ(scene->rig->xScale(), 0.94);
    EXPECT_TRUE(scene->rig->golden);
    EXPECT_EQ(scene->rig->parent(), scene.get());
    EXPECT_EQ(scene->toyID, "cloud-ball");
    EXPECT_EQ(scene->bedStyle, "nest");
    EXPECT_FALSE(scene->care || scene->ball || scene->playMode || scene->isSleeping);
}

TEST(LivingPetSceneMotion, RefusalRules) {
    struct Case {
        PetMotion current;
        PetMotion requested;
        bool accepted;
    };
    // Each row is the current motion, the requested one and whether react switches to it. A
    // refused request also leaves no status message.
    const Case cases[] = {
        {PetMotion::bubbles, PetMotion::bubbles, false},
        {PetMotion::treats, PetMotion::bubbles, false},
        {PetMotion::ballVideo, PetMotion::bubbles, false},
        {PetMotion::ballVideoAlternate, PetMotion::bubbles, false},
        {PetMotion::excited, PetMotion::bubbles, false},
        {PetMotion::excited, PetMotion::excited, false},
        {PetMotion::excited, PetMotion::roll, true},
        {PetMotion::roll, PetMotion::excited, true},
        {PetMotion::kittenYarn, PetMotion::kittenTreat, false},
        {PetMotion::sniffWalk, PetMotion::kittenTreat, true},
        {PetMotion::kittenYarn, PetMotion::bubbles, true},
    };
    for (const Case& c : cases) {
        SceneHarness h("tabby");
        // Starts each case already in the current motion, with a duration of 8.
        h.scene->setMotion(c.current, 8);
        // Clears messages from setup, so only react's own status decides the check below.
        h.statuses.clear();
        h.scene->react(c.requested);
        EXPECT_EQ(h.scene->motion, c.accepted ? c.requested : c.current)
            << c.current.rawValue().toStdString() << " <- " << c.requested.rawValue().toStdString();
        EXPECT_EQ(h.statuses.isEmpty(), !c.accepted);
    }
}

TEST(LivingPetSceneMotion, KittenAndShowMotionsAreRefusedDuringACareVisit) {
    SceneHarness h("labrador");
    h.scene->react(PetMotion::drink);
    ASSERT_TRUE(h.scene->care);
    // None of these ends a drink visit or reports it finished; the petting is not queued either.
    for (PetMotion m : {PetMotion::kittenChin, PetMotion::bubbles, PetMotion::excited,
                        PetMotion::treats, PetMotion::love}) {
        h.scene->react(m);
        EXPECT_TRUE(h.scene->care) << m.rawValue().toStdString();
        EXPECT_EQ(h.careFinished, 0);
    }
    EXPECT_FALSE(h.scene->pendingPetting);
}

TEST(LivingPetSceneMotion, PettingDuringACareVisitOnlyClearsPlannedStarts) {
    SceneHarness h("tabby");
    h.scene->react(PetMotion::eat);
    h.scene->pendingAutomaticYawn = 5;
    h.scene->pendingAutomaticScratch = 6;
    h.scene->pendingAutomaticSelfPlay = 7;
    h.statuses.clear();
    // Petting during a meal drops the planned automatic starts but neither plays nor queues a
    // petting, and leaves the walk toward the bowl running.
    h.scene->react(PetMotion::love);
    EXPECT_FALSE(h.scene->pendingAutomaticYawn || h.scene->pendingAutomaticScratch ||
                 h.scene->pendingAutomaticSelfPlay);
    EXPECT_TRUE(h.statuses.isEmpty());
    EXPECT_FALSE(h.scene->pendingPetting);
    EXPECT_EQ(h.scene->motion, PetMotion::walk);
}

TEST(LivingPetSceneMotion, OnePettingIsQueuedAndExcitementDropsIt) {
    SceneHarness h;
    h.scene->react(PetMotion::love);
    // A second petting while one plays is queued once and does not extend stateUntil. A third
    // changes nothing, so only two statuses appear.
    const double until = h.scene->stateUntil;
    h.scene->react(PetMotion::love);
    EXPECT_TRUE(h.scene->pendingPetting);
    h.scene->react(PetMotion::love);
    EXPECT_TRUE(h.scene->pendingPetting);
    EXPECT_EQ(h.scene->stateUntil, until);
    EXPECT_EQ(h.statuses, QStringList({"Relaxing", "Feeling loved"}));

    // An accepted excitement replaces the petting and discards the queued one.
    h.scene->react(PetMotion::excited);
    EXPECT_FALSE(h.scene->pendingPetting);
    EXPECT_EQ(h.scene->motion, PetMotion::excited);
}

TEST(LivingPetSceneMotion, AQueuedPettingStartsInTheFirstIdleFrame) {
    SceneHarness h;
    h.scene->react(PetMotion::love);
    h.scene->react(PetMotion::love);
    const double end = h.scene->stateUntil;
    // The queued petting waits until the first petting's end passes and the scene has gone idle.
    ASSERT_TRUE(h.runUntil([&] { return h.scene->clock >= end; }, 10));
    EXPECT_EQ(h.scene->motion, PetMotion::idle);
    EXPECT_TRUE(h.scene->pendingPetting);
    h.run(1.0 / 60); // the next frame plays the queued petting
    EXPECT_EQ(h.scene->motion, PetMotion::love);
    EXPECT_FALSE(h.scene->pendingPetting);
    // Skips the two statuses from the first reactions; the end of the first petting reports
    // Relaxing twice before the queued one plays.
    EXPECT_EQ(h.statuses.mid(2), QStringList({"Relaxing", "Relaxing", "Feeling loved"}));
    EXPECT_NEAR(h.scene->stateUntil, h.scene->clock + 7.1, 1e-9);
}

TEST(LivingPetSceneMotion, EatingDuringADrinkEndsTheDrinkFirst) {
    SceneHarness h("labrador");
    h.scene->react(PetMotion::drink);
    h.run(0.5);
    // A meal requested mid-drink finishes the drink visit first, then swaps the water bowl for a
    // food bowl. The new visit keeps the pet's home at (205, 12).
    h.scene->react(PetMotion::eat);
    EXPECT_EQ(h.careFinished, 1);
    ASSERT_TRUE(h.scene->care);
    EXPECT_EQ(h.scene->care->kind, PetMotion::eat);
    EXPECT_FALSE(h.scene->waterBowl);
    EXPECT_TRUE(h.scene->foodBowl);
    EXPECT_EQ(h.scene->care->home, QPointF(205, 12));
}

TEST(LivingPetSceneMotion, Durations) {
    struct Case {
        const char* breed;
        PetMotion motion;
        double duration;
    };
    // Looks and hungry on the golden follow the clip transition table's total length. The other
    // entries are fixed per breed and motion.
    const Case cases[] = {
        {"golden", PetMotion::look, clipTransition("look").totalDuration()},
        {"golden", PetMotion::love, 7.1},
        {"golden", PetMotion::hungry, clipTransition("hungry").totalDuration()},
        {"golden", PetMotion::kittenChin, 8.4},
        {"labrador", PetMotion::look, 7},
        {"labrador", PetMotion::love, 8},
        {"labrador", PetMotion::walk, 3.5},
        {"tabby", PetMotion::kittenWater, 8.816666666666666},
        {"tabby", PetMotion::kittenTailChase, 8.108333333333333},
        {"tabby", PetMotion::kittenTreat, 8.316666666666666},
        {"tabby", PetMotion::kittenYawn, 8.4},
        {"tabby", PetMotion::kittenScratch, 8},
    };
    for (const Case& c : cases) {
        SceneHarness h(c.breed);
        // Runs a second first so clock is non-zero and the duration is measured from the reaction,
        // not from zero.
        h.run(1);
        h.scene->react(c.motion);
        EXPECT_NEAR(h.scene->stateUntil - h.scene->clock, c.duration, 1e-9)
            << c.breed << " " << c.motion.rawValue().toStdString();
    }
}

TEST(LivingPetSceneMotion, RequestedAutomaticMotionsRestartTheirDeadlines) {
    SceneHarness h("tabby");
    h.run(2);
    const double clock = h.scene->clock;
    h.scene->react(PetMotion::kittenYawn);
    // Each requested automatic motion pushes its own deadline from the current clock: yawn 180 s,
    // self-play 15 s, scratch 75 s, sniff walk 300 s.
    EXPECT_DOUBLE_EQ(h.scene->nextKittenYawn, clock + 180);
    // Returns to idle with no duration so the next request is not refused by the yawn still
    // playing.
    h.scene->setMotion(PetMotion::idle, 0);
    h.scene->react(PetMotion::kittenSelfPlay);
    EXPECT_DOUBLE_EQ(h.scene->nextKittenSelfPlay, clock + 15);
    h.scene->setMotion(PetMotion::idle, 0);
    h.scene->react(PetMotion::kittenScratch);
    EXPECT_DOUBLE_EQ(h.scene->nextKittenScratch, clock + 75);
    h.scene->react(PetMotion::sniffWalk);
    EXPECT_DOUBLE_EQ(h.scene->nextSniffWalk, clock + 300);
}

TEST(LivingPetSceneMotion, SleepReactionSetsOnlyTheMotion) {
    SceneHarness h("labrador");
    // react(sleep) only changes the motion; a real nap with a bed needs sleep(), and the motion
    // persists for a full minute.
    h.scene->react(PetMotion::sleep);
    EXPECT_EQ(h.scene->motion, PetMotion::sleep);
    EXPECT_FALSE(h.scene->isSleeping);
    EXPECT_FALSE(h.scene->bedNode);
    h.run(60);
    EXPECT_EQ(h.scene->motion, PetMotion::sleep);
}

TEST(LivingPetSceneMotion, BreedGrowthAndPreviewSetters) {
    SceneHarness h("labrador");
    const PetRigPtr rig = h.scene->rig;
    // Setting the same breed keeps the rig. A new breed builds a fresh rig and detaches the old
    // one from the scene.
    h.scene->setBreed(breedNamed("labrador"));
    EXPECT_EQ(h.scene->rig, rig);
    h.scene->setBreed(breedNamed("beagle"));
    EXPECT_NE(h.scene->rig, rig);
    EXPECT_EQ(rig->parent(), nullptr);

    h.scene->setGrowth(0.8);
    EXPECT_DOUBLE_EQ(h.scene->rig->xScale(), 0.8 * 0.94);
    h.scene->rig->setPosition(100, 40); // growth set again lays out again
    h.scene->setGrowth(0.8);
    // Setting growth lays the rig out again, which puts it back on the ground line at y 12 and
    // keeps x at 100.
    EXPECT_EQ(h.scene->rig->position(), QPointF(100, 12));

    h.scene->setPreview(true); // 410 x 282: min(282/170, 410/180) x 0.98
    const double s = 282.0 / 170 * 0.98;
    EXPECT_DOUBLE_EQ(h.scene->sceneScale(), s);
    // With growth 0.8 the pet's height is 168 x 0.8 x s; it is centred vertically, with the floor
    // of 8.
    EXPECT_DOUBLE_EQ(h.scene->rig->position().y(), std::max((282 - 168 * 0.8 * s) / 2, 8.0));
}

TEST(LivingPetSceneMotion, AnAcceptedReactionStopsEverything) {
    SceneHarness h("labrador");
    // Starting ball play first shows that an accepted reaction removes the ball, its node and play
    // mode.
    h.scene->beginBallPlay();
    ASSERT_TRUE(h.scene->playMode);
    h.scene->react(PetMotion::roll);
    EXPECT_FALSE(h.scene->playMode || h.scene->ball || h.scene->ballNode);
    EXPECT_EQ(h.scene->motion, PetMotion::roll);

    // Likewise an accepted reaction ends a nap, removing the bed and the label.
    h.scene->sleep("nest");
    ASSERT_TRUE(h.scene->isSleeping);
    h.scene->react(PetMotion::look);
    EXPECT_FALSE(h.scene->isSleeping || h.scene->bedNode || h.scene->sleepLabel);
    EXPECT_EQ(h.scene->motion, PetMotion::look);
}
