/*
 * Exercises the pet model and the care-bowl scene through observe/judge pairs: each observe
 * function builds fresh stores or scenes, drives them through a fixed script and records plain
 * values in an observation struct, and the matching judge function compares those values with the
 * expected rules inside a CheckGroup. The run functions pair each observation with its judge and
 * report the groups. Stores are built on an in-memory environment pinned to UTC and US English,
 * and most scripts start from the fixed instants d0 or d1, so their outcomes depend on the scripts
 * rather than on the machine's clock. The development-mode check is the exception and reads the
 * current time. Observation and judgement are kept apart so that the judges only read recorded
 * data and never touch a store or scene.
 */
#include "tools/ModelChecks.h"

#include "home/PetArtwork.h"
#include "model/Breed.h"
#include "model/HouseholdCodec.h"
#include "model/PetStore.h"
#include "model/ShopItem.h"
#include "scene/CareBowl.h"
#include "scene/CarePhase.h"
#include "scene/ClipTransitionTable.h"
#include "scene/LivingPetScene.h"
#include "tools/CheckRandom.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Seconds in a day and in an hour, used to turn day and hour offsets into Instant arithmetic, for
// example d0 + 4 * kHour for the 13:00 water visit.
constexpr double kDay = 86400;
constexpr double kHour = 3600;

const QString kGolden = QStringLiteral("golden");
const QString kKibble = QStringLiteral("kibble");
const QString kTreats = QStringLiteral("treats");

// Encodes the household and decodes the result. Returns nullopt when encoding fails; otherwise it
// returns whatever decode gives, which may itself be empty. Callers compare the result with the
// original to prove that persistence loses nothing.
std::optional<Household> roundTrip(const Household& household) {
    const std::optional<QByteArray> json = HouseholdCodec::encode(household);
    if (!json) {
        return std::nullopt;
    }
    return HouseholdCodec::decode(*json);
}

// Builds an otherwise default household whose active companion is the given one.
Household withCompanion(const Companion& companion) {
    Household household;
    household.active = companion;
    return household;
}

// A nullopt household falls back to a default Household, so store(std::nullopt, t) starts with no
// companion. Every store uses ModelChecks::environment(); only the last flag varies, and only the
// development-mode check turns it on.
std::unique_ptr<PetStore> store(std::optional<Household> household, Instant now,
                                bool development = false) {
    return std::make_unique<PetStore>(ModelChecks::environment(), household.value_or(Household()),
                                      now, false, development);
}

// makeTestPuppyStore: "Buddy", a golden adopted a day before, satiety 30.
std::unique_ptr<PetStore> testPuppyStore(Instant t) {
    return store(
        withCompanion(ModelChecks::companion(kGolden, QStringLiteral("Buddy"), t - kDay, 30, t)),
        t);
}

// Asks the store whether the hunger slot for this moment fires, always in UTC. The checks call it
// twice in a row to show that a slot fires once and is then recorded as handled.
bool hungerAt(PetStore& store, Instant now) {
    return store.checkHungerSlot(now, QTimeZone::utc(), true);
}

// Formats an optional instant as its seconds for failure messages, or "none" when it is absent, so
// a missing slot record still prints readably.
QString instantText(std::optional<Instant> instant) {
    return instant ? CheckGroup::text(instant->seconds) : QStringLiteral("none");
}

} // namespace

Instant ModelChecks::d0() {
    return Instant::fromDateTime(QDateTime(QDate(2026, 10, 14), QTime(9, 0), QTimeZone::utc()));
}

// A fixed instant given in Unix seconds, used as the start of the lifetime and shop scripts so
// that they never depend on the real clock.
Instant ModelChecks::d1() {
    return Instant::fromUnixSeconds(1790000000);
}

PetStoreEnvironment ModelChecks::environment() {
    // In-memory storage keeps each check's store separate from any saved state and from the other
    // checks. The time zone and locale are pinned so that hunger slots and formatted messages come
    // out the same on every machine.
    PetStoreEnvironment environment = PetStoreEnvironment::inMemory();
    environment.timeZone = QTimeZone::utc();
    environment.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return environment;
}

// Hydration and happiness are always set to 75 here. Only satiety and the times come from the
// caller, and the judges rely on those 75s in their expectations.
Companion ModelChecks::companion(const QString& breedID, const QString& name, Instant adoptedAt,
                                 double satiety, Instant lastCareUpdate) {
    Companion c;
    c.breedID = breedID;
    c.name = name;
    c.adoptedAt = adoptedAt;
    c.satiety = satiety;
    c.hydration = 75;
    c.happiness = 75;
    c.lastCareUpdate = lastCareUpdate;
    return c;
}

// ---------------------------------------------------------------- hunger

const QString ModelChecks::hungerLine =
    QStringLiteral("PASS: local hunger slots, recent treats/meals, busy suppression, one-shot "
                   "scheduling and persistence.");

// Fires each hunger slot (9, 13 and 18 UTC) in its own store, then checks the suppressions: a
// recent treat, a treat at the same moment, a slot already handled, and a running care visit.
ModelChecks::HungerObservations ModelChecks::observeHunger() {
    HungerObservations seen;
    const Instant d0 = ModelChecks::d0();
    for (int hour : {9, 13, 18}) {
        HungerSlot slot;
        slot.hour = hour;
        // Store a exists only to produce a household that has passed through the codec. Store b is
        // then built from that decoded household, so the slot is tested on read-back data.
        auto a = store(
            withCompanion(companion(kGolden, QStringLiteral("Buddy"), d0 - kDay, 30, d0)), d0);
        const std::optional<Household> decoded = roundTrip(a->household());
        slot.roundTrip = decoded && *decoded == a->household();
        // The slot's moment is an offset from 09:00. For hour 18 that is d0 + 9 * kHour.
        const Instant at = d0 + (hour - 9) * kHour;
        auto b = store(decoded, at);
        // first must fire and second must not. Firing records the slot in the companion's
        // lastHungerSlot, which handled and persisted then read from memory and from a fresh round
        // trip.
        slot.first = hungerAt(*b, at);
        slot.second = hungerAt(*b, at);
        if (b->companion()) {
            slot.handled = b->companion()->lastHungerSlot;
        }
        if (const std::optional<Household> saved = roundTrip(b->household());
            saved && saved->active) {
            slot.persisted = saved->active->lastHungerSlot;
        }
        seen.moments.push_back(slot);
    }
    auto c = testPuppyStore(d0);
    // Treat half an hour before the 09:00 slot. The judge expects it to keep the slot from firing.
    c->giveTreat(d0 - 1800);
    seen.recentTreat = hungerAt(*c, d0);
    auto d = testPuppyStore(d0);
    // Treat at the slot's own instant. Recorded as recentMeal, and again the slot must not fire.
    d->giveTreat(d0);
    seen.recentMeal = hungerAt(*d, d0);
    auto e = testPuppyStore(d0);
    // finishCare is called first, with no visit running, so the store is idle when the 09:00 slot
    // is tested. That slot must fire once and not a second time.
    e->finishCare();
    seen.due = hungerAt(*e, d0);
    seen.dueAgain = hungerAt(*e, d0);
    // A water visit started at 13:00 leaves care in progress, and the 13:00 slot must then be
    // suppressed. busyFlag is recorded so that a failure shows whether care was actually running.
    e->giveWater(d0 + 4 * kHour);
    seen.busyFlag = e->careInProgress();
    seen.busy = hungerAt(*e, d0 + 4 * kHour);
    return seen;
}

