/*
 * Tests the mapping between PetMotion cases and their display texts. Each of the 27 cases must
 * have a distinct text that fromRawValue turns back into the same case. Matching is exact: a
 * change of letter case, a leading space or an empty string finds nothing.
 */
#include "model/PetMotion.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(PetMotion, EveryTextTurnsBackIntoItsMotion) {
    ASSERT_EQ(PetMotion::allCases().size(), 27);
    QSet<QString> texts;
    for (PetMotion motion : PetMotion::allCases()) {
        texts.insert(motion.rawValue());
        const std::optional<PetMotion> back = PetMotion::fromRawValue(motion.rawValue());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, motion);
    }
    EXPECT_EQ(texts.size(), 27);
    // The first and last texts pin the order of allCases.
    EXPECT_EQ(PetMotion::allCases().front().rawValue(), "Enjoying chin scratches");
    EXPECT_EQ(PetMotion::allCases().back().rawValue(), "Playing with the ball");
}

TEST(PetMotion, TextsMatchExactly) {
    struct Case {
        const char* text;
        std::optional<PetMotion> motion;
    };
    // Near misses sit beside exact texts; "Drinking" and "Drinking water" are distinct cases, so a
    // prefix match would fail.
    const Case cases[] = {
        {"Relaxing", PetMotion::idle},
        {"relaxing", std::nullopt},
        {" Relaxing", std::nullopt},
        {"", std::nullopt},
        {"Drinking water", PetMotion::kittenWater},
        {"Drinking", PetMotion::drink},
        {"Feeling loved", PetMotion::love},
        {"Excited to see you", PetMotion::excited},
        {"Eating", PetMotion::eat},
        {"Feeling hungry", PetMotion::hungry},
        {"Fetching the tennis ball", PetMotion::ballVideoAlternate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PetMotion::fromRawValue(c.text), c.motion) << c.text;
    }
    // isKittenMotion is checked on one kitten case and one other case.
    EXPECT_TRUE(PetMotion(PetMotion::kittenScratch).isKittenMotion());
    EXPECT_FALSE(PetMotion(PetMotion::sniffWalk).isKittenMotion());
}
