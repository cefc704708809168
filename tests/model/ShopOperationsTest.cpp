/*
 * Exercises the shop through PetStore: coin and pantry read-outs, purchases, using items, naps and
 * the daily gift. Most tests build a persisting store over a household with one companion named
 * Cookie and a chosen ShopState. Each test then checks the return value, the message, the counts
 * and, where it matters, the saved household and the events the store emits.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
const Instant start = utcInstant("2027-01-05T15:00:00");

// Builds a household with a companion of the given breed adopted at start and the given shop, then
// a persisting store over it. development is passed through unchanged, so an empty optional leaves
// the choice to the store.
std::unique_ptr<PetStore> storeWith(StoreFixture& f, const ShopState& shop,
                                    const QString& breed = QStringLiteral("golden"),
                                    std::optional<bool> development = {}) {
    Household household = householdWith(makeCompanion(start, breed));
    household.shop = shop;
    return f.make(household, start, true, development);
}

// The default inventory is a copy of the starting ShopState's, so only the coins differ unless a
// list is given.
ShopState shopWith(qint64 coins, QMap<QString, qint64> inventory = ShopState().inventory) {
    ShopState shop;
    shop.coins = coins;
    shop.inventory = std::move(inventory);
    return shop;
}
} // namespace

TEST(ShopOperations, ReadOutsOfTheShopInUse) {
    StoreFixture f;
    Household household = householdWith(makeCompanion(start));
    // With no shop at all, the store reads as the starting ShopState: 300 coins and the three
    // starting items.
    household.shop.reset();
    // Passing persist as false keeps this store from writing the household.
    auto store = f.make(household, start, false);
    EXPECT_EQ(store->coins(), 300);
    EXPECT_EQ(store->pantryCount("kibble"), 5);
    EXPECT_EQ(store->pantryCount("treats"), 1);
    EXPECT_EQ(store->pantryCount("cloud-ball"), 1);
    EXPECT_EQ(store->pantryCount("nest"), 0);
    EXPECT_EQ(store->selectedToy(), "cloud-ball");
    EXPECT_FALSE(store->selectedBed());

    auto negative = storeWith(f, shopWith(10, {{"kibble", -3}}));
    // A stored negative count reads as zero.
    EXPECT_EQ(negative->pantryCount("kibble"), 0);
}

TEST(ShopOperations, Purchases) {
    struct Case {
        const char* what;
        ShopState shop;
        const char* item;
        bool bought;
        const char* message;
        qint64 coins;
        qint64 count;
    };
    // Worked cases: kibble costs 20 and adds 5, so 300 coins become 280 and 5 kibble become 10.
    // Nest costs 85, so 85 coins buy it and 84 fall short. Treats cost 25, so 100 coins become 75.
    // A refused purchase leaves the coins untouched. When the stock would pass the qint64 maximum,
    // buy refuses without any message.
    const Case cases[] = {
        {"kibble again", ShopState(), "kibble", true, "Everyday bites is now in your things.", 280,
         10},
        {"treats in the pantry", ShopState(), "treats", false,
         "A special meal is already in your pantry.", 300, 1},
        {"exact coins", shopWith(85), "nest", true, "Peachy nest is now in your things.", 0, 1},
        {"owned bed", shopWith(500, {{"nest", 1}}), "nest", false, "You already own Peachy nest.",
         500, 1},
        {"owned toy", ShopState(), "cloud-ball", false, "You already own Cloud ball.", 300, 1},
        {"one coin short", shopWith(84), "nest", false,
         "A few more coins will do it. Come back for your daily gift.", 84, 0},
        {"treats when none left", shopWith(100, {}), "treats", true,
         "Golden-hour treats is now in your things.", 75, 1},
        // Stored negatives count as nothing before anything is added.
        {"negative stock", shopWith(100, {{"kibble", -9}}), "kibble", true,
         "Everyday bites is now in your things.", 80, 5},
        {"negative toy count", shopWith(100, {{"mouse", -1}}), "mouse", true,
         "Pocket mouse is now in your things.", 45, 1},
        {"stock cannot overflow",
         shopWith(100, {{"kibble", std::numeric_limits<qint64>::max() - 2}}), "kibble", false, "",
         100, std::numeric_limits<qint64>::max() - 2},
        {"negative coins", shopWith(-50), "kibble", false,
         "A few more coins will do it. Come back for your daily gift.", -50, 5},
    };
    for (const Case& c : cases) {
        StoreFixture f;
        auto store = storeWith(f, c.shop);
        // Clearing the message first means the check sees only what buy wrote, or nothing at all
        // for a silent refusal.
        store->setMessage("");
        EXPECT_EQ(store->buy(c.item), c.bought) << c.what;
        EXPECT_EQ(store->message(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(store->coins(), c.coins) << c.what;
        EXPECT_EQ(store->pantryCount(c.item), c.count) << c.what;
        // Only successful purchases are checked against the saved coins.
        if (c.bought) {
            EXPECT_EQ(f.saved()->shop->coins, c.coins) << c.what;
        }
    }
}

TEST(ShopOperations, PurchaseRefusalsWithoutMessage) {
    StoreFixture f;
    auto store = storeWith(f, ShopState());
    store->setMessage("before");
    EXPECT_FALSE(store->buy("Kibble"));
    // Unknown and empty ids are refused, and the earlier message stays in place.
    EXPECT_FALSE(store->buy(""));
    EXPECT_EQ(store->message(), "before");
    EXPECT_EQ(store->coins(), 300);

    StoreFixture paused;
    // An unreadable household entry with no backup pauses storage, and buying then fails without
    // any message.
    paused.settings->setData(PetStore::householdKey, "garbage");
    auto pausedStore = paused.make(std::nullopt, start);
    EXPECT_FALSE(pausedStore->buy("kibble"));
    EXPECT_EQ(pausedStore->message(), "");
}

TEST(ShopOperations, TreatsWaitForTheSpecialMealPeriod) {
    StoreFixture f;
    Household household = householdWith(makeCompanion(start));
    household.shop->inventory.remove("treats");
    // The last special meal was taken late on one local day. Treats stay refused until the local
    // day named in the message begins.
    household.lastSpecialMealAt = localInstant("2027-01-08T23:59:00", f.zone);
    auto store = f.make(household, localInstant("2027-01-09T10:00:00", f.zone));
    EXPECT_FALSE(store->buy("treats"));
    EXPECT_EQ(store->message(), "Special treats return Jan 11, 2027.");
    // At local midnight of that day the waiting period has passed and the purchase goes through.
    store->refresh(localInstant("2027-01-11T00:00:00", f.zone));
    EXPECT_TRUE(store->buy("treats"));
}

TEST(ShopOperations, DevelopmentModeBuysForFree) {
    StoreFixture f;
    Household household = householdWith(makeCompanion(start));
    household.lastSpecialMealAt = start;
    // The fourth argument turns development mode on. Purchases then cost nothing, and treats and
    // an owned bed can be bought again, so treats go from 1 to 3 and the cloud bed from 0 to 2.
    auto store = f.make(household, start, true, true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(store->buy("treats"));
        EXPECT_TRUE(store->buy("cloud-bed"));
    }
    EXPECT_EQ(store->coins(), 300);
    EXPECT_EQ(store->pantryCount("treats"), 3);
    EXPECT_EQ(store->pantryCount("cloud-bed"), 2);
}

TEST(ShopOperations, UsingToysAndFood) {
    StoreFixture f;
    auto store =
        storeWith(f, shopWith(300, {{"kibble", 2}, {"treats", 1}, {"cloud-ball", 1}, {"disc", 1}}));
    EventLog log(*store);
    // Using an owned toy selects it, saves the choice and asks for play.
    EXPECT_TRUE(store->useItem("disc"));
    EXPECT_EQ(store->selectedToy(), "disc");
    EXPECT_EQ(f.saved()->shop->selectedToy, "disc");
    EXPECT_EQ(store->message(), "Let’s play with Meadow flyer!");
    EXPECT_EQ(log.events, QStringList{"play:true"});

    store->setMessage("");
    // Here treats are not used: the count and the message stay as they were.
    EXPECT_FALSE(store->useItem("treats"));
    EXPECT_EQ(store->pantryCount("treats"), 1);
    EXPECT_EQ(store->message(), "");

    // Using kibble takes one from the pantry and names the companion in the message.
    EXPECT_TRUE(store->useItem("kibble"));
    EXPECT_EQ(store->pantryCount("kibble"), 1);
    EXPECT_EQ(store->message(), "Dinner is served, Cookie!");

    // While the bowl is in use nothing can be used.
    EXPECT_FALSE(store->useItem("cloud-ball"));
    EXPECT_EQ(store->selectedToy(), "disc");
    // finishCare ends the meal, so the next two refusals have other causes: mouse is not owned and
    // pizza is not in the catalogue.
    store->finishCare();
    EXPECT_FALSE(store->useItem("mouse")) << "not owned";
    EXPECT_FALSE(store->useItem("pizza"));

    // A household without a companion cannot use anything.
    auto empty = f.make(Household(), start);
    EXPECT_FALSE(empty->useItem("cloud-ball"));
}

TEST(ShopOperations, BedsAndNaps) {
    StoreFixture f;
    auto store = storeWith(f, shopWith(300, {{"nest", 1}}));
    EventLog log(*store);
    const QString noBed = QStringLiteral("Choose a cozy bed from Shop to start a nap.");
    // With no bed chosen, the golden puppy does not nap and is told to choose a bed.
    store->startNap();
    EXPECT_EQ(store->message(), noBed);
    EXPECT_FALSE(store->isSleeping());

    // Using an owned bed chooses it and starts a nap at once; the resting flag is set and saved.
    EXPECT_TRUE(store->useItem("nest"));
    EXPECT_EQ(store->selectedBed(), "nest");
    EXPECT_TRUE(store->isSleeping());
    EXPECT_EQ(store->household().resting, true);
    EXPECT_EQ(f.saved()->resting, true);
    EXPECT_EQ(store->message(), "Sweet dreams, Cookie.");
    // A puppy asked again naps again.
    store->setMessage("");
    store->startNap();
    EXPECT_EQ(store->message(), "Sweet dreams, Cookie.");
    EXPECT_EQ(log.events, (QStringList{"sleep:true", "sleep:true"}));

    // Giving water ends the nap, and asking for a nap afterwards reports that there is no bed
    // again.
    store->giveWater(start + 60);
    store->startNap();
    EXPECT_EQ(store->message(), noBed);

    // A household without a companion gets the same no-bed message.
    auto nobody = f.make(Household(), start);
    nobody->startNap();
    EXPECT_EQ(nobody->message(), noBed);
}

TEST(ShopOperations, KittenNapsWithoutABed) {
    StoreFixture f;
    auto kitten = storeWith(f, shopWith(0, {}), "tabby");
    EventLog log(*kitten);
    // A tabby naps with no bed at all.
    kitten->startNap();
    EXPECT_TRUE(kitten->isSleeping());
    EXPECT_EQ(kitten->message(), "Sweet dreams, Cookie.");
    kitten->setMessage("");
    // Asking again while the kitten sleeps does nothing: no message and no second sleep event,
    // unlike the puppy.
    kitten->startNap();
    EXPECT_EQ(kitten->message(), "");
    EXPECT_EQ(log.events, QStringList{"sleep:true"});

    kitten->wake();
    kitten->giveWater(start + 60);
    kitten->startNap();
    EXPECT_FALSE(kitten->isSleeping());
    // The nap does not start, and the water message stays.
    EXPECT_EQ(kitten->message(), "Fresh water for Cookie.");
}

TEST(ShopOperations, DailyGiftOncePerCalendarDay) {
    StoreFixture f;
    auto store = storeWith(f, ShopState());
    auto local = [&](const char* time) { return localInstant(time, f.zone); };
    EXPECT_TRUE(store->isDailyGiftAvailable());
    // The gift adds 40 coins once per local calendar day, counted in the fixture's zone.
    EXPECT_TRUE(store->claimDailyGift(local("2027-01-05T08:00:00")));
    EXPECT_EQ(store->coins(), 340);
    EXPECT_EQ(store->message(), "A little thank-you for visiting: +40 coins.");
    EXPECT_FALSE(store->isDailyGiftAvailable());
    // The last second of the same local day still counts as that day, so the gift is refused and
    // the coins stay at 340.
    EXPECT_FALSE(store->claimDailyGift(local("2027-01-05T23:59:59")));
    EXPECT_EQ(store->coins(), 340);
    // Local midnight starts a new day, and the time of the claim is saved as lastDailyGift.
    EXPECT_TRUE(store->claimDailyGift(local("2027-01-06T00:00:00")));
    EXPECT_EQ(store->coins(), 380);
    EXPECT_EQ(f.saved()->shop->lastDailyGift, local("2027-01-06T00:00:00"));

    auto negative = storeWith(f, shopWith(-100));
    EXPECT_TRUE(negative->claimDailyGift(start));
    // A negative balance counts as zero before the gift is added, so -100 becomes 40, not -60.
    EXPECT_EQ(negative->coins(), 40);
    auto rich = storeWith(f, shopWith(std::numeric_limits<qint64>::max() - 1));
    EXPECT_TRUE(rich->claimDailyGift(start));
    // The sum is capped at the qint64 maximum instead of overflowing.
    EXPECT_EQ(rich->coins(), std::numeric_limits<qint64>::max());
}