void ModelChecks::judgeHunger(const HungerObservations& seen, CheckGroup& group) {
    // Exactly three slot records are expected, one per hour in observeHunger's list. The loop
    // below then checks each one against its own start instant.
    group.expectEqual(QStringLiteral("hunger moments driven"), std::size_t(3), seen.moments.size());
    for (const HungerSlot& slot : seen.moments) {
        // Builds the slot label with a zero-padded hour, for example "09:00 UTC".
        const QString at = QStringLiteral("%1:00 UTC").arg(slot.hour, 2, 10, QLatin1Char('0'));
        const Instant start = d0() + (slot.hour - 9) * kHour;
        group.expectEqual(at + QStringLiteral(": household read back"), true, slot.roundTrip);
        group.expectEqual(at + QStringLiteral(": hungry"), true, slot.first);
        group.expectEqual(at + QStringLiteral(": hungry again in the same minute"), false,
                          slot.second);
        group.expect(slot.handled == start, at + QStringLiteral(": moment recorded"),
                     instantText(start), instantText(slot.handled));
        group.expect(slot.persisted == start, at + QStringLiteral(": moment saved"),
                     instantText(start), instantText(slot.persisted));
    }
    group.expectEqual(QStringLiteral("09:00 after a treat at 08:30: hungry"), false,
                      seen.recentTreat);
    group.expectEqual(QStringLiteral("09:00 after a treat at 09:00: hungry"), false,
                      seen.recentMeal);
    group.expectEqual(QStringLiteral("09:00, not busy: hungry"), true, seen.due);
    group.expectEqual(QStringLiteral("09:00 again: hungry"), false, seen.dueAgain);
    group.expectEqual(QStringLiteral("13:00 during a water visit: care running"), true,
                      seen.busyFlag);
    group.expectEqual(QStringLiteral("13:00 during a water visit: hungry"), false, seen.busy);
}

// ---------------------------------------------------------------- lives

const QString ModelChecks::lifeLine = QStringLiteral(
    "PASS: adoption, replacement from adulthood, same-breed replacement, cat babies, "
    "breed-specific compressed lifetimes, growth stages, natural completion and memorial "
    "persistence, elapsed-time care, full-pet notification without feeding or using special "
    "stock, shared special-meal stock, restock, save round-trip, backwards-clock care, and ten "
    "portrait resources.");

