/*
 * Checks the per-frame update: how the clock follows the host's timestamps and which automatic
 * behaviours fire when. It covers the deadlines that pause while the pet is busy, the quiet
 * preview mode, wander bounds and the kitten's automatic start rules, and also blinking and the
 * loved pet's hop. The harness's FixedRandom supplies the fraction and bits the scene draws, so
 * each choice can be forced.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

TEST(LivingPetSceneUpdate, TheClockAdvancesByAtMostAFifteenthPerFrame) {
    auto scene = LivingPetScene::create(QSizeF(410, 282), std::make_shared<FixedRandom>());
    // The first timestamp only records lastTime; the clock stays 0.
    scene->update(500);
    EXPECT_EQ(scene->clock, 0);
    // A 10 s jump advances the clock by just 1/15 s.
    scene->update(510);
    EXPECT_DOUBLE_EQ(scene->clock, 1.0 / 15);
    // A timestamp going backwards adds nothing but still becomes lastTime, so the next 0.05 s step
    // counts fully.
    scene->update(509);
    EXPECT_DOUBLE_EQ(scene->clock, 1.0 / 15);
    EXPECT_EQ(scene->lastTime, 509);
    scene->update(509.05);
    EXPECT_NEAR(scene->clock, 1.0 / 15 + 0.05, 1e-9);
}

TEST(LivingPetSceneUpdate, DeadlinesPauseWhileThePetIsBusy) {
    SceneHarness h;
    // Pushes grooming and sniffing out of the way so the sniffing walk at 100 s is the first
    // automatic behaviour.
    h.scene->nextGrooming = h.scene->nextSniff = 1e9;
    h.scene->nextSniffWalk = 100;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::sniffWalk; }, 200, 0.05));
    // The sniffing walk starts at 100 s; the idle deadlines are pushed back
    // by its length.
    const double start = h.scene->clock;
    const double length = h.scene->stateUntil - start;
    EXPECT_NEAR(start, 100, 0.05 + 1e-9);
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 20));
    // The roll, first due at 300 s, and the next sniff walk, 300 s after this one, both move later
    // by the walk's length.
    EXPECT_NEAR(h.scene->nextRoll, 300 + length, 0.1);
    EXPECT_NEAR(h.scene->nextSniffWalk, start + 300 + length, 0.1);
}

TEST(LivingPetSceneUpdate, PuppyBehavioursFollowTheirDeadlines) {
    SceneHarness h;
    // Grooming is first due at 30 s of idle time, the look-around at 60 s.
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion != PetMotion::idle; }, 40));
    EXPECT_EQ(h.scene->motion, PetMotion::grooming);
    EXPECT_NEAR(h.scene->clock, 30, 1.0 / 60 + 1e-9);
    // Grooming repeats every 30 s of idle time, so its next deadline is 60.
    EXPECT_NEAR(h.scene->nextGrooming, 60, 1.0 / 60 + 1e-9);
    const double grooming = h.scene->stateUntil - h.scene->clock;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::look; }, 60));
    // The look-around, due at 60 s of idle time, comes that much later in clock time because
    // grooming paused the deadlines.
    EXPECT_NEAR(h.scene->clock, 60 + grooming, 0.05);
}

TEST(LivingPetSceneUpdate, NoAutomaticBehaviourInPreview) {
    for (const char* breed : {"golden", "labrador", "tabby"}) {
        SceneHarness h(breed);
        h.scene->setPreview(true);
        const double x = h.rigX();
        // 400 s is past the grooming, look, sniff-walk and roll deadlines, so any of them would
        // show up.
        h.run(400, 0.25);
        EXPECT_EQ(h.scene->motion, PetMotion::idle) << breed;
        EXPECT_EQ(h.rigX(), x) << breed;
    }
}

TEST(LivingPetSceneUpdate, NoAutomaticBehaviourWhileBusy) {
    SceneHarness nap("golden");
    nap.scene->sleep("nest");
    nap.run(400, 0.25);
    EXPECT_EQ(nap.scene->motion, PetMotion::sleep);
    // The nap pauses grooming's deadline for its whole 400 s.
    EXPECT_NEAR(nap.scene->nextGrooming, 30 + 400, 1e-6);

    SceneHarness play("labrador");
    play.scene->beginBallPlay();
    // During ball play the idle loop neither starts motions nor plays a queued petting.
    play.scene->pendingPetting = true;
    play.run(100, 0.25);
    EXPECT_EQ(play.scene->motion, PetMotion::idle);
    EXPECT_TRUE(play.scene->pendingPetting);
}

TEST(LivingPetSceneUpdate, DrawnBreedsWanderWithinTheirBounds) {
    // Homes near both edges and the middle: a fraction of 0 walks 42 points left and 1 walks 42
    // right, clamped to 75..335. Home 20 gives 75 either way, and home 400 gives 335 either way.
    for (double home : {20.0, 205.0, 400.0}) {
        SceneHarness h("labrador");
        h.scene->homeX = home;
        for (double fraction : {0.0, 1.0}) {
            h.random->fraction = fraction;
            // Makes the idle choice due in the next frame.
            h.scene->nextIdle = h.scene->clock;
            h.run(1.0 / 60);
            ASSERT_EQ(h.scene->motion, PetMotion::walk);
            EXPECT_GE(h.scene->walkTarget, 75);
            EXPECT_LE(h.scene->walkTarget, 410 - 75);
            EXPECT_DOUBLE_EQ(h.scene->walkTarget,
                             std::clamp(home + (fraction ? 42.0 : -42.0), 75.0, 335.0));
            ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 20));
            EXPECT_NEAR(h.rigX(), h.scene->walkTarget, 1);
            // The next idle choice is 8 to 16 s after the walk ends, by the same fraction.
            EXPECT_NEAR(h.scene->nextIdle, h.scene->clock + 8 + 8 * fraction, 1e-9);
        }
    }
}

TEST(LivingPetSceneUpdate, BitSeventeenChoosesALookInsteadOfAWalk) {
    SceneHarness h("persian");
    // With bit 17 set the idle choice is a 3 s look instead of a walk. Afterwards a fraction of 0
    // sets the next choice 7 s out.
    h.random->bits = std::uint64_t(1) << 17;
    h.scene->nextIdle = 0;
    h.run(0.05);
    EXPECT_EQ(h.scene->motion, PetMotion::look);
    EXPECT_NEAR(h.scene->stateUntil - h.scene->clock, 3, 0.05);
    h.random->fraction = 0;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 4));
    EXPECT_NEAR(h.scene->nextIdle, h.scene->clock + 7, 1e-9);
}

TEST(LivingPetSceneUpdate, KittenYawnBlocksPlayAndScratch) {
    SceneHarness h("tabby");
    // All three automatic kitten starts are due together; only the yawn is planned, within 5 s,
    // and the others are dropped.
    h.scene->nextKittenYawn = h.scene->nextKittenSelfPlay = h.scene->nextKittenScratch = 1;
    h.run(1.1);
    ASSERT_TRUE(h.scene->pendingAutomaticYawn);
    EXPECT_FALSE(h.scene->pendingAutomaticSelfPlay || h.scene->pendingAutomaticScratch);
    const double due = *h.scene->pendingAutomaticYawn;
    EXPECT_LE(due - h.scene->clock, 5);
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion != PetMotion::idle; }, 6));
    EXPECT_EQ(h.scene->motion, PetMotion::kittenYawn);
    // The yawn starts at its planned time, within one 1/60 s frame, and schedules the next yawn
    // 180 s later.
    EXPECT_NEAR(h.scene->clock, due, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(h.scene->nextKittenYawn, h.scene->clock + 180, 1e-9);
}

TEST(LivingPetSceneUpdate, KittenPlayAlternatesBeginningWithTheTailChase) {
    SceneHarness h("tabby");
    // Scratching is put off so self-play alone decides the order.
    h.scene->nextKittenScratch = 1e9;
    h.scene->nextKittenSelfPlay = 1;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion != PetMotion::idle; }, 7));
    EXPECT_EQ(h.scene->motion, PetMotion::kittenTailChase);
    // Playing the tail chase flips the flag so the next automatic play is self-play.
    EXPECT_FALSE(h.scene->nextAutomaticIsTailChase);
    const double firstStart = h.scene->clock;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion == PetMotion::idle; }, 10));
    const double busy = h.scene->clock - firstStart;
    ASSERT_TRUE(h.runUntil([&] { return h.scene->motion != PetMotion::idle; }, 25));
    EXPECT_EQ(h.scene->motion, PetMotion::kittenSelfPlay);
    // 15 s of idle time after the first start, then the alignment wait.
    EXPECT_GE(h.scene->clock - firstStart, busy + 15 - 0.02);
    EXPECT_LE(h.scene->clock - firstStart, busy + 20 + 0.02);
    EXPECT_TRUE(h.scene->nextAutomaticIsTailChase);
}

TEST(LivingPetSceneUpdate, TheKittenKeepsToItsSpotButWalksToABowl) {
    SceneHarness h("tabby");
    // Moved off its spot, the kitten returns to its home x 205 within 0.05 s, but a meal walks it
    // left toward the bowl.
    h.scene->rig->setPosition(150, 12);
    h.run(0.05);
    EXPECT_EQ(h.rigX(), 205);
    h.scene->react(PetMotion::eat);
    h.run(0.5);
    EXPECT_LT(h.rigX(), 205); // on its way to the food bowl at its left
}

TEST(LivingPetSceneUpdate, BlinksOnItsOwnClock) {
    SceneHarness h;
    h.random->fraction = 0; // next blink 2.8 s later
    EXPECT_EQ(h.scene->blinkAmount(), 0);
    h.runUntil([&] { return h.scene->clock >= 2.11; }, 3, 0.01);
    // With the harness's default fraction, the first blink starts near 2 s.
    EXPECT_NEAR(h.scene->blinkStart, 2, 0.011);
    EXPECT_NEAR(h.scene->blinkAmount(),
                std::sin(M_PI * (h.scene->clock - h.scene->blinkStart) / 0.22), 1e-9);
    EXPECT_NEAR(h.scene->nextBlink, h.scene->blinkStart + 2.8, 1e-9);
    h.run(0.2);
    EXPECT_EQ(h.scene->blinkAmount(), 0);
}

TEST(LivingPetSceneUpdate, TheLovedDrawnPetHops) {
    SceneHarness h("beagle");
    h.scene->react(PetMotion::love);
    double highest = 0;
    for (int i = 0; i < 60; ++i) {
        h.run(1.0 / 60);
        const double lift = h.scene->rig->position().y() - 12;
        // The beagle's lift above ground 12 follows 8 max(sin(9 clock), 0): positive half-waves
        // only, peaking near 8.
        EXPECT_NEAR(lift, 8 * std::max(std::sin(9 * h.scene->clock), 0.0), 1e-9);
        highest = std::max(highest, lift);
    }
    EXPECT_GT(highest, 7);
}
