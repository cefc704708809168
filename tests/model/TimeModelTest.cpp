/*
 * Drives the pet's clock through a PetStore built by StoreFixture. It covers need decay by elapsed
 * hours, the end of life at the lifespan, hunger moments at local times, the three-day special
 * meal, the daily gift, and saved instants far outside the calendar. Each test builds a household,
 * makes a store at a chosen instant, and moves time with refresh or the hunger check. It then
 * reads the companion, the store's messages and what the fixture saved. Times are given as UTC or
 * as local times in a zone, so several cases turn on daylight saving and zone changes.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// One fixed UTC instant shared by the decay, lifespan and clock tests.
const Instant start = utcInstant("2027-01-05T15:00:00");
}

TEST(TimeModel, NeedsDecayByTheHour) {
    StoreFixture f;
    struct Case {
        double satiety, hydration, happiness;
        double elapsed;
        double expectSatiety, expectHydration, expectHappiness;
    };
    const Case cases[] = {
        {70, 75, 75, 1.5 * kHour, 64, 66, 72}, {3, 75, 75, 2 * kHour, 0, 63, 71},
        {70, 75, 75, -10 * 60, 70, 75, 75},    {70, 75, 75, 0, 70, 75, 75},
        {-5, 200, 75, kHour, 0, 194, 73},
    };
    // The rows imply hourly rates of 4 for satiety, 6 for hydration and 2 for happiness. For
    // example, 1.5 h takes 70 to 64, 75 to 66 and 75 to 72. Values floor at 0 (3 after two hours,
    // and -5). A start of 200 only loses its 6, so decay applies no upper bound. Negative or zero
    // elapsed time leaves all three unchanged.
    for (const Case& c : cases) {
        Companion companion = makeCompanion(start - kDay);
        companion.lastCareUpdate = start;
        companion.satiety = c.satiety;
        companion.hydration = c.hydration;
        companion.happiness = c.happiness;
        auto store = f.make(householdWith(companion), start);
        store->refresh(start + c.elapsed);
        const Companion& after = *store->companion();
        EXPECT_DOUBLE_EQ(after.satiety, c.expectSatiety) << c.elapsed;
        EXPECT_DOUBLE_EQ(after.hydration, c.expectHydration);
        EXPECT_DOUBLE_EQ(after.happiness, c.expectHappiness);
        // lastCareUpdate never moves back: after -10 minutes it stays at start, while now()
        // follows the clock either way.
        EXPECT_EQ(after.lastCareUpdate, std::max(start, start + c.elapsed));
        EXPECT_EQ(store->now(), start + c.elapsed);
        // The decayed companion is already in the saved household after refresh.
        EXPECT_EQ(f.saved()->active->satiety, after.satiety);
    }
}

TEST(TimeModel, DecayDoesNotDependOnHowOftenItRuns) {
    StoreFixture f;
    auto often = f.make(householdWith(makeCompanion(start)), start, false);
    auto once = f.make(householdWith(makeCompanion(start)), start, false);
    // Ninety one-minute steps must end where one 90-minute step does, so decay has to be linear in
    // elapsed time, with no loss per step. Hydration drops 75 - 9 = 66 either way.
    for (int minute = 1; minute <= 90; ++minute) {
        often->refresh(start + minute * 60.0);
    }
    once->refresh(start + 90 * 60.0);
    EXPECT_NEAR(often->companion()->satiety, once->companion()->satiety, 1e-9);
    EXPECT_NEAR(often->companion()->hydration, 66, 1e-9);
    // A clock set back costs nothing until it passes the old update again.
    once->refresh(start);
    // Going back keeps lastCareUpdate at start + 90 min, so the next decay is counted from there:
    // 64 - 4 = 60 one hour later.
    EXPECT_EQ(once->companion()->satiety, 64);
    once->refresh(start + 90 * 60.0 + kHour);
    EXPECT_EQ(once->companion()->satiety, 60);
}

TEST(TimeModel, LifeEndsExactlyAtTheLifespan) {
    StoreFixture f;
    const Companion golden = makeCompanion(start);
    // The test expects a golden companion adopted at start to live exactly 679 days: alive one
    // second before end, and gone at end itself (the exact store below).
    const Instant end = start + 679 * kDay;

    auto alive = f.make(householdWith(golden), start);
    alive->refresh(end - 1);
    EXPECT_TRUE(alive->companion());

    // With the fourth argument true, the store keeps the companion a hundred days past the end,
    // while satiety still decays to its floor of 0.
    auto development = f.make(householdWith(golden), start, true, true);
    development->refresh(end + 100 * kDay);
    EXPECT_TRUE(development->companion());
    EXPECT_EQ(development->companion()->satiety, 0);

    auto store = f.make(householdWith(golden), start);
    store->setPlaying(true);
    store->startNap();
    store->giveWater(start + 60);
    // Play, a nap and care are started first, so the test shows the end of life clears each of
    // them.
    ASSERT_TRUE(store->isSleeping() || store->careInProgress());
    EventLog log(*store);
    // Refreshing thirty days late still dates the memory at the lifespan end, not at the refresh
    // instant, with ageDays 679.
    store->refresh(end + 30 * kDay);
    EXPECT_FALSE(store->companion());
    ASSERT_EQ(store->household().memories.size(), 1);
    const PetMemory& memory = store->household().memories.front();
    EXPECT_EQ(memory.id, golden.id);
    EXPECT_EQ(memory.name, "Cookie");
    EXPECT_EQ(memory.breedID, "golden");
    EXPECT_EQ(memory.adoptedAt, start);
    EXPECT_EQ(memory.returnedAt, end);
    EXPECT_EQ(memory.ageDays, 679);
    EXPECT_EQ(memory.completedLife, true);
    EXPECT_EQ(store->household().resting, false);
    EXPECT_FALSE(store->isSleeping());
    EXPECT_FALSE(store->careInProgress());
    const QString text =
        QStringLiteral("Cookie’s time with you is complete. Their story is safe in Memories.");
    EXPECT_EQ(store->message(), text);
    // Play stops first, then sleep, then the notice goes out. The saved household ends with no
    // active companion and one memory.
    EXPECT_EQ(log.events, (QStringList{"play:false", "sleep:false", "notice:" + text}));
    EXPECT_FALSE(f.saved()->active);
    EXPECT_EQ(f.saved()->memories.size(), 1);

    auto exact = f.make(householdWith(golden), start);
    exact->refresh(end);
    EXPECT_FALSE(exact->companion());
}

TEST(TimeModel, RefreshWithoutCompanionOnlyMovesTheClock) {
    StoreFixture f;
    auto store = f.make(Household(), start);
    store->refresh(start + kHour);
    EXPECT_EQ(store->now(), start + kHour);
    // syncCount stays 0: with no companion, a refresh writes nothing to settings.
    EXPECT_EQ(f.settings->syncCount, 0);
}

TEST(TimeModel, HungerMoments) {
    StoreFixture f;
    const QTimeZone& ny = f.zone;
    auto local = [&](const char* time) { return localInstant(time, ny); };
    struct Case {
        const char* what;
        const char* at;
        double satiety;
        double sinceCare; // seconds since lastCareUpdate
        std::optional<double> sinceMeal;
        double sinceAdoption;
        bool notify;
        bool expected;
        std::optional<const char*> slot;
    };
    const Case cases[] = {
        {"hungry at 13:00:20", "2027-01-05T13:00:20", 50, 0, 2 * kHour, 5 * kDay, true, true,
         "2027-01-05T13:00:00"},
        {"minute 1", "2027-01-05T13:01:00", 50, 0, 2 * kHour, 5 * kDay, true, false, {}},
        {"not a moment", "2027-01-05T12:00:00", 50, 0, 2 * kHour, 5 * kDay, true, false, {}},
        {"without notify", "2027-01-05T09:00:00", 50, 0, 2 * kHour, 5 * kDay, false, false,
         "2027-01-05T09:00:00"},
        {"projected below 60", "2027-01-05T18:00:00", 62, kHour, 2 * kHour, 5 * kDay, true, true,
         "2027-01-05T18:00:00"},
        {"projected exactly 60", "2027-01-05T18:00:00", 64, kHour, 2 * kHour, 5 * kDay, true, false,
         "2027-01-05T18:00:00"},
        {"meal 59 minutes ago", "2027-01-05T18:00:00", 50, 0, 59 * 60, 5 * kDay, true, false,
         "2027-01-05T18:00:00"},
        {"meal exactly an hour ago", "2027-01-05T18:00:00", 50, 0, kHour, 5 * kDay, true, true,
         "2027-01-05T18:00:00"},
        {"no meal, adopted 30 minutes ago",
         "2027-01-05T09:00:30",
         50,
         0,
         {},
         30 * 60,
         true,
         false,
         "2027-01-05T09:00:00"},
        {"no meal, adopted 2 hours ago",
         "2027-01-05T09:00:30",
         50,
         0,
         {},
         2 * kHour,
         true,
         true,
         "2027-01-05T09:00:00"},
        {"daylight saving day",
         "2027-03-14T09:00:05",
         10,
         0,
         {},
         5 * kDay,
         true,
         true,
         "2027-03-14T09:00:00"},
    };
    // The rows use moments at 09:00, 13:00 and 18:00 local, each only within its first minute
    // (13:00:20 fires, 13:01 does not). The pet is hungry when satiety projected to now is below
    // 60: 62 one hour after care becomes 58, but 64 becomes exactly 60 and does not count. The
    // last meal must be at least an hour back; with no meal, adoption must be. Without notify, the
    // moment is still marked handled, but the call returns false.
    for (const Case& c : cases) {
        const Instant now = local(c.at);
        Companion companion = makeCompanion(now - c.sinceAdoption);
        companion.lastCareUpdate = now - c.sinceCare;
        companion.satiety = c.satiety;
        if (c.sinceMeal) {
            companion.lastFoodAt = now - *c.sinceMeal;
        }
        // The store is made at the last care instant, so the check itself projects decay over
        // sinceCare.
        auto store = f.make(householdWith(companion), now - c.sinceCare, false);
        EXPECT_EQ(store->checkHungerSlot(now, ny, c.notify), c.expected) << c.what;
        if (c.slot) {
            // The handled slot is the start of the local minute, e.g. 13:00:00 for a check at
            // 13:00:20.
            EXPECT_EQ(store->companion()->lastHungerSlot, local(*c.slot)) << c.what;
            // Each moment is handled once.
            EXPECT_FALSE(store->checkHungerSlot(now + 20, ny, true)) << c.what;
        } else {
            EXPECT_FALSE(store->companion()->lastHungerSlot) << c.what;
        }
    }
    // On the spring change day, 09:00 in this zone is 13:00 UTC, so moments follow local wall time
    // rather than a fixed offset.
    EXPECT_EQ(local("2027-03-14T09:00:00"), utcInstant("2027-03-14T13:00:00"));
}

TEST(TimeModel, HungerWaitsWhileThePetIsBusy) {
    StoreFixture f;
    const Instant now = localInstant("2027-01-05T13:00:00", f.zone);
    Companion companion = makeCompanion(now - 5 * kDay, "tabby", "Doodle");
    companion.lastCareUpdate = now;
    companion.satiety = 20;
    for (int busy = 0; busy < 3; ++busy) {
        auto store = f.make(householdWith(companion), now);
        if (busy == 0) {
            store->setPlaying(true);
        } else if (busy == 1) {
            store->startNap();
        } else {
            store->giveWater(now);
        }
        // A busy pet gets no hunger call, yet the moment is marked handled and saved, so it does
        // not fire again once the pet is free.
        EXPECT_FALSE(store->checkHungerSlot(now, f.zone, true)) << busy;
        EXPECT_TRUE(store->companion()->lastHungerSlot);
        EXPECT_TRUE(f.saved()->active->lastHungerSlot) << "the handled moment is saved";
    }
    auto empty = f.make(Household(), now);
    EXPECT_FALSE(empty->checkHungerSlot(now, f.zone, true));
    // Without arguments: the store's clock and zone.
    auto store = f.make(householdWith(companion), now);
    f.clockNow = now + 10;
    // The no-argument overload reads the fixture's clockNow and the store's zone. Ten seconds
    // after 13:00 is still inside that moment's minute.
    EXPECT_TRUE(store->checkHungerSlot(true));
}

TEST(TimeModel, HungerIsLookedForAgainInANewMinuteOrAnotherZone) {
    StoreFixture f;
    const QTimeZone newYork("America/New_York");
    const QTimeZone paris("Europe/Paris");
    const Instant noon = utcInstant("2027-01-05T12:00:00"); // 07:00 in New York, 13:00 in Paris
    Companion companion = makeCompanion(noon - 5 * kDay);
    companion.lastCareUpdate = noon;
    companion.satiety = 20;
    auto store = f.make(householdWith(companion), noon);
    const Instant nineInNewYork = utcInstant("2027-01-05T14:00:00");
    const struct {
        const char* what;
        Instant at;
        const QTimeZone& zone;
        bool expected;
    } steps[] = {
        {"07:00 in New York", noon + 10, newYork, false},
        {"the same minute in Paris is 13:00", noon + 20, paris, true},
        {"08:59:59 in New York", nineInNewYork - 1, newYork, false},
        {"09:00 in New York, the next minute", nineInNewYork, newYork, true},
    };
    // The handled slot is an instant, so the same UTC minute read in Paris is a new moment at
    // 13:00. 09:00 in New York (14:00 UTC) is yet another.
    for (const auto& s : steps) {
        EXPECT_EQ(store->checkHungerSlot(s.at, s.zone, true), s.expected) << s.what;
    }
}

TEST(TimeModel, SpecialMealReturnsAfterThreeCalendarDays) {
    StoreFixture f;
    auto local = [&](const char* time) { return localInstant(time, f.zone); };
    struct Case {
        const char* what;
        const char* lastMeal;
        const char* next;
    };
    const Case cases[] = {
        {"Monday late", "2027-01-04T23:59:00", "2027-01-07T00:00:00"},
        {"over the week-end", "2027-01-08T23:59:00", "2027-01-11T00:00:00"},
        {"across the spring change", "2027-03-13T22:00:00", "2027-03-16T00:00:00"},
        {"across the autumn change", "2027-11-06T01:00:00", "2027-11-09T00:00:00"},
        {"over the new year", "2026-12-30T08:00:00", "2027-01-02T00:00:00"},
    };
    // The next special meal is local midnight three calendar days after the last one's date,
    // whatever its hour. For example, 23:59 on Monday the 4th gives 00:00 on Thursday the 7th.
    // Counting by dates keeps this right across both daylight changes, where 72 hours would miss.
    for (const Case& c : cases) {
        Household household = householdWith(makeCompanion(local(c.lastMeal)));
        household.lastSpecialMealAt = local(c.lastMeal);
        auto store = f.make(household, local(c.lastMeal), false);
        EXPECT_EQ(store->nextSpecialMealDate(), local(c.next)) << c.what;
        // Readiness flips exactly at that midnight; one second earlier, the meal is not ready.
        store->refresh(local(c.next) - 1);
        EXPECT_FALSE(store->isSpecialMealReady()) << c.what;
        store->refresh(local(c.next));
        EXPECT_TRUE(store->isSpecialMealReady()) << c.what;
    }
    // The spring change makes that period an hour shorter in absolute time.
    EXPECT_EQ(local("2027-03-16T00:00:00") - local("2027-03-13T00:00:00"), 3 * kDay - kHour);

    const Instant now = local("2027-01-05T10:30:00");
    auto fresh = f.make(householdWith(makeCompanion(now)), now, false);
    // With no special meal recorded, the meal is ready, and the next date counts from now's date:
    // the 5th gives the 8th.
    EXPECT_TRUE(fresh->isSpecialMealReady());
    EXPECT_EQ(fresh->nextSpecialMealDate(), local("2027-01-08T00:00:00"));

    Household recent = householdWith(makeCompanion(now));
    recent.lastSpecialMealAt = now;
    // With the fourth argument true, the meal reports ready even though it was served at this very
    // instant.
    auto development = f.make(recent, now, false, true);
    EXPECT_TRUE(development->isSpecialMealReady());
}

TEST(TimeModel, InstantsBeyondTheDateRangeGiveTheFarthestDates) {
    const QTimeZone kiritimati("Pacific/Kiritimati");
    const QTimeZone bakerIsland("Etc/GMT+12");
    struct Case {
        const char* what;
        double seconds;
        qint64 unixMs;
    };
    const Case cases[] = {
        {"a saved gift day", 819100000000000000.5, Instant::latestDateMs},
        {"1e300", 1e300, Instant::latestDateMs},
        {"-1e300", -1e300, Instant::earliestDateMs},
        {"the largest double", std::numeric_limits<double>::max(), Instant::latestDateMs},
        {"not a number", std::nan(""), Instant::earliestDateMs},
        {"far but inside the range", 9.0e15 - Instant::unixEpochOffset, 9000000000000000000},
        {"the reference date", 0.0, 978307200000},
        {"a millisecond before it", -0.001, 978307199999},
    };
    // Instant seconds count from a reference that 0.0 maps to: 978307200000 ms after the Unix
    // epoch. Values beyond what QDateTime holds clamp to latestDateMs or earliestDateMs, and NaN
    // goes to the earliest. 9.0e15 - unixEpochOffset is 9e15 s after the Unix epoch, still in
    // range, so it maps exactly to 9e18 ms.
    for (const Case& c : cases) {
        const QDateTime date = Instant(c.seconds).toDateTime();
        ASSERT_TRUE(date.isValid()) << c.what;
        EXPECT_EQ(date.offsetFromUtc(), 0) << c.what;
        // Every clamped date stays valid and at UTC offset 0, so later zone conversions and
        // comparisons have a real date to work on.
        EXPECT_EQ(date.toMSecsSinceEpoch(), c.unixMs) << c.what;
        // The date reads in the zones farthest from UTC either way.
        EXPECT_TRUE(date.toTimeZone(kiritimati).date().isValid()) << c.what;
        EXPECT_TRUE(date.toTimeZone(bakerIsland).date().isValid()) << c.what;
    }
    EXPECT_EQ(Instant(1e300).toDateTime(), Instant(819100000000000000.5).toDateTime());
    // -1e300 clamps to a date before Instant::distantPast(), so it compares earlier than that
    // marker.
    EXPECT_LT(Instant(-1e300).toDateTime(), Instant::distantPast().toDateTime());
}

TEST(TimeModel, SavedInstantsFarOutsideTheCalendarStayReadable) {
    const double values[] = {819100000000000000.5, 1e300, -1e300};
    for (const double value : values) {
        StoreFixture f;
        const Instant now = localInstant("2027-01-05T13:00:10", f.zone);
        Household household = householdWith(makeCompanion(now - kDay));
        household.shop->lastDailyGift = Instant(value);
        household.lastSpecialMealAt = Instant(value);
        household.active->lastHungerSlot = Instant(value);
        household.active->lastFoodAt = now - 2 * kHour;
        household.active->satiety = 50;
        household.active->lastCareUpdate = now;
        // The household goes through HouseholdCodec into settings under householdKey, and the
        // store is made with nullopt, so it must load the far values from storage.
        f.settings->setData(PetStore::householdKey, *HouseholdCodec::encode(household));

        auto store = f.make(std::nullopt, now);
        ASSERT_TRUE(store->companion()) << value;
        // An empty storageNotice shows the far values were read as normal data, not as damage.
        EXPECT_EQ(store->storageNotice(), "") << value;
        EXPECT_EQ(store->household().shop->lastDailyGift, Instant(value));
        // Another calendar day altogether: the gift is there to claim.
        EXPECT_TRUE(store->isDailyGiftAvailable()) << value;
        // A special meal in the far future is not over yet; one in the far
        // past is.
        EXPECT_EQ(store->isSpecialMealReady(), value < 0) << value;
        // Only the far-future value leaves a meal pending, so buying treats is refused with a
        // message naming when they return.
        if (value > 0) {
            EXPECT_FALSE(store->buy(QStringLiteral("treats")));
            EXPECT_TRUE(store->message().startsWith("Special treats return ")) << value;
        }
        // A hunger moment handled at a far date is not this one.
        EXPECT_TRUE(store->checkHungerSlot(now, f.zone, true)) << value;
        EXPECT_TRUE(store->claimDailyGift(now)) << value;
        EXPECT_EQ(f.saved()->shop->lastDailyGift, now) << value;
        // Claiming the gift rewrites lastDailyGift to now, while the far special-meal instant is
        // saved as it was read.
        EXPECT_EQ(f.saved()->lastSpecialMealAt, Instant(value)) << value;
    }
}

// The local zone is read at every use: a laptop carried from New York to
// Paris has its hunger moments, special-meal date and daily-gift day in Paris
// time at once, without a restart.
TEST(TimeModel, AZoneChangeIsSeenWithoutARestart) {
    StoreFixture f;
    QTimeZone zone("America/New_York");
    PetStoreEnvironment environment = f.environment();
    // The lambda captures zone by reference, so each assignment in the loop below changes what the
    // store reads on its next call.
    environment.timeZone = LocalTimeZone([&zone] { return zone; });
    const Instant noon = utcInstant("2027-01-05T12:00:00"); // 07:00 in New York, 13:00 in Paris
    const Instant early =
        utcInstant("2027-01-05T03:00:00"); // the 4th in New York, the 5th in Paris
    Companion companion = makeCompanion(noon - 5 * kDay);
    companion.lastCareUpdate = noon;
    companion.satiety = 20;
    Household household = householdWith(companion);
    household.lastSpecialMealAt = early;
    household.shop->lastDailyGift = early;
    f.clockNow = noon;
    // The store's clock is noon: 07:00 in New York and 13:00 in Paris.
    PetStore store(environment, household, noon, false);

    const struct {
        const char* zone;
        bool hungry;
        Instant nextSpecialMeal;
        bool giftAvailable;
    } steps[] = {
        {"America/New_York", false, utcInstant("2027-01-07T05:00:00"), true},
        {"Europe/Paris", true, utcInstant("2027-01-07T23:00:00"), false},
        {"America/New_York", false, utcInstant("2027-01-07T05:00:00"), true},
    };
    // In New York, early is 22:00 on the 4th. The next meal is midnight of the 7th (05:00 UTC),
    // and the gift last claimed on the 4th is open again on the 5th. In Paris, early is 04:00 on
    // the 5th. The meal is midnight of the 8th (23:00 UTC on the 7th), and the gift was already
    // claimed that day. Only Paris at 13:00 is a hunger moment.
    for (const auto& s : steps) {
        zone = QTimeZone(s.zone);
        EXPECT_EQ(store.checkHungerSlot(true), s.hungry) << s.zone;
        EXPECT_EQ(store.nextSpecialMealDate(), s.nextSpecialMeal) << s.zone;
        EXPECT_EQ(store.isDailyGiftAvailable(), s.giftAvailable) << s.zone;
    }
}

// The application's zone is the system's as it is now, not as it was when
// the store was made.
TEST(TimeModel, TheSystemZoneIsReadAtEachUse) {
    // TZ is saved first and restored or unset at the end, so the zones set here do not carry into
    // later tests.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldZone = qgetenv("TZ");
    const LocalTimeZone system = PetStoreEnvironment::inMemory().timeZone;
    for (const char* id : {"Asia/Tokyo", "America/New_York"}) {
        qputenv("TZ", id);
        // current() reflects each new TZ value through the same LocalTimeZone, with no new
        // environment made.
        EXPECT_EQ(system.current().id(), id);
    }
    if (hadZone) {
        qputenv("TZ", oldZone);
    } else {
        qunsetenv("TZ");
    }
}