// Runs three scripts. Store F adopts a golden and ages it through care, a clock set back, a
// full-pet refusal, replacements and a restock. Each breed lives out a full timeline in its own
// store. Store G holds a breed that can no longer be adopted and migrates it. Portrait pixels are
// then scanned for visibility.
ModelChecks::LifeObservations ModelChecks::observeLives() {
    LifeObservations seen;
    const Instant d1 = ModelChecks::d1();
    // Store F: no companion until one is adopted.
    auto f = store(std::nullopt, d1);
    f->adopt(Breed::golden(), QStringLiteral("Buddy"), d1);
    seen.adopted = f->companion();
    seen.adoptedMessage = f->message();

    // One timeline per breed, in Breed::all() order. judgeLives compares entry i with its own
    // table by position, so reordering the catalogue changes which expectations apply.
    for (const Breed& breed : Breed::all()) {
        Lifetime life;
        life.breed = breed.id;
        auto timeline =
            store(withCompanion(companion(breed.id, QStringLiteral("Timeline"), d1, 70, d1)), d1);
        const double l = breed.lifespanDays();
        life.lifespan = l;
        if (timeline->companion()) {
            const Companion young = *timeline->companion();
            // Stage samples sit just either side of the 60, 180 and 540 unit boundaries on a
            // 730-unit reference life, scaled to this breed's lifespan. For a golden with l = 679,
            // 60.01 units is about 55.8 days after adoption.
            for (double units : {0.0, 59.99, 60.01, 179.99, 180.01, 539.99, 540.01}) {
                life.stages << young.stageName(d1 + units / 730 * l * kDay);
            }
            // Growth is sampled at adoption, at 180 units where the judge expects full size, and
            // at 300 units, which must stay at exactly 1.0.
            for (double units : {0.0, 180.0, 300.0}) {
                life.growth.push_back(young.growthScale(d1 + units / 730 * l * kDay));
            }
        }
        // Refreshing a hundredth of a day before the lifespan must keep the companion. Refreshing
        // exactly at the lifespan must end the life and write the first memory.
        timeline->refresh(d1 + (l - 0.01) * kDay);
        life.aliveBefore = timeline->companion().has_value();
        timeline->refresh(d1 + l * kDay);
        life.endedAtLifespan = !timeline->companion();
        if (!timeline->household().memories.isEmpty()) {
            life.memory = timeline->household().memories.first();
        }
        // 77,760,000 s is 900 days after adoption, past every breed's lifespan. One memory and no
        // companion must remain, so later refreshes must not add duplicate memories.
        timeline->refresh(d1 + 77'760'000);
        life.memoriesLater = int(timeline->household().memories.size());
        life.activeLater = timeline->companion().has_value();
        const std::optional<Household> saved = roundTrip(timeline->household());
        life.savedRoundTrip = saved && *saved == timeline->household();
        seen.lifetimes.push_back(life);
    }

    // F lives 220 days, drinks, three more days pass, and the clock goes back.
    const Instant d2 = d1 + 19'008'000;
    f->refresh(d2);
    seen.aged = f->companion().value_or(Companion());
    f->giveWater(d2);
    seen.watered = f->companion().value_or(Companion());
    seen.wateringCare = f->careInProgress();
    // Two finishCare calls: the first ends the water visit, the second runs with no visit in
    // progress.
    f->finishCare();
    f->finishCare();
    // The handlers are connected only after the water visit, so latestNotice and eatReactions
    // reflect only the full-pet steps that follow. Both lambdas capture seen by reference, which
    // must outlive f; it does, because f is destroyed when the function returns.
    QObject::connect(f.get(), &PetStore::notices,
                     [&seen](const QString& text) { seen.latestNotice = text; });
    seen.eatReactions = 0;
    QObject::connect(f.get(), &PetStore::reactions, [&seen](PetMotion motion) {
        seen.eatReactions += motion == PetMotion::eat ? 1 : 0;
    });
    // Three days (259,200 s) after the drink. Hydration is expected back at zero, and
    // lastCareUpdate is expected to equal d3.
    const Instant d3 = d2 + 259'200;
    f->refresh(d3);
    seen.agedAgain = f->companion().value_or(Companion());
    const std::optional<Household> decoded = roundTrip(f->household());
    seen.roundTrip = decoded && *decoded == f->household();
    // Moves the clock back one hour. The judge expects the needs and lastCareUpdate to stay as
    // they were at d3, while the store's now follows the earlier time.
    f->refresh(d3 - kHour);
    seen.backwards = f->companion().value_or(Companion());
    seen.backwardsNow = f->now();

    // A full pet: five treats, then a meal and the special meal are refused.
    for (int i = 0; i < 5; ++i) {
        f->giveTreat(d3);
    }
    seen.fullSatiety = f->companion() ? f->companion()->satiety : 0;
    seen.kibbleBefore = f->pantryCount(kKibble);
    seen.treatsBefore = f->pantryCount(kTreats);
    seen.mealServed = f->serveMeal(false, d3);
    seen.specialServed = f->serveMeal(true, d3);
    seen.kibbleAfter = f->pantryCount(kKibble);
    seen.treatsAfter = f->pantryCount(kTreats);

    // The adult golden is replaced by another golden, and that one by a kitten.
    seen.specialReadyBefore = f->isSpecialMealReady();
    if (f->companion()) {
        seen.stageAtReplacement = f->companion()->stageName(d3);
    }
    // Adopting over the adult golden with an empty name stores the old one as a memory. The judge
    // expects that memory at 223 days (220 + 3), with no completedLife, and expects the default
    // name Cookie for the new golden.
    f->adopt(Breed::golden(), QString(), d3);
    if (!f->household().memories.isEmpty()) {
        seen.replaced = f->household().memories.first();
    }
    seen.sameBreed = f->companion();
    // A second replacement, this time with a tabby. The judge expects the kitten stage, the
    // default name Doodle and growth 0.72. The special-meal stock and readiness are compared
    // before and after to show that they belong to the household and not to the companion.
    f->adopt(Breed::tabby(), QString(), d3);
    seen.kitten = f->companion();
    if (seen.kitten) {
        seen.kittenStage = seen.kitten->stageName(d3);
        seen.kittenGrowth = seen.kitten->growthScale(d3);
    }
    seen.treatsAfterReplacement = f->pantryCount(kTreats);
    seen.specialReadyAfter = f->isSpecialMealReady();

    // Restock the pantry.
    seen.coinsBefore = f->coins();
    // One kibble purchase. The judge expects 20 coins spent and 5 kibble added to what was left
    // after the refused meals.
    seen.restocked = f->buy(kKibble);
    seen.coinsAfter = f->coins();
    seen.kibbleRestocked = f->pantryCount(kKibble);

    // Store G: a persian that can no longer be adopted.
    Household persian =
        withCompanion(companion(QStringLiteral("persian"), QStringLiteral("Bella"), d1, 70, d1));
    // Resets the shop to a default ShopState before the store is built.
    persian.shop = ShopState();
    auto migrating = store(persian, d1);
    // Migration runs 864,000 s (10 days) after adoption. The judge expects a golden named Bella,
    // one memory of the persian aged 10 days, and a fixed message.
    migrating->migrateUnsupportedBreed(d1 + 864'000);
    seen.migrated = migrating->companion();
    if (!migrating->household().memories.isEmpty()) {
        seen.migratedMemory = migrating->household().memories.first();
    }
    seen.migratedMemories = int(migrating->household().memories.size());
    seen.migratedMessage = migrating->message();
    const Household before = migrating->household();
    // A second migration at the store's own now must leave the household identical, so the
    // migration can run only once.
    migrating->migrateUnsupportedBreed(migrating->now());
    seen.migratedAgainUnchanged = migrating->household() == before;

    // The portraits the adoption page and Memories show.
    const std::vector<PetArtworkPtr>& portraits = PetArtwork::portraits();
    seen.portraits = int(portraits.size());
    for (const PetArtworkPtr& portrait : portraits) {
        const std::vector<std::uint8_t>& pixels = portrait->pixels();
        bool visible = false;
        // Reads every fourth byte starting at index 3, which is the alpha channel of the first
        // pixel. It stops at the first alpha above PetArtwork::opaqueAlpha, so a portrait counts
        // as visible when any one pixel passes.
        for (std::size_t i = 3; i < pixels.size() && !visible; i += 4) {
            visible = pixels[i] > PetArtwork::opaqueAlpha;
        }
        seen.visiblePortraits += visible ? 1 : 0;
    }
    return seen;
}

void ModelChecks::judgeLives(const LifeObservations& seen, CheckGroup& group) {
    const Instant d1 = ModelChecks::d1();
    // Adoption.
    if (group.expectTrue(seen.adopted.has_value(), QStringLiteral("adopted companion"))) {
        const Companion& c = *seen.adopted;
        group.expectEqual(QStringLiteral("adopted: breed"), kGolden, c.breedID);
        group.expectEqual(QStringLiteral("adopted: name"), QStringLiteral("Buddy"), c.name);
        group.expectNear(QStringLiteral("adopted: adopted at"), d1.seconds, c.adoptedAt.seconds, 0);
        group.expectNear(QStringLiteral("adopted: satiety"), 70, c.satiety, 0);
        group.expectNear(QStringLiteral("adopted: hydration"), 75, c.hydration, 0);
        group.expectNear(QStringLiteral("adopted: happiness"), 75, c.happiness, 0);
    }
    group.expectEqual(QStringLiteral("adopted: message"), QStringLiteral("Welcome home, Buddy!"),
                      seen.adoptedMessage);
    // Lifetimes: the table's compressed days, the stages, the natural end.
    const std::pair<const char*, double> days[] = {
        {"golden", 679},    {"labrador", 673}, {"beagle", 643},  {"corgi", 679},
        {"shihtzu", 658},   {"persian", 725},  {"british", 607}, {"siamese", 730},
        {"mainecoon", 565}, {"tabby", 607},    {"ragdoll", 519}};
    group.expectEqual(QStringLiteral("lifetimes"), std::size_t(11), seen.lifetimes.size());
    // The bound i < 11 keeps the loop inside days when more lifetimes were recorded than expected.
    // The size check above reports that case.
    for (std::size_t i = 0; i < seen.lifetimes.size() && i < 11; ++i) {
        const Lifetime& life = seen.lifetimes[i];
        const QString id = QString::fromLatin1(days[i].first);
        const double l = days[i].second;
        group.expectEqual(QStringLiteral("lifetime %1: breed").arg(i), id, life.breed);
        group.expectNear(id + QStringLiteral(": lifespan in days"), l, life.lifespan, 0);
        // Cats start as "Kitten" and every other species as "Puppy". The remaining six stage
        // samples are the same for all breeds.
        const bool cat = Breed::find(id) && Breed::find(id)->species == QLatin1String("Cat");
        const QString first = cat ? QStringLiteral("Kitten") : QStringLiteral("Puppy");
        const QStringList stages = {first,
                                    first,
                                    QStringLiteral("Young"),
                                    QStringLiteral("Young"),
                                    QStringLiteral("Adult"),
                                    QStringLiteral("Adult"),
                                    QStringLiteral("Senior")};
        group.expect(life.stages == stages,
                     id + QStringLiteral(": stages at 0, 59.99, 60.01, 179.99, ") +
                         QStringLiteral("180.01, 539.99 and 540.01 of 730"),
                     stages.join(QStringLiteral(", ")), life.stages.join(QStringLiteral(", ")));
        // The growth comparisons run only when all three samples exist, so a missing sample cannot
        // be read out of range.
        if (group.expectEqual(id + QStringLiteral(": growth samples"), std::size_t(3),
                              life.growth.size())) {
            group.expectNear(id + QStringLiteral(": growth at adoption"), 0.72, life.growth[0],
                             1e-12);
            group.expectNear(id + QStringLiteral(": growth when Young ends"), 1.0, life.growth[1],
                             1e-9);
            group.expectNear(id + QStringLiteral(": growth later"), 1.0, life.growth[2], 0);
        }
        group.expectEqual(id + QStringLiteral(": alive just before the end"), true,
                          life.aliveBefore);
        group.expectEqual(id + QStringLiteral(": life ended at its lifespan"), true,
                          life.endedAtLifespan);
        if (group.expectTrue(life.memory.has_value(), id + QStringLiteral(": memory"))) {
            const PetMemory& m = *life.memory;
            group.expectEqual(id + QStringLiteral(": memory name"), QStringLiteral("Timeline"),
                              m.name);
            group.expectEqual(id + QStringLiteral(": completed life"), true,
                              m.completedLife.value_or(false));
            group.expectNear(id + QStringLiteral(": age in days"), l, m.ageDays, 0);
            // The memory's return time must be adoption plus the lifespan in seconds, for example
            // d1 + 679 * 86400 for a golden. The 1e-6 tolerance allows for floating-point error in
            // that product.
            group.expectNear(id + QStringLiteral(": returned at"), (d1 + l * kDay).seconds,
                             m.returnedAt.seconds, 1e-6);
        }
        group.expectEqual(id + QStringLiteral(": memories after 900 days"), 1, life.memoriesLater);
        group.expectEqual(id + QStringLiteral(": companion after 900 days"), false,
                          life.activeLater);
        group.expectEqual(id + QStringLiteral(": saved and read back"), true, life.savedRoundTrip);
    }
    // Elapsed-time care: 220 days empty the needs; water refills.
    group.expectNear(QStringLiteral("after 220 days: satiety"), 0, seen.aged.satiety, 0);
    group.expectNear(QStringLiteral("after 220 days: hydration"), 0, seen.aged.hydration, 0);
    group.expectNear(QStringLiteral("after 220 days: happiness"), 0, seen.aged.happiness, 0);
    // Watering must lift hydration from 0 to 40 and start a care visit.
    group.expectNear(QStringLiteral("watered: hydration"), 40, seen.watered.hydration, 0);
    group.expectEqual(QStringLiteral("watered: care visit"), true, seen.wateringCare);
    group.expectNear(QStringLiteral("three days later: hydration"), 0, seen.agedAgain.hydration, 0);
    group.expectNear(QStringLiteral("three days later: cared up to"),
                     (d1 + 19'008'000 + 259'200).seconds, seen.agedAgain.lastCareUpdate.seconds, 0);
    group.expectEqual(QStringLiteral("saved and read back"), true, seen.roundTrip);
    // The clock went back an hour: nothing lost, the care time kept.
    group.expectNear(QStringLiteral("clock back: hydration"), seen.agedAgain.hydration,
                     seen.backwards.hydration, 0);
    group.expectNear(QStringLiteral("clock back: satiety"), seen.agedAgain.satiety,
                     seen.backwards.satiety, 0);
    group.expectNear(QStringLiteral("clock back: cared up to"),
                     seen.agedAgain.lastCareUpdate.seconds, seen.backwards.lastCareUpdate.seconds,
                     0);
    // The store's now must follow the clock back to d3 minus an hour, even though the care time
    // stays at d3.
    group.expectNear(QStringLiteral("clock back: the store's now"),
                     (d1 + 19'008'000 + 259'200 - kHour).seconds, seen.backwardsNow.seconds, 0);
    // A full pet refuses the meal with a notice; nothing eaten, no stock used.
    group.expectNear(QStringLiteral("five treats: satiety"), 100, seen.fullSatiety, 0);
    group.expectEqual(QStringLiteral("full pet: meal served"), false, seen.mealServed);
    group.expectEqual(QStringLiteral("full pet: special meal served"), false, seen.specialServed);
    // The notice arrives through the notices signal connected earlier, so this also checks that
    // the refusal is announced.
    group.expectEqual(QStringLiteral("full pet: notice"),
                      QStringLiteral("Buddy is full and isn\u2019t hungry right now."),
                      seen.latestNotice);
    group.expectEqual(QStringLiteral("full pet: meals eaten"), 0, seen.eatReactions);
    group.expectEqual(QStringLiteral("full pet: kibble"), seen.kibbleBefore, seen.kibbleAfter);
    group.expectEqual(QStringLiteral("full pet: special stock"), seen.treatsBefore,
                      seen.treatsAfter);
    // Replacement from adulthood by the same breed, then a kitten baby.
    group.expectEqual(QStringLiteral("replaced golden's stage"), QStringLiteral("Adult"),
                      seen.stageAtReplacement);
    if (group.expectTrue(seen.replaced.has_value(), QStringLiteral("replaced golden's memory"))) {
        group.expectEqual(QStringLiteral("replaced golden's memory: name"), QStringLiteral("Buddy"),
                          seen.replaced->name);
        group.expectEqual(QStringLiteral("replaced golden's memory: completed life"), false,
                          seen.replaced->completedLife.has_value());
        group.expectNear(QStringLiteral("replaced golden's memory: age in days"), 223,
                         seen.replaced->ageDays, 1e-9);
    }
    if (group.expectTrue(seen.sameBreed.has_value(), QStringLiteral("same-breed replacement"))) {
        group.expectEqual(QStringLiteral("same-breed replacement: breed"), kGolden,
                          seen.sameBreed->breedID);
        group.expectEqual(QStringLiteral("same-breed replacement: name"), QStringLiteral("Cookie"),
                          seen.sameBreed->name);
    }
    if (group.expectTrue(seen.kitten.has_value(), QStringLiteral("kitten adopted"))) {
        group.expectEqual(QStringLiteral("kitten: name"), QStringLiteral("Doodle"),
                          seen.kitten->name);
    }
    group.expectEqual(QStringLiteral("kitten: stage"), QStringLiteral("Kitten"), seen.kittenStage);
    group.expectNear(QStringLiteral("kitten: growth"), 0.72, seen.kittenGrowth, 1e-12);
    // The special-meal stock and date belong to the household.
    group.expectEqual(QStringLiteral("special stock after the adoptions"), seen.treatsBefore,
                      seen.treatsAfterReplacement);
    group.expectEqual(QStringLiteral("special meal ready after the adoptions"),
                      seen.specialReadyBefore, seen.specialReadyAfter);
    // Restock: 20 coins buy 5 kibble.
    group.expectEqual(QStringLiteral("restock: bought"), true, seen.restocked);
    // Restocking costs 20 coins and adds 5 kibble.
    group.expectEqual(QStringLiteral("restock: coins"), seen.coinsBefore - 20, seen.coinsAfter);
    group.expectEqual(QStringLiteral("restock: kibble"), seen.kibbleAfter + 5,
                      seen.kibbleRestocked);
    // The persian is replaced by a golden puppy of the same name, once.
    if (group.expectTrue(seen.migrated.has_value(), QStringLiteral("migrated companion"))) {
        group.expectEqual(QStringLiteral("migrated: breed"), kGolden, seen.migrated->breedID);
        group.expectEqual(QStringLiteral("migrated: name"), QStringLiteral("Bella"),
                          seen.migrated->name);
    }
    if (group.expectTrue(seen.migratedMemory.has_value(), QStringLiteral("migrated memory"))) {
        group.expectEqual(QStringLiteral("migrated memory: breed"), QStringLiteral("persian"),
                          seen.migratedMemory->breedID);
        group.expectEqual(QStringLiteral("migrated memory: completed life"), false,
                          seen.migratedMemory->completedLife.has_value());
        group.expectNear(QStringLiteral("migrated memory: age in days"), 10,
                         seen.migratedMemory->ageDays, 1e-9);
    }
    group.expectEqual(QStringLiteral("migrated: memories"), 1, seen.migratedMemories);
    group.expectEqual(QStringLiteral("migrated: message"),
                      QStringLiteral("Your golden puppy is ready. Your earlier companion\u2019s "
                                     "story is safe in Memories."),
                      seen.migratedMessage);
    group.expectEqual(QStringLiteral("migrated again: unchanged"), true,
                      seen.migratedAgainUnchanged);
    // Ten portraits, each with a visible pet.
    group.expectEqual(QStringLiteral("portraits"), 10, seen.portraits);
    group.expectEqual(QStringLiteral("portraits with a visible pet"), 10, seen.visiblePortraits);
}

// Judges hunger, then lives, keeping the first result. Writing lives.report() before && first
// makes both groups always report, even when the hunger group failed.
bool runPetModelSelfTests() {
    CheckGroup hunger(ModelChecks::hungerLine);
    ModelChecks::judgeHunger(ModelChecks::observeHunger(), hunger);
    const bool first = hunger.report();
    CheckGroup lives(ModelChecks::lifeLine);
    ModelChecks::judgeLives(ModelChecks::observeLives(), lives);
    return lives.report() && first;
}

// ---------------------------------------------------------------- care bowls

const QString ModelChecks::servedBowlsLine =
    QStringLiteral("PASS: served bowls remain briefly after completion, fade, and are removed "
                   "without reappearing.");
const QString ModelChecks::careVisitsLine =
    QStringLiteral("PASS: food/water approach, mouth-to-bowl contact, consumption, depletion, "
                   "return, cleanup and interruption across ten breeds and baby/adult scales.");

namespace {

// Counts CareBowl nodes anywhere under the node by walking every child recursively. A bowl nested
// inside another node still counts, so a bowl left behind after a visit is found wherever it sits.
int countBowls(const stage::Node& node) {
    int count = 0;
    for (const stage::NodePtr& child : node.children()) {
        count += dynamic_cast<const CareBowl*>(child.get()) ? 1 : 0;
        count += countBowls(*child);
    }
    return count;
}

// Takes a snapshot of the scene's care state after one update. When no visit is running, the
// phase, elapsed, remaining and target fields keep their defaults and homeX comes from the scene
// instead of the visit. finished is the caller's count of onCareFinished calls so far.
ModelChecks::CareStep careStep(const LivingPetScene& scene, int finished) {
    ModelChecks::CareStep step;
    step.clock = scene.clock;
    step.visit = scene.care.has_value();
    if (scene.care) {
        step.phase = int(scene.care->phase);
        step.elapsed = scene.care->elapsed;
        step.remaining = scene.care->remaining;
        step.targetX = scene.care->targetX;
        step.homeX = scene.care->home.x();
    } else {
        step.homeX = scene.homeX;
    }
    step.rigX = scene.rig->position().x();
    step.lean = scene.careLean;
    if (const CareBowlPtr& bowl = scene.careBowl) {
        step.bowlX = bowl->position().x();
        step.bowlAlpha = bowl->alpha();
        step.bowlHidden = bowl->isHidden();
        step.morselsShown = 0;
        // Counts only the morsels that are not hidden. The judge compares this with ceil(12 *
        // remaining).
        for (const stage::SpriteNodePtr& morsel : bowl->morsels) {
            step.morselsShown += morsel->isHidden() ? 0 : 1;
        }
        step.waterShown = !bowl->water->isHidden();
        // The mouth gap is measured only for rigs that are not kittens and whose mouth and
        // attached torso are visible. It is the scene-space distance between the mouth's origin
        // and the bowl's mouth target.
        if (!scene.rig->kitten && !scene.rig->mouth->isHidden() && scene.rig->torso->parent() &&
            !scene.rig->torso->isHidden()) {
            const QPointF mouth = scene.rig->mouth->convertPointTo(QPointF(0, 0), scene);
            const QPointF target = bowl->mouthTarget();
            step.mouthGap = std::hypot(mouth.x() - target.x(), mouth.y() - target.y());
        }
    }
    step.bowlsInScene = countBowls(scene);
    step.finished = finished;
    return step;
}

} // namespace

// Drives 44 care visits (every breed, eating and drinking, at growth 0.72 and 1.0) and two
// served-bowl scenes. Each visit records one CareStep per update, plus a repeated request and a
// stop at the end.
ModelChecks::CareObservations ModelChecks::observeCare() {
    CareObservations seen;
    for (const Breed& breed : Breed::all()) {
        for (PetMotion motion : {PetMotion::eat, PetMotion::drink}) {
            for (double growth : {0.72, 1.0}) {
                CareVisit visit;
                visit.breed = breed.id;
                visit.drink = motion == PetMotion::drink;
                visit.growth = growth;
                // Each visit gets a new scene and CheckRandom::make(), so one visit's random
                // choices cannot affect another's.
                auto scene = LivingPetScene::create(QSizeF(360, 200), CheckRandom::make());
                scene->setBreed(breed);
                scene->setGrowth(growth);
                visit.puppy = scene->rig->golden != nullptr;
                visit.kitten = scene->rig->kitten != nullptr;
                // Breeds at even atlas indices start at x 110 and the others at 250, so walks are
                // tested starting from both halves of the 360-wide scene.
                visit.placedX = breed.atlasIndex % 2 == 0 ? 110 : 250;
                scene->placeRig(visit.placedX, 12);
                int finished = 0;
                scene->onCareFinished = [&finished] { ++finished; };
                // Ball play starts before the request so that playEnded can show the care request
                // ends play and removes the ball.
                scene->beginBallPlay();
                scene->react(motion);
                visit.playEnded = !scene->playMode && !scene->ball;
                // The golden's drink is driven from clock 100 for 511 updates at 1/60 s. Every
                // other visit runs 1100 updates from clock 0.
                if (breed.id == kGolden && motion == PetMotion::drink) {
                    scene->update(100);
                    visit.steps.push_back(careStep(*scene, finished));
                    for (int n = 1; n <= 510; ++n) {
                        scene->update(100 + n / 60.0);
                        visit.steps.push_back(careStep(*scene, finished));
                    }
                } else {
                    for (int n = 0; n < 1100; ++n) {
                        scene->update(n / 60.0);
                        visit.steps.push_back(careStep(*scene, finished));
                    }
                }
                // A repeat request after the run must start a new visit. stopActivities must then
                // end it at once, leaving no bowls, the rig at its placed x, and a finished count
                // of 2.
                scene->react(motion);
                visit.again = careStep(*scene, finished);
                scene->stopActivities();
                visit.stopped = careStep(*scene, finished);
                seen.visits.push_back(std::move(visit));
            }
        }
    }
    for (PetMotion motion : {PetMotion::eat, PetMotion::drink}) {
        CareVisit visit;
        auto scene = LivingPetScene::create(QSizeF(360, 200), CheckRandom::make());
        // The eating scene keeps the scene's default breed, and the drinking scene switches to
        // Breed::all().at(1). The rig is not placed, so placedX records wherever the scene put it.
        if (motion == PetMotion::drink) {
            scene->setBreed(Breed::all().at(1));
        }
        visit.breed = scene->breed().id;
        visit.drink = motion == PetMotion::drink;
        visit.puppy = scene->rig->golden != nullptr;
        visit.placedX = scene->rig->position().x();
        int finished = 0;
        scene->onCareFinished = [&finished] { ++finished; };
        scene->react(motion);
        // 1200 updates (20 s at 1/60 s) leave time for the visit to finish and the bowl to fade
        // out.
        for (int n = 0; n < 1200; ++n) {
            scene->update(n / 60.0);
            visit.steps.push_back(careStep(*scene, finished));
        }
        seen.served.push_back(std::move(visit));
    }
    return seen;
}

void ModelChecks::judgeServedBowls(const CareObservations& seen, CheckGroup& group) {
    // Returns early when the count is not two, so the loop below only runs on the expected pair.
    if (!group.expectEqual(QStringLiteral("served bowl scenes"), std::size_t(2),
                           seen.served.size())) {
        return;
    }
    for (const CareVisit& visit : seen.served) {
        const QString who =
            visit.breed + (visit.drink ? QStringLiteral(" drinking") : QStringLiteral(" eating"));
        bool ended = false;
        double clearStart = -1;
        for (const CareStep& step : visit.steps) {
            const QString at =
                who + QStringLiteral(" at ") + CheckGroup::text(step.clock) + QStringLiteral(" s");
            // After the first step without a visit, every later step must have no visit and no
            // bowls. The loop breaks at the first failure so that one lingering bowl does not add
            // a failure for every remaining step.
            if (ended) {
                // Gone for good once the visit is over.
                if (!group.expectEqual(at + QStringLiteral(": bowls in the scene"), 0,
                                       step.bowlsInScene) ||
                    !group.expectEqual(at + QStringLiteral(": visit"), false, step.visit)) {
                    break;
                }
                continue;
            }
            if (!step.visit) {
                ended = true;
                group.expectEqual(at + QStringLiteral(": visits finished"), 1, step.finished);
                group.expectEqual(at + QStringLiteral(": bowls in the scene"), 0,
                                  step.bowlsInScene);
                continue;
            }
            // Puppy bowls are never shown as nodes. The hidden node's alpha must be 1 until 9 s
            // have elapsed and exactly 0 from then on.
            if (visit.puppy) {
                // The puppy's bowl is drawn in its clip: the node stays hidden,
                // clear (alpha 0) from 9 s.
                group.expectEqual(at + QStringLiteral(": bowl node hidden"), true, step.bowlHidden);
                group.expectNear(at + QStringLiteral(": bowl alpha"), step.elapsed >= 9 ? 0.0 : 1.0,
                                 step.bowlAlpha, 0);
            } else if (step.phase == int(CarePhase::clear)) {
                // Two seconds at full strength, then half a second's fade.
                clearStart = clearStart < 0 ? step.clock - step.elapsed : clearStart;
                group.expectNear(at + QStringLiteral(": bowl alpha"),
                                 std::max(1 - 2 * std::max(step.elapsed - 2, 0.0), 0.0),
                                 step.bowlAlpha, 1e-9);
                group.expectEqual(at + QStringLiteral(": bowls in the scene"), 1,
                                  step.bowlsInScene);
            }
        }
        group.expectEqual(who + QStringLiteral(": visit over"), true, ended);
        if (!visit.puppy) {
            // A non-puppy bowl must have gone through a clearing phase. clearStart stays at -1
            // when none was seen.
            group.expect(clearStart >= 0, who + QStringLiteral(": bowl left after the visit"),
                         QStringLiteral("a clearing phase"), QStringLiteral("none"));
        }
    }
}

void ModelChecks::judgeCareVisits(const CareObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("care scenes"), std::size_t(44), seen.visits.size());
    for (const CareVisit& visit : seen.visits) {
        const QString who =
            QStringLiteral("%1 %2 at growth %3")
                .arg(visit.breed,
                     visit.drink ? QStringLiteral("drinking") : QStringLiteral("eating"),
                     CheckGroup::text(visit.growth));
        group.expectEqual(who + QStringLiteral(": ball play ended by the visit"), true,
                          visit.playEnded);
        // The care geometry scales with growth times 0.94. At growth 0.72 the scale is 0.6768, so
        // the rig stands 14 * 0.6768 ≈ 9.48 points from the bowl and the mouth may be at most
        // about 1.69 points away.
        const double scale = visit.growth * 0.94;
        bool ended = false;
        int endedAt = -1;
        int previousPhase = 0;
        bool consumed = false;
        bool returned = false;
        for (std::size_t i = 0; i < visit.steps.size(); ++i) {
            const CareStep& step = visit.steps[i];
            const QString at =
                who + QStringLiteral(" at ") + CheckGroup::text(step.clock) + QStringLiteral(" s");
            // At the first step without a visit, this checks one finished call, no bowls, and the
            // rig exactly at its placed x. Later idle steps are skipped.
            if (!step.visit) {
                if (!ended) {
                    ended = true;
                    endedAt = int(i);
                    group.expectEqual(at + QStringLiteral(": visits finished"), 1, step.finished);
                    group.expectEqual(at + QStringLiteral(": bowls left"), 0, step.bowlsInScene);
                    group.expectNear(at + QStringLiteral(": back home"), visit.placedX, step.rigX,
                                     0);
                }
                continue;
            }
            if (visit.puppy) {
                // The puppy's visit follows its clip's time, in place.
                const double e = step.elapsed;
                // Maps the puppy's clip time to phases: below 1 s phase 0, below 3 s phase 1,
                // below 7 s phase 2, below 9 s phase 3, otherwise phase 5. Food falls by a quarter
                // per second from 3 s, so it is 0.5 at 5 s and empty from 7 s.
                const int phase = e < 1 ? 0 : e < 3 ? 1 : e < 7 ? 2 : e < 9 ? 3 : 5;
                if (!visit.drink) {
                    group.expectEqual(at + QStringLiteral(": phase"), phase, step.phase);
                    group.expectNear(at + QStringLiteral(": food left"),
                                     std::clamp(1 - (e - 3) * 0.25, 0.0, 1.0), step.remaining,
                                     1e-9);
                }
                // The puppy eats or drinks in place, so its x must never leave the placed
                // position.
                group.expectNear(at + QStringLiteral(": rig x"), visit.placedX, step.rigX, 0);
                continue;
            }
            // Phases in order, never back.
            group.expect(step.phase >= previousPhase, at + QStringLiteral(": phase order"),
                         QStringLiteral("phase %1 or later").arg(previousPhase),
                         QStringLiteral("phase %1").arg(step.phase));
            previousPhase = step.phase;
            const CarePhase phase = CarePhase(step.phase);
            if (phase == CarePhase::approach || phase == CarePhase::returnHome) {
                // Walking at 45 points a second at most.
                if (i > 0 && visit.steps[i - 1].visit) {
                    const double moved = std::abs(step.rigX - visit.steps[i - 1].rigX);
                    group.expect(moved <= 45 * (step.clock - visit.steps[i - 1].clock) + 1e-9,
                                 at + QStringLiteral(": walking speed"),
                                 QStringLiteral("45 points a second at most"),
                                 CheckGroup::text(moved));
                }
            }
            if (phase == CarePhase::lower || phase == CarePhase::consume) {
                // At the bowl, on the home side of it.
                const double side = step.homeX > step.bowlX ? 1 : -1;
                group.expectNear(at + QStringLiteral(": standing beside the bowl"),
                                 step.bowlX + side * 14 * scale, step.targetX, 1e-9);
                group.expectNear(at + QStringLiteral(": at the bowl"), step.targetX, step.rigX, 1);
            }
            if (phase == CarePhase::consume) {
                consumed = true;
                // The bowl empties linearly over 5 s for water and 5.5 s for food. For example, at
                // 2.75 s of eating, 0.5 remains and ceil(12 * 0.5) = 6 morsels must show.
                const double length = visit.drink ? 5.0 : 5.5;
                group.expectNear(at + QStringLiteral(": left in the bowl"),
                                 std::max(1 - step.elapsed / length, 0.0), step.remaining, 1e-9);
                if (visit.drink) {
                    group.expectEqual(at + QStringLiteral(": water shown"), step.remaining > 0.005,
                                      step.waterShown);
                } else {
                    group.expectEqual(at + QStringLiteral(": food shown"),
                                      int(std::ceil(12 * step.remaining)), step.morselsShown);
                }
                // The mouth is checked only while the lean is complete (1 or more) and the rig is
                // not a kitten, matching the cases in which careStep measured the gap.
                if (!visit.kitten && step.lean >= 1) {
                    // The mouth on the bowl, give or take the chewing and lapping.
                    group.expect(step.mouthGap >= 0 && step.mouthGap <= 2.5 * scale + 1e-6,
                                 at + QStringLiteral(": mouth at the bowl"),
                                 QStringLiteral("within ") + CheckGroup::text(2.5 * scale),
                                 CheckGroup::text(step.mouthGap));
                }
            }
            if (phase == CarePhase::clear) {
                // On the first clearing step the rig must already be exactly at its home x, and
                // every clearing step must show an empty bowl.
                if (!returned) {
                    returned = true;
                    group.expectNear(at + QStringLiteral(": back home"), step.homeX, step.rigX, 0);
                }
                group.expectEqual(at + QStringLiteral(": bowl emptied"), true, step.remaining <= 0);
            }
            // Stops judging the remaining visits once more than 60 failures have piled up, keeping
            // the report readable.
            if (group.failures().size() > 60) {
                return;
            }
        }
        group.expectEqual(who + QStringLiteral(": visit over"), true, ended);
        if (!visit.puppy) {
            group.expectEqual(who + QStringLiteral(": ate or drank"), true, consumed);
            group.expectEqual(who + QStringLiteral(": walked home"), true, returned);
        } else if (ended) {
            // For a puppy visit that ended, the last step with a visit must have elapsed less than
            // the clip's total duration, so the visit runs right up to the clip's end and not past
            // it.
            const double length =
                clipTransition(visit.drink ? QStringLiteral("water") : QStringLiteral("food"))
                    .totalDuration();
            const CareStep& last = visit.steps[std::size_t(endedAt - 1)];
            group.expect(last.elapsed < length, who + QStringLiteral(": visit length"),
                         CheckGroup::text(length) + QStringLiteral(" s"),
                         QStringLiteral("ended early"));
        }
        // A second request starts a new visit; stopping ends it at once.
        group.expectEqual(who + QStringLiteral(", again: visit"), true, visit.again.visit);
        group.expectEqual(who + QStringLiteral(", again: bowls"), visit.puppy ? 0 : 1,
                          visit.again.bowlsInScene);
        group.expectEqual(who + QStringLiteral(", stopped: visit"), false, visit.stopped.visit);
        group.expectEqual(who + QStringLiteral(", stopped: visits finished"), 2,
                          visit.stopped.finished);
        group.expectEqual(who + QStringLiteral(", stopped: bowls"), 0, visit.stopped.bowlsInScene);
        group.expectNear(who + QStringLiteral(", stopped: rig x"), visit.placedX,
                         visit.stopped.rigX, 0);
    }
}

// The observation is shared by both judges. served.report() runs first and is kept, and
// visits.report() is called before && first, so both groups always report.
bool runCareBowlSelfCheck() {
    const ModelChecks::CareObservations seen = ModelChecks::observeCare();
    CheckGroup served(ModelChecks::servedBowlsLine);
    ModelChecks::judgeServedBowls(seen, served);
    CheckGroup visits(ModelChecks::careVisitsLine);
    ModelChecks::judgeCareVisits(seen, visits);
    const bool first = served.report();
    return visits.report() && first;
}

// ---------------------------------------------------------------- shop

const QString ModelChecks::shopLine =
    QStringLiteral("PASS: shop purchases, ownership, insufficient funds, daily gifts, inventory "
                   "consumption, full-pet refusal, equipped toys/beds, sleep/wake, adoption "
                   "continuity and persistence.");

// Runs two shops. Store s adopts a golden, spends its coins on kibble, serves meals, claims gifts
// and persists. Store u starts as a shop without kibble, takes in a companion, and buys and uses a
// bed and a toy.
ModelChecks::ShopObservations ModelChecks::observeShop() {
    ShopObservations seen;
    const Instant d1 = ModelChecks::d1();
    auto s = store(std::nullopt, d1);
    s->adopt(Breed::golden(), QStringLiteral("Buddy"), d1);
    seen.coinsStart = s->coins();
    s->wake();
    seen.coinsAwake = s->coins();
    // Buys kibble while at least 20 coins remain, recording coins and kibble after each purchase.
    // The cap of 100 and the break on a refused purchase stop the loop if the price or balance
    // ever misbehaves.
    while (s->coins() > 19 && seen.purchases < 100) {
        if (!s->buy(kKibble)) {
            break;
        }
        ++seen.purchases;
        seen.afterEach.push_back({s->coins(), s->pantryCount(kKibble)});
    }
    // One more purchase with too few coins must be refused, with the shop's refill message and the
    // balance unchanged at zero.
    seen.refusedPoor = !s->buy(kKibble);
    seen.poorMessage = s->message();
    seen.coinsPoor = s->coins();
    // A meal uses one kibble; the care ends; a full pet refuses the next.
    seen.kibbleBeforeMeal = s->pantryCount(kKibble);
    seen.mealServed = s->serveMeal(false, d1);
    seen.careAfterMeal = s->careInProgress();
    seen.kibbleAfterMeal = s->pantryCount(kKibble);
    s->finishCare();
    seen.careAfterFinish = s->careInProgress();
    seen.kibbleAfterCare = s->pantryCount(kKibble);
    // Connected only after the first meal, so fullNotice holds the refusal of the second meal, not
    // anything the first produced.
    QObject::connect(s.get(), &PetStore::notices,
                     [&seen](const QString& text) { seen.fullNotice = text; });
    seen.fullServed = s->serveMeal(false, d1);
    seen.fullMessage = s->message();
    // Daily gifts: once a day.
    seen.gift = s->claimDailyGift(d1);
    seen.giftAgain = s->claimDailyGift(d1 + kHour);
    seen.giftNextDay = s->claimDailyGift(d1 + kDay);
    seen.coinsAfterGifts = s->coins();
    const std::optional<Household> decoded = roundTrip(s->household());
    seen.roundTrip = decoded.has_value() && *decoded == s->household();
    // A fresh store on the decoded household must report the same household, coins and kibble.
    auto t = store(decoded, d1);
    seen.persisted = t->household() == s->household() && t->coins() == s->coins() &&
                     t->pantryCount(kKibble) == s->pantryCount(kKibble);

    // Store U: a shop of 300 coins without kibble.
    Household shopOnly;
    ShopState shop;
    // An explicit zero kibble entry, so the pantry is empty. The judge expects this default shop
    // to hold 300 coins.
    shop.inventory[kKibble] = 0;
    shopOnly.shop = shop;
    auto u = store(shopOnly, d1);
    seen.uCoins = u->coins();
    seen.uKibble = u->pantryCount(kKibble);
    // A companion comes home to the same shop.
    seen.uAdopted = u->adopt(Breed::golden(), QString(), d1);
    seen.uCoinsAdopted = u->coins();
    seen.uKibbleAdopted = u->pantryCount(kKibble);
    seen.uTreatsAdopted = u->pantryCount(kTreats);
    seen.uToyAdopted = u->selectedToy();
    seen.uEmptyMeal = u->serveMeal(false, d1);
    seen.uEmptyMessage = u->message();
    // A bed: bought once, owned, equipped with a nap; a toy equipped for play.
    QObject::connect(u.get(), &PetStore::sleepRequests,
                     [&seen](bool sleep) { seen.sleepRequest = seen.sleepRequest || sleep; });
    QObject::connect(u.get(), &PetStore::playRequests,
                     [&seen](bool play) { seen.playRequest = seen.playRequest || play; });
    seen.boughtBed = u->buy(QStringLiteral("nest"));
    seen.coinsAfterBed = u->coins();
    // Buying the nest a second time must be refused with an "already own" message, and the coins
    // must not change again.
    seen.boughtBedAgain = u->buy(QStringLiteral("nest"));
    seen.ownedMessage = u->message();
    seen.usedBed = u->useItem(QStringLiteral("nest"));
    seen.selectedBed = u->selectedBed();
    seen.napping = u->isSleeping();
    seen.napMessage = u->message();
    u->wake();
    seen.woken = !u->isSleeping();
    seen.usedToy = u->useItem(QStringLiteral("cloud-ball"));
    seen.selectedToy = u->selectedToy();
    seen.toyMessage = u->message();
    return seen;
}

void ModelChecks::judgeShop(const ShopObservations& seen, CheckGroup& group) {
    // Every expectation below uses these three catalogue items. The judge returns at once if any
    // is missing, so no null item is ever dereferenced.
    const ShopItem* kibble = ShopItem::item(kKibble);
    const ShopItem* nest = ShopItem::item(QStringLiteral("nest"));
    const ShopItem* ball = ShopItem::item(QStringLiteral("cloud-ball"));
    if (!group.expect(kibble && nest && ball, QStringLiteral("catalogue"),
                      QStringLiteral("kibble, nest and cloud-ball"), QStringLiteral("missing"))) {
        return;
    }
    group.expectEqual(QStringLiteral("coins at the start"), 300, seen.coinsStart);
    group.expectEqual(QStringLiteral("coins after waking"), 300, seen.coinsAwake);
    // Kibble at 20 coins for 5, down to the last coins.
    group.expectEqual(QStringLiteral("kibble bought"), 15, seen.purchases);
    for (std::size_t i = 0; i < seen.afterEach.size(); ++i) {
        const qint64 n = qint64(i) + 1;
        // After purchase n, coins must be 300 - 20n and kibble 5 + 5n. After the fifteenth
        // purchase that is 0 coins and 80 kibble.
        group.expectEqual(QStringLiteral("purchase %1: coins").arg(n), 300 - 20 * n,
                          seen.afterEach[i].first);
        group.expectEqual(QStringLiteral("purchase %1: kibble").arg(n), 5 + 5 * n,
                          seen.afterEach[i].second);
    }
    // The double negation expects refusedPoor to be true, reported as "bought: false".
    group.expectEqual(QStringLiteral("too few coins: bought"), false, !seen.refusedPoor);
    group.expectEqual(QStringLiteral("too few coins: message"),
                      QStringLiteral("A few more coins will do it. Come back for your daily gift."),
                      seen.poorMessage);
    group.expectEqual(QStringLiteral("too few coins: coins"), 0, seen.coinsPoor);
    // A meal uses one kibble; a full pet is refused with a notice.
    group.expectEqual(QStringLiteral("meal: served"), true, seen.mealServed);
    group.expectEqual(QStringLiteral("meal: kibble"), seen.kibbleBeforeMeal - 1,
                      seen.kibbleAfterMeal);
    group.expectEqual(QStringLiteral("meal: care running"), true, seen.careAfterMeal);
    group.expectEqual(QStringLiteral("care finished: running"), false, seen.careAfterFinish);
    group.expectEqual(QStringLiteral("care finished: kibble"), seen.kibbleAfterMeal,
                      seen.kibbleAfterCare);
    const QString full = QStringLiteral("Buddy is full and isn\u2019t hungry right now.");
    group.expectEqual(QStringLiteral("full pet: served"), false, seen.fullServed);
    group.expectEqual(QStringLiteral("full pet: message"), full, seen.fullMessage);
    group.expectEqual(QStringLiteral("full pet: notice"), full, seen.fullNotice);
    // The daily gift: 40 coins once a day.
    group.expectEqual(QStringLiteral("daily gift"), true, seen.gift);
    group.expectEqual(QStringLiteral("daily gift again that day"), false, seen.giftAgain);
    group.expectEqual(QStringLiteral("daily gift the next day"), true, seen.giftNextDay);
    group.expectEqual(QStringLiteral("coins after the gifts"), 80, seen.coinsAfterGifts);
    group.expectEqual(QStringLiteral("saved and read back"), true, seen.roundTrip);
    group.expectEqual(QStringLiteral("a store on the saved household"), true, seen.persisted);
    // A new companion keeps the household's shop.
    group.expectEqual(QStringLiteral("shop only: coins"), 300, seen.uCoins);
    group.expectEqual(QStringLiteral("shop only: kibble"), 0, seen.uKibble);
    group.expectEqual(QStringLiteral("adopted into it"), true, seen.uAdopted);
    group.expectEqual(QStringLiteral("after adoption: coins"), 300, seen.uCoinsAdopted);
    group.expectEqual(QStringLiteral("after adoption: kibble"), 0, seen.uKibbleAdopted);
    // The companion's arrival adds one treat and selects the cloud-ball, although the shop itself
    // started with none.
    group.expectEqual(QStringLiteral("after adoption: treats"), 1, seen.uTreatsAdopted);
    group.expectEqual(QStringLiteral("after adoption: toy"), QStringLiteral("cloud-ball"),
                      seen.uToyAdopted);
    group.expectEqual(QStringLiteral("empty pantry: served"), false, seen.uEmptyMeal);
    group.expectEqual(QStringLiteral("empty pantry: message"),
                      QStringLiteral("Your pantry needs a refill. Pick up food in Shop."),
                      seen.uEmptyMessage);
    // Owning, equipping, napping and waking, playing.
    group.expectEqual(QStringLiteral("bed bought"), true, seen.boughtBed);
    group.expectEqual(QStringLiteral("bed: coins"), 300 - nest->price, seen.coinsAfterBed);
    group.expectEqual(QStringLiteral("bed bought again"), false, seen.boughtBedAgain);
    group.expectEqual(QStringLiteral("bed bought again: message"),
                      QStringLiteral("You already own ") + nest->name + QStringLiteral("."),
                      seen.ownedMessage);
    group.expectEqual(QStringLiteral("bed used"), true, seen.usedBed);
    group.expectEqual(QStringLiteral("bed equipped"), QStringLiteral("nest"),
                      seen.selectedBed.value_or(QString()));
    group.expectEqual(QStringLiteral("napping"), true, seen.napping);
    group.expectEqual(QStringLiteral("nap asked of the desktop"), true, seen.sleepRequest);
    // The nap message uses Cookie, the default name given by the nameless adoption.
    group.expectEqual(QStringLiteral("nap message"), QStringLiteral("Sweet dreams, Cookie."),
                      seen.napMessage);
    group.expectEqual(QStringLiteral("woken"), true, seen.woken);
    group.expectEqual(QStringLiteral("toy used"), true, seen.usedToy);
    group.expectEqual(QStringLiteral("toy equipped"), QStringLiteral("cloud-ball"),
                      seen.selectedToy);
    group.expectEqual(QStringLiteral("play asked of the desktop"), true, seen.playRequest);
    group.expectEqual(QStringLiteral("toy message"),
                      QStringLiteral("Let\u2019s play with ") + ball->name + QStringLiteral("!"),
                      seen.toyMessage);
}

bool runShopSelfCheck() {
    CheckGroup group(ModelChecks::shopLine);
    ModelChecks::judgeShop(ModelChecks::observeShop(), group);
    return group.report();
}

// ---------------------------------------------------------------- development mode

const QString ModelChecks::developmentLine =
    QStringLiteral("PASS: development mode allows repeated full-pet meals, empty Pantry, special "
                   "meals, care interruption, free Shop items and repeated daily gifts.");

// Runs a store in development mode on a full golden with no coins, no stock and a special meal and
// daily gift already used. It checks that meals, purchases and gifts still go through.
ModelChecks::DevelopmentObservations ModelChecks::observeDevelopment() {
    DevelopmentObservations seen;
    // Uses the real current time, so unlike the other scripts this one is not tied to a fixed
    // instant.
    const Instant now = Instant::fromDateTime(QDateTime::currentDateTimeUtc());
    Household household =
        withCompanion(companion(kGolden, QStringLiteral("Test puppy"), now, 100, now));
    household.lastSpecialMealAt = now;
    ShopState shop;
    shop.coins = 0;
    shop.inventory.clear();
    shop.lastDailyGift = now;
    household.shop = shop;
    auto v = store(household, now, true);
    seen.developmentMode = v->developmentMode();
    PetStore* raw = v.get();
    // On each eat reaction the handler counts it and finishes the care visit right away, so the
    // next meal is not waiting behind the previous one. The raw pointer is valid only while v
    // lives, which covers every call in this function.
    QObject::connect(raw, &PetStore::reactions, [&seen, raw](PetMotion motion) {
        if (motion == PetMotion::eat) {
            ++seen.eatReactions;
            raw->finishCare();
        }
    });
    // Two meals for a full pet from an empty pantry, then one during a drink.
    seen.meals.push_back(v->serveMeal(false, now));
    seen.meals.push_back(v->serveMeal(false, now));
    // Starts a drink before the third meal, so that meal must be served while care is in progress.
    v->giveWater(now);
    seen.careBeforeLast = v->careInProgress();
    seen.meals.push_back(v->serveMeal(false, now));
    seen.kibble = v->pantryCount(kKibble);
    seen.specialReady = v->isSpecialMealReady();
    // Two purchases each of treats and the nest with zero coins. Both must succeed, giving twice
    // the treats item's quantity and leaving the coins at 0.
    seen.treatsBought.push_back(v->buy(kTreats));
    seen.treatsBought.push_back(v->buy(kTreats));
    seen.treats = v->pantryCount(kTreats);
    seen.bedsBought.push_back(v->buy(QStringLiteral("nest")));
    seen.bedsBought.push_back(v->buy(QStringLiteral("nest")));
    seen.coinsAfterShop = v->coins();
    // Two gifts at the same instant must both succeed. The judge expects 80 coins afterwards, the
    // same total as two gifts on separate days in the ordinary shop.
    seen.gifts.push_back(v->claimDailyGift(now));
    seen.gifts.push_back(v->claimDailyGift(now));
    seen.coinsAfterGifts = v->coins();
    return seen;
}

void ModelChecks::judgeDevelopment(const DevelopmentObservations& seen, CheckGroup& group) {
    group.expectEqual(QStringLiteral("development mode"), true, seen.developmentMode);
    // The failure text shows how many of the three meals were served, for example "2 of 3 served".
    group.expect(seen.meals == std::vector<bool>{true, true, true},
                 QStringLiteral("meals for a full pet, the last during a drink"),
                 QStringLiteral("all three served"),
                 QStringLiteral("%1 of %2 served")
                     .arg(std::count(seen.meals.begin(), seen.meals.end(), true))
                     .arg(seen.meals.size()));
    group.expectEqual(QStringLiteral("meals eaten"), 3, seen.eatReactions);
    group.expectEqual(QStringLiteral("care running before the last meal"), true,
                      seen.careBeforeLast);
    group.expectEqual(QStringLiteral("kibble after the meals"), 0, seen.kibble);
    group.expectEqual(QStringLiteral("special meal ready"), true, seen.specialReady);
    group.expect(seen.treatsBought == std::vector<bool>{true, true},
                 QStringLiteral("special treats bought twice"), QStringLiteral("both"),
                 QStringLiteral("not both"));
    group.expectEqual(QStringLiteral("special treats"), 2 * ShopItem::item(kTreats)->quantity,
                      seen.treats);
    group.expect(seen.bedsBought == std::vector<bool>{true, true},
                 QStringLiteral("a bed bought twice without coins"), QStringLiteral("both"),
                 QStringLiteral("not both"));
    group.expectEqual(QStringLiteral("coins after shopping"), 0, seen.coinsAfterShop);
    group.expect(seen.gifts == std::vector<bool>{true, true}, QStringLiteral("daily gifts"),
                 QStringLiteral("both claimed"), QStringLiteral("not both"));
    group.expectEqual(QStringLiteral("coins after the gifts"), 80, seen.coinsAfterGifts);
}

bool runDevelopmentModeSelfTest() {
    CheckGroup group(ModelChecks::developmentLine);
    ModelChecks::judgeDevelopment(ModelChecks::observeDevelopment(), group);
    return group.report();
}
