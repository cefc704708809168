/*
 * Checks the table of thirteen named clip transitions, where each clip has an entry, a body ending
 * at bodyEnd and an exit fade up to totalDuration. Each clip maps an elapsed time to a movie frame
 * and a blend weight. The file also checks the clip durations looked up per pet motion, and that
 * an unknown clip name stops the program.
 */
#include "scene/ClipTransitionTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Row {
    const char* name;
    double bodyEnd;
    double total;
};

TEST(ClipTransitionTable, HoldsTheThirteenClipsWithTheirLengths) {
    // In every row but food the total is 0.35 s past the body end, for example petting 6.75 + 0.35
    // = 7.1; food's fade lasts 0.4 s.
    const Row rows[] = {
        {"excited", 7.508333, 7.858333},
        {"petting", 6.75, 7.1},
        {"grooming", 7.383333, 7.733333},
        {"treats", 7.466667, 7.816667},
        {"water", 6.75, 7.1},
        {"fetching", 7.416667, 7.766667},
        {"fetch-alternate", 8.05, 8.4},
        {"hungry", 7.133333, 7.483333},
        {"roll", 7.841667, 8.191667},
        {"bubbles", 8.175, 8.525},
        {"sniff-walk", 8.091667, 8.441667},
        {"look", 7.05, 7.4},
        {"food", 10.4, 10.8},
    };
    ASSERT_EQ(clipTransitionTable().size(), 13);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(clipTransitionTable().contains(row.name));
        const CookieClipTransition& clip = clipTransition(row.name);
        EXPECT_NEAR(clip.bodyEnd(), row.bodyEnd, 1e-6);
        EXPECT_NEAR(clip.totalDuration(), row.total, 1e-6);
        EXPECT_EQ(clip.frame(clip.bodyEnd()), clip.last);
        EXPECT_NEAR(clip.blend(clip.totalDuration()), 0.0f, 1e-6);
    }
}

TEST(ClipTransitionTable, EntryFramesAndWeights) {
    const CookieClipTransition& petting = clipTransition("petting");
    EXPECT_EQ(petting.frame(0.08), 13);
    EXPECT_FLOAT_EQ(petting.blend(0.08), 0.5f);

    const CookieClipTransition& excited = clipTransition("excited");
    EXPECT_EQ(excited.frame(0.08), 5);
    EXPECT_NEAR(excited.blend(0.08), 0.1754, 1e-4);
    // Times at or before the entry clamp to the entry's first frame, 5 for excited, with zero
    // weight.
    EXPECT_EQ(excited.frame(0.0), 5);
    EXPECT_EQ(excited.frame(-3.0), 5);
    EXPECT_FLOAT_EQ(excited.blend(-1.0), 0.0f);
}

TEST(ClipTransitionTable, ExitFadeOfTheMeal) {
    const CookieClipTransition& food = clipTransition("food");
    EXPECT_EQ(food.frame(10.4), 240);
    EXPECT_FLOAT_EQ(food.blend(10.4), 1.0f);
    // The meal's exit fade is linear over 0.4 s: 0.2 s past the body end at 10.4 gives half
    // weight, and later times hold frame 240 at zero weight.
    EXPECT_NEAR(food.blend(10.6), 0.5f, 1e-6);
    EXPECT_NEAR(food.blend(10.8), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(food.blend(30.0), 0.0f);
    EXPECT_EQ(food.frame(30.0), 240);
}

TEST(ClipTransitionTable, WholeFrameTimesDoNotRoundDown) {
    for (const auto& [name, clip] : clipTransitionTable().asKeyValueRange()) {
        SCOPED_TRACE(qPrintable(name));
        const std::int64_t span = clip.last - clip.first;
        // Frame n of the span sits exactly at entryOffset + n/24, and n/24 can come out a hair
        // under the whole value, so a plain floor would land one frame early.
        for (std::int64_t n = 0; n <= span; ++n) {
            const double e = clip.entryOffset() + double(n) / 24.0;
            ASSERT_EQ(clip.frame(e), clip.first + n) << "n = " << n;
        }
    }
}

TEST(ClipTransitionTable, MotionDurations) {
    // The expected values match the totals of the petting, water, fetching, fetch-alternate, look
    // and sniff-walk rows; the motions listed below have no duration.
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::love), 7.1, 1e-9);
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::drink), 7.1, 1e-9);
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::ballVideo), 7.766667, 1e-6);
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::ballVideoAlternate), 8.4, 1e-9);
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::look), 7.4, 1e-9);
    EXPECT_NEAR(*clipDurationForMotion(PetMotion::sniffWalk), 8.441667, 1e-6);
    const PetMotion without[] = {
        PetMotion::eat,
        PetMotion::idle,
        PetMotion::sleep,
        PetMotion::walk,
        PetMotion::chase,
        PetMotion::fetch,
        PetMotion::bat,
        PetMotion::kittenChin,
        PetMotion::kittenYawn,
        PetMotion::kittenWater,
        PetMotion::kittenTailChase,
        PetMotion::kittenTreat,
        PetMotion::kittenSelfPlay,
        PetMotion::kittenYarn,
        PetMotion::kittenScratch,
    };
    for (PetMotion motion : without) {
        EXPECT_FALSE(clipDurationForMotion(motion).has_value());
    }
}

TEST(ClipTransitionTableDeathTest, UnknownClipNameStops) {
    // The threadsafe style re-runs the test binary for the dying statement, whose output must
    // contain the unknown name.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(clipTransition("moonwalk"), "moonwalk");
}

} // namespace
