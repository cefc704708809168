/*
 * Tests PetStore::adopt and rename on stores that StoreFixture builds from a Household at a fixed
 * instant. Each test checks the live companion, the store's message, the memories list and the
 * household that f.saved() reads back. Adopting replaces the active companion, puts the one it
 * replaces at the front of memories, ends any nap or care visit and writes the household whole. A
 * store whose stored household cannot be decoded refuses and changes nothing. Names are trimmed,
 * cut to 24 characters and, when blank, take a default that depends on the breed.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

namespace {
// Fixed UTC start; offsets added to it are seconds, like kDay.
const Instant start = utcInstant("2027-01-05T15:00:00");
}

TEST(Adoption, NamesFollowTheNameRuleAndTheBreedDefault) {
    struct Case {
        const Breed& breed;
        QString name;
        QString expected;
    };
    // Tabs and newlines are trimmed with the spaces; 30 characters become 24 while exactly 24
    // stay; a blank name becomes "Doodle" for tabby but "Cookie" for golden and siamese.
    const Case cases[] = {
        {Breed::golden(), " \n Biscuit\t\n", "Biscuit"},
        {Breed::golden(), QString(30, 'x'), QString(24, 'x')},
        {Breed::golden(), QString(24, 'y'), QString(24, 'y')},
        {Breed::tabby(), "", "Doodle"},
        {Breed::tabby(), "  \n ", "Doodle"},
        {Breed::golden(), "", "Cookie"},
        {*Breed::find("siamese"), "", "Cookie"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so each adoption starts from an empty household and saved()
        // sees only this case's write.
        StoreFixture f;
        auto store = f.make(Household(), start);
        ASSERT_TRUE(store->adopt(c.breed, c.name, start + 60));
        const Companion& pet = *store->companion();
        EXPECT_EQ(pet.name, c.expected);
        EXPECT_EQ(pet.breedID, c.breed.id);
        EXPECT_EQ(store->message(), "Welcome home, " + c.expected + "!");
        EXPECT_EQ(f.saved()->active->name, c.expected);
    }
}

TEST(Adoption, ReturnsTheCurrentCompanionToMemories) {
    StoreFixture f;
    // Smudge was adopted 10 days before start, and one earlier memory already exists so the test
    // can see where the new memory is placed.
    Household household = householdWith(makeCompanion(start - 10 * kDay, "tabby", "Smudge"));
    household.memories.append(
        {QUuid::createUuid(), "Old", "golden", Instant(1), Instant(2), 1, true});
    // Copied before the store takes the household, to compare against after the adoption.
    const Companion old = *household.active;
    auto store = f.make(household, start);
    ASSERT_TRUE(store->adopt(Breed::golden(), "", start + 1800));

    const Companion& pet = *store->companion();
    EXPECT_NE(pet.id, old.id);
    EXPECT_EQ(pet.adoptedAt, start + 1800);
    EXPECT_EQ(pet.lastCareUpdate, start + 1800);
    // The newcomer starts from the same need values as a default Companion.
    EXPECT_EQ(pet.satiety, 70);
    EXPECT_EQ(pet.hydration, 75);
    EXPECT_EQ(pet.happiness, 75);
    EXPECT_FALSE(pet.lastFoodAt);
    EXPECT_FALSE(pet.lastHungerSlot);

    // The returned companion is inserted in front, pushing the earlier memory to index 1.
    ASSERT_EQ(store->household().memories.size(), 2);
    const PetMemory& memory = store->household().memories.front();
    EXPECT_EQ(memory.id, old.id);
    EXPECT_EQ(memory.name, "Smudge");
    EXPECT_EQ(memory.breedID, "tabby");
    EXPECT_EQ(memory.adoptedAt, old.adoptedAt);
    EXPECT_EQ(memory.returnedAt, start + 1800);
    // 10 days before start plus the 1800 seconds until adoption; returned early, so not a
    // completed life.
    EXPECT_DOUBLE_EQ(memory.ageDays, 10 + 1800 / kDay);
    EXPECT_FALSE(memory.completedLife);
    EXPECT_EQ(store->household().memories[1].name, "Old");
    EXPECT_EQ(store->household().shop, household.shop);
}

TEST(Adoption, ReturnedAgeIsClampedToTheBreedLifespan) {
    StoreFixture f;
    // Development mode keeps an old pet alive past its lifespan.
    auto store =
        f.make(householdWith(makeCompanion(start - 1000 * kDay, "tabby")), start, true, true);
    ASSERT_TRUE(store->adopt(Breed::golden(), "", start));
    // A tabby lives 607 days, so 1000 days of age is recorded as 607.
    EXPECT_EQ(store->household().memories.front().ageDays, 607);
}

TEST(Adoption, LifeThatEndsOnTheWayInLeavesOneMemory) {
    StoreFixture f;
    // Adopted 600 days before start, the tabby reaches its 607-day lifespan within the 10 days
    // before adoption; it is remembered once, as a completed life, and not again as a returned
    // pet.
    auto store = f.make(householdWith(makeCompanion(start - 600 * kDay, "tabby")), start);
    ASSERT_TRUE(store->adopt(Breed::tabby(), "Mochi", start + 10 * kDay));
    ASSERT_EQ(store->household().memories.size(), 1);
    EXPECT_EQ(store->household().memories.front().completedLife, true);
    EXPECT_EQ(store->message(), "Welcome home, Mochi!");
}

TEST(Adoption, EndsNapAndCareVisitAndSavesOneWholeHousehold) {
    // Every document written during the adoption is checked.
    class Recording : public MemorySettingsStore {
    public:
        QList<Household> written;
        void setData(const QString& key, const QByteArray& value) override {
            // Only household writes are decoded; every write still reaches the base store so
            // data() keeps working.
            if (key == PetStore::householdKey) {
                written.append(*HouseholdCodec::decode(value));
            }
            MemorySettingsStore::setData(key, value);
        }
    };
    auto settings = std::make_shared<Recording>();
    StoreFixture f;
    f.settings = settings;
    auto store = f.make(householdWith(makeCompanion(start, "tabby", "Smudge")), start);
    store->startNap();
    ASSERT_TRUE(store->isSleeping());
    EventLog log(*store);
    // Drops the writes from setup and the nap so only the adoption's writes are checked.
    settings->written.clear();
    ASSERT_TRUE(store->adopt(Breed::golden(), "", start + 120));
    EXPECT_FALSE(store->isSleeping());
    EXPECT_FALSE(store->careInProgress());
    EXPECT_EQ(store->household().resting, false);
    EXPECT_EQ(log.events, QStringList{"sleep:false"});
    ASSERT_FALSE(settings->written.isEmpty());
    // Each intermediate write is checked, not only the last, so no saved state lists the old
    // companion both as active and as a memory.
    for (const Household& saved : settings->written) {
        for (const PetMemory& memory : saved.memories) {
            ASSERT_TRUE(saved.active);
            EXPECT_NE(memory.id, saved.active->id) << "old companion saved twice";
        }
    }
    EXPECT_EQ(settings->written.last().active->name, "Cookie");
    EXPECT_EQ(settings->written.last().resting, false);

    // A running care visit of the old companion no longer blocks anything.
    store->giveWater(start + 180);
    ASSERT_TRUE(store->careInProgress());
    ASSERT_TRUE(store->adopt(Breed::tabby(), "", start + 240));
    EXPECT_FALSE(store->careInProgress());
}

TEST(Adoption, PausedStorageRefusesWithoutATrace) {
    StoreFixture f;
    // With no household passed in, make meets these undecodable bytes and storage stays paused;
    // adopt then returns false and leaves household, message and stored bytes as they were.
    f.settings->setData(PetStore::householdKey, "garbage");
    auto store = f.make(std::nullopt, start);
    const Household before = store->household();
    EXPECT_FALSE(store->adopt(Breed::golden(), "Rex", start));
    EXPECT_EQ(store->household(), before);
    EXPECT_EQ(store->message(), "");
    EXPECT_EQ(f.settings->data(PetStore::householdKey), QByteArray("garbage"));
}

// Renaming needs a companion and a non-blank name, and a refused rename keeps the old name and
// message. A running care visit does not block it, and the 33-character name is trimmed, then cut
// to its first 24 characters.
TEST(Adoption, Renaming) {
    StoreFixture f;
    auto empty = f.make(Household(), start);
    EXPECT_FALSE(empty->rename("Rex"));

    auto store = f.make(householdWith(makeCompanion(start)), start);
    store->setMessage("before");
    EXPECT_FALSE(store->rename(" \n\t "));
    EXPECT_EQ(store->companion()->name, "Cookie");
    EXPECT_EQ(store->message(), "before");

    store->giveWater(start);
    EXPECT_TRUE(store->rename("  Sir Biscuit the Magnificent Third  "));
    EXPECT_EQ(store->companion()->name, "Sir Biscuit the Magnific");
    EXPECT_EQ(store->message(), "Say hello to Sir Biscuit the Magnific.");
    EXPECT_EQ(f.saved()->active->name, "Sir Biscuit the Magnific");
}
