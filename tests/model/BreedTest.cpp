/*
 * Checks the fixed breed table and the age rules that Companion derives from a breed's lifespan.
 * Lifespans, stage boundaries and growth are compared at exact or near-exact values, so a changed
 * table row or scaling constant shows up here.
 */
#include "StoreFixture.h"

#include "model/Breed.h"
#include "model/Companion.h"
#include "model/Household.h"

#include <gtest/gtest.h>

TEST(Breed, TableRowsAndLifespans) {
    struct Row {
        const char* id;
        const char* name;
        const char* species;
        int atlasIndex;
        double days;
    };
    const Row rows[] = {
        {"golden", "Golden Retriever", "Dog", 0, 679},
        {"labrador", "Labrador", "Dog", 1, 673},
        {"beagle", "Beagle", "Dog", 2, 643},
        {"corgi", "Corgi", "Dog", 3, 679},
        {"shihtzu", "Shih Tzu", "Dog", 4, 658},
        {"persian", "Persian", "Cat", 5, 725},
        {"british", "British Shorthair", "Cat", 6, 607},
        {"siamese", "Siamese", "Cat", 7, 730},
        {"mainecoon", "Maine Coon", "Cat", 8, 565},
        {"tabby", "Gray Tabby", "Cat", 6, 607},
        {"ragdoll", "Ragdoll", "Cat", 9, 519},
    };
    // Row order is part of what is checked: index i must match rows[i]. Tabby shares British
    // Shorthair's atlas index 6 and its 607-day lifespan.
    ASSERT_EQ(Breed::all().size(), 11);
    for (int i = 0; i < 11; ++i) {
        const Breed& breed = Breed::all().at(i);
        EXPECT_EQ(breed.id, rows[i].id);
        EXPECT_EQ(breed.name, rows[i].name);
        EXPECT_EQ(breed.species, rows[i].species);
        EXPECT_EQ(breed.atlasIndex, rows[i].atlasIndex);
        EXPECT_EQ(breed.lifespanDays(), rows[i].days) << rows[i].id;
    }
    EXPECT_EQ(Breed::golden().personality, "A sunny, affectionate best friend");
    EXPECT_EQ(Breed::tabby().personality, "A curious, gentle little friend");
    EXPECT_EQ(Breed::golden().lifespanText(), "About 679 days together");
    // A breed built outside the table still yields a lifespan: 12.5 years gives 643 days, the same
    // as the beagle.
    const Breed handMade{"wolf", "Wolf", "Dog", "Wild", 0};
    EXPECT_EQ(handMade.lifeExpectancyYears(), 12.5);
    EXPECT_EQ(handMade.lifespanDays(), 643);
}

// Breed ids match case-sensitively; any id not in the table, the empty one included, falls back to
// golden, so the pet is a Puppy and its age stops at 679 days.
TEST(Companion, UnknownOrMiscasedBreedLivesAsAGoldenRetriever) {
    const Instant adopted = utcInstant("2027-01-01T00:00:00");
    for (const char* id : {"Golden", "GOLDEN", "dragon", ""}) {
        const Companion companion = makeCompanion(adopted, id);
        EXPECT_EQ(companion.breed().id, "golden") << id;
        EXPECT_EQ(companion.stageName(adopted), "Puppy");
        EXPECT_EQ(companion.ageDays(adopted + 1000 * kDay), 679);
    }
}

TEST(Companion, StageBoundariesPerBreed) {
    const Instant adopted = utcInstant("2027-01-01T00:00:00");
    struct Case {
        const char* breed;
        double ageSeconds;
        const char* stage;
    };
    // Stage ends are inclusive, and one second past a boundary moves on. Siamese (730 days)
    // switches at 60, 180 and 540 days; golden's boundaries are those scaled by 679/730, about
    // 55.81, 167.42 and 502.27 days. A negative age counts as the first stage.
    const Case cases[] = {
        {"siamese", 0, "Kitten"},
        {"siamese", 60 * kDay, "Kitten"},
        {"siamese", 60 * kDay + 1, "Young"},
        {"siamese", 180 * kDay, "Young"},
        {"siamese", 180 * kDay + 1, "Adult"},
        {"siamese", 540 * kDay, "Adult"},
        {"siamese", 540 * kDay + 1, "Senior"},
        {"golden", 0, "Puppy"},
        {"golden", 55.8 * kDay, "Puppy"},
        {"golden", 55.9 * kDay, "Young"},
        {"golden", 60 * kDay, "Young"},
        {"golden", 167.4 * kDay, "Young"},
        {"golden", 167.5 * kDay, "Adult"},
        {"golden", 502.2 * kDay, "Adult"},
        {"golden", 502.3 * kDay, "Senior"},
        {"golden", 1000 * kDay, "Senior"},
        {"tabby", 0, "Kitten"},
        {"labrador", 0, "Puppy"},
        {"golden", -kDay, "Puppy"},
        {"tabby", -kDay, "Kitten"},
    };
    for (const Case& c : cases) {
        const Companion companion = makeCompanion(adopted, c.breed);
        EXPECT_EQ(companion.stageName(adopted + c.ageSeconds), c.stage)
            << c.breed << " at " << c.ageSeconds / kDay << " days";
    }
}

TEST(Companion, AgeAndGrowthAreClampedToTheLife) {
    const Instant adopted = utcInstant("2027-01-01T00:00:00");
    const Companion golden = makeCompanion(adopted);
    struct Case {
        double ageSeconds;
        double age;
        double growth;
    };
    // End of Young for a golden: 679 × 180 / 730 ≈ 167.42 days.
    const double youngEnds = 679.0 * 180.0 / 730.0;
    // Growth rises from 0.72 at adoption to 1.0 at the end of Young, so halfway gives 0.86. Age is
    // clamped to zero below and to the lifespan above, and growth stays at 0.72 or 1.0 outside
    // that range.
    const Case cases[] = {
        {0, 0, 0.72},
        {-kDay, 0, 0.72},
        {youngEnds / 2 * kDay, youngEnds / 2, 0.86},
        {youngEnds * kDay, youngEnds, 1.0},
        {1000 * kDay, 679, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(golden.ageDays(adopted + c.ageSeconds), c.age, 1e-9);
        EXPECT_NEAR(golden.growthScale(adopted + c.ageSeconds), c.growth, 1e-12);
    }
    EXPECT_EQ(golden.ageDays(adopted + 1.5 * kDay), 1.5);
    // A NaN instant yields age zero.
    EXPECT_EQ(golden.ageDays(Instant(std::nan(""))), 0);
}

TEST(Companion, NewRecordsStartWithTheirDefaults) {
    const Companion companion;
    EXPECT_EQ(companion.satiety, 70);
    EXPECT_EQ(companion.hydration, 75);
    EXPECT_EQ(companion.happiness, 75);
    EXPECT_FALSE(companion.lastFoodAt);
    EXPECT_FALSE(companion.lastHungerSlot);
    // Each Companion gets a fresh, non-null id on construction.
    EXPECT_FALSE(companion.id.isNull());
    EXPECT_NE(Companion().id, companion.id);

    const Household household;
    EXPECT_FALSE(household.active);
    EXPECT_TRUE(household.memories.isEmpty());
    EXPECT_FALSE(household.shop);
    EXPECT_FALSE(household.resting);
    EXPECT_FALSE(household.lastSpecialMealAt);
    EXPECT_FALSE(household.usedSpecialSlot);
}
