/*
 * Exercises PetStore's care actions on one companion: petting, greeting, water, meals, treats,
 * credited care, naps and play. Tests read needs through pet(), plus the store's message and
 * care-visit flag. They also read the logged signals, written as strings such as
 * "reaction:Drinking", and the household from f.saved(). A care visit started by water or a meal
 * blocks further bowl use and interaction until finishCare, except in development mode.
 */
#include "StoreFixture.h"

#include <gtest/gtest.h>

namespace {
const Instant start = utcInstant("2027-01-05T15:00:00");

struct CareFixture : StoreFixture {
    std::unique_ptr<PetStore> store;
    std::unique_ptr<EventLog> log;
    explicit CareFixture(Companion companion = makeCompanion(start),
                         std::optional<bool> development = {}) {
        store = make(householdWith(companion), start, true, development);
        // Attached after make, so only events from the test's own calls are logged.
        log = std::make_unique<EventLog>(*store);
    }
    // Returns a copy, so each call reads the companion as it is at that moment.
    Companion pet() const { return *store->companion(); }
};

Companion withNeeds(double satiety, double hydration, double happiness) {
    Companion companion = makeCompanion(start);
    companion.satiety = satiety;
    companion.hydration = hydration;
    companion.happiness = happiness;
    return companion;
}
} // namespace

// Each counted petting adds 8 happiness, and petting within 8 seconds (inclusive) of it is
// ignored. Starting from 50, a pet at 0 gives 58, and the pets at 4 and 8 are ignored. A pet at
// 8.001 gives 66. At 16.001, exactly 8 later, it is ignored, and 16.002 gives 74.
TEST(Care, PettingRaisesHappinessAtMostEveryEightSeconds) {
    CareFixture f(withNeeds(70, 75, 50));
    struct Step {
        double at;
        double happiness;
    };
    const Step steps[] = {{0, 58}, {4, 58}, {8, 58}, {8.001, 66}, {16.001, 66}, {16.002, 74}};
    for (const Step& step : steps) {
        f.store->pet(start + step.at);
        EXPECT_EQ(f.pet().happiness, step.happiness) << step.at;
    }
    // Ignored pettings still react and count as requests: six calls, six reactions, six requests.
    EXPECT_EQ(f.store->affectionRequest(), 6);
    EXPECT_EQ(f.log->events, QStringList(6, "reaction:Feeling loved"));
    EXPECT_EQ(f.store->message(), "Cookie loves a little attention.");
    EXPECT_EQ(f.saved()->active->happiness, 74);
    EXPECT_EQ(f.store->lastAffection(), start + 16.002);
}

TEST(Care, PettingAndGreetingWakeANappingPetFirst) {
    CareFixture f(makeCompanion(start, "tabby", "Doodle"));
    f.store->startNap();
    ASSERT_TRUE(f.store->isSleeping());
    f.log->events.clear();
    // Petting a napping pet first wakes it, clearing resting in memory and in the save, then
    // reacts.
    f.store->pet(start);
    EXPECT_FALSE(f.store->isSleeping());
    EXPECT_EQ(f.store->household().resting, false);
    EXPECT_EQ(f.saved()->resting, false);
    EXPECT_EQ(f.log->events, (QStringList{"sleep:false", "reaction:Feeling loved"}));

    f.store->startNap();
    f.log->events.clear();
    f.store->greet();
    EXPECT_EQ(f.log->events, (QStringList{"sleep:false", "reaction:Excited to see you"}));
    EXPECT_EQ(f.store->message(), "Doodle is excited to see you!");
    EXPECT_EQ(f.store->greetingRequest(), 1);
    // 75 default happiness plus 8 from the petting above, so the greeting itself added nothing.
    EXPECT_EQ(f.pet().happiness, 83) << "greeting changes no need";
}

TEST(Care, BusyOrAbsentPetIgnoresPettingGreetingAndPlay) {
    CareFixture f;
    // Water starts a care visit, which blocks interaction.
    f.store->giveWater(start);
    ASSERT_TRUE(f.store->isInteractionBlocked());
    f.store->setMessage("");
    f.log->events.clear();
    // While blocked, and with no companion at all, petting, greeting and play emit nothing, set no
    // message and count no request.
    f.store->pet(start + 60);
    f.store->greet();
    f.store->play();
    EXPECT_TRUE(f.log->events.isEmpty());
    EXPECT_EQ(f.store->message(), "");
    EXPECT_EQ(f.store->affectionRequest(), 0);

    StoreFixture empty;
    auto store = empty.make(Household(), start);
    EventLog log(*store);
    store->pet(start);
    store->greet();
    store->play();
    EXPECT_TRUE(log.events.isEmpty());
}

TEST(Care, WaterFillsTheBowlInOrder) {
    CareFixture f(withNeeds(70, 80, 75));
    f.log->events.clear();
    // What the desktop sees when the drink reaction arrives.
    QString messageAtReaction;
    bool careAtReaction = true;
    double savedHydration = 0;
    // Records what is visible when the drink reaction fires: by then the message and the saved
    // hydration are set, but the care visit is marked only afterwards.
    QObject::connect(f.store.get(), &PetStore::reactions, [&](PetMotion) {
        messageAtReaction = f.store->message();
        careAtReaction = f.store->careInProgress();
        savedHydration = f.saved()->active->hydration;
    });
    // Hydration 80 rises to the cap of 100.
    f.store->giveWater(start + 1800);
    EXPECT_EQ(f.pet().hydration, 100);
    EXPECT_EQ(f.store->message(), "Fresh water for Cookie.");
    EXPECT_EQ(f.log->events, QStringList{"reaction:Drinking"});
    EXPECT_EQ(messageAtReaction, "Fresh water for Cookie.");
    EXPECT_FALSE(careAtReaction);
    EXPECT_EQ(savedHydration, 100);
    EXPECT_TRUE(f.store->careInProgress());

    // A second drink while the bowl is in use is refused, yet time still advances: 1800 seconds
    // later hydration has fallen from 100 to 97.
    f.store->giveWater(start + 3600);
    EXPECT_EQ(f.store->message(), "Let Cookie finish the bowl first.");
    EXPECT_EQ(f.store->now(), start + 3600) << "a refused drink still brings the pet up to date";
    EXPECT_EQ(f.pet().hydration, 97);

    // Ending the visit causes no settings sync.
    f.store->finishCare();
    const int syncs = f.settings->syncCount;
    EXPECT_FALSE(f.store->careInProgress());
    EXPECT_EQ(f.settings->syncCount, syncs);
}

TEST(Care, MealsFollowThePantryAndTheBowl) {
    // Satiety 94.9 is under the full threshold, so a meal is served and capped at 100; one kibble
    // used leaves 4.
    CareFixture f(withNeeds(94.9, 75, 75));
    ASSERT_TRUE(f.store->serveMeal(false, start));
    EXPECT_EQ(f.pet().satiety, 100);
    EXPECT_EQ(f.pet().lastFoodAt, start);
    EXPECT_EQ(f.store->pantryCount("kibble"), 4);
    EXPECT_EQ(f.store->message(), "Dinner is served, Cookie!");
    EXPECT_EQ(f.log->events, QStringList{"reaction:Eating"});
    EXPECT_TRUE(f.store->careInProgress());
    EXPECT_EQ(f.saved()->shop->inventory["kibble"], 4);

    // A second meal while the bowl is still in use.
    EXPECT_FALSE(f.store->serveMeal(false, start + 60));
    EXPECT_EQ(f.store->message(), "Let Cookie finish the bowl first.");
    EXPECT_EQ(f.store->pantryCount("kibble"), 4);
    f.store->finishCare();

    // Full.
    f.log->events.clear();
    // At 100 satiety the pet is full, and the refusal is also emitted as a notice event.
    EXPECT_FALSE(f.store->serveMeal(false, start + 120));
    const QString full = QStringLiteral("Cookie is full and isn’t hungry right now.");
    EXPECT_EQ(f.store->message(), full);
    EXPECT_EQ(f.log->events, QStringList{"notice:" + full});
}

TEST(Care, MealRefusals) {
    struct Case {
        const char* what;
        double satiety;
        qint64 kibble;
        bool served;
        const char* message;
    };
    // 95 already counts as full. A single kibble is served, and the next meal then finds the
    // pantry empty. Zero and negative stock both refuse.
    const Case cases[] = {
        {"exactly 95", 95, 5, false, "Cookie is full and isn’t hungry right now."},
        {"last kibble", 50, 1, true, "Dinner is served, Cookie!"},
        {"empty pantry", 50, 0, false, "Your pantry needs a refill. Pick up food in Shop."},
        {"negative stock", 50, -4, false, "Your pantry needs a refill. Pick up food in Shop."},
    };
    for (const Case& c : cases) {
        Household household = householdWith(withNeeds(c.satiety, 75, 75));
        household.shop->inventory["kibble"] = c.kibble;
        StoreFixture f;
        auto store = f.make(household, start);
        EXPECT_EQ(store->serveMeal(false, start), c.served) << c.what;
        EXPECT_EQ(store->message(), QString::fromUtf8(c.message)) << c.what;
        if (c.served) {
            EXPECT_EQ(store->pantryCount("kibble"), 0);
            store->finishCare();
            EXPECT_FALSE(store->serveMeal(false, start + 60));
            EXPECT_EQ(store->message(), "Your pantry needs a refill. Pick up food in Shop.");
        }
    }
    StoreFixture f;
    // Without a companion the refusal asks for an adoption instead.
    auto empty = f.make(Household(), start);
    EXPECT_FALSE(empty->serveMeal(false, start));
    EXPECT_EQ(empty->message(), "Adopt a pet to prepare a meal.");
}

TEST(Care, SpecialMealIsRefusedWithoutTouchingAnything) {
    CareFixture f;
    f.store->setMessage("before");
    // The special meal is refused before the clock moves, so now, message and satiety are
    // unchanged even five hours on.
    EXPECT_FALSE(f.store->serveMeal(true, start + 5 * kHour));
    EXPECT_EQ(f.store->now(), start);
    EXPECT_EQ(f.store->message(), "before");
    EXPECT_EQ(f.pet().satiety, 70);
}

TEST(Care, DevelopmentModeLiftsTheBowlAndPantryRules) {
    Household household = householdWith(withNeeds(100, 75, 75));
    household.shop->inventory.clear();
    StoreFixture f;
    // In development mode a full pet still eats and an empty pantry is no obstacle. A running
    // visit blocks neither interaction nor another drink or meal.
    auto store = f.make(household, start, true, true);
    EXPECT_TRUE(store->serveMeal(false, start));
    EXPECT_EQ(store->companion()->satiety, 100);
    EXPECT_TRUE(store->careInProgress());
    EXPECT_FALSE(store->isInteractionBlocked());
    store->giveWater(start + 10);
    EXPECT_EQ(store->message(), "Fresh water for Cookie.");
    EXPECT_TRUE(store->serveMeal(false, start + 20));
    EXPECT_EQ(store->pantryCount("kibble"), 0);
}

TEST(Care, TreatsAndCreditedCare) {
    struct Case {
        const char* what;
        std::function<void(PetStore&)> act;
        double satiety, hydration, happiness;
    };
    // From 70/50/50, a treat adds 20 satiety and 4 happiness, and a credited drink adds 40
    // hydration and 3 happiness. Credited play adds 10 happiness and a chin scratch 8. Nine treats
    // cap satiety at 100 while happiness reaches 50 + 9 × 4 = 86. None sets a message or emits an
    // event, and each is saved.
    const Case cases[] = {
        {"treat", [](PetStore& s) { s.giveTreat(start); }, 90, 50, 54},
        {"credited drink", [](PetStore& s) { s.recordCare(true, false, start); }, 70, 90, 53},
        {"credited play", [](PetStore& s) { s.recordCare(false, true, start); }, 70, 50, 60},
        {"chin scratch", [](PetStore& s) { s.recordCare(false, false, start); }, 70, 50, 58},
        {"capped",
         [](PetStore& s) {
             for (int i = 0; i < 9; ++i)
                 s.giveTreat(start);
         },
         100, 50, 86},
    };
    for (const Case& c : cases) {
        CareFixture f(withNeeds(70, 50, 50));
        c.act(*f.store);
        EXPECT_EQ(f.pet().satiety, c.satiety) << c.what;
        EXPECT_EQ(f.pet().hydration, c.hydration) << c.what;
        EXPECT_EQ(f.pet().happiness, c.happiness) << c.what;
        EXPECT_EQ(f.store->message(), "") << c.what;
        EXPECT_TRUE(f.log->events.isEmpty()) << c.what;
        EXPECT_EQ(f.saved()->active->happiness, c.happiness);
    }
    // Neither is stopped by a running care visit.
    CareFixture f;
    f.store->giveWater(start);
    f.store->giveTreat(start + 10);
    f.store->recordCare(false, true, start + 10);
    EXPECT_EQ(f.pet().lastFoodAt, start + 10);
    EXPECT_NEAR(f.pet().satiety, 90, 0.02);
    EXPECT_NEAR(f.pet().happiness, 89, 0.01);
}

TEST(Care, WakeAndPlayRequests) {
    CareFixture f(makeCompanion(start, "tabby", "Doodle"));
    const int syncs = f.settings->syncCount;
    // Waking an awake pet does nothing and triggers no sync.
    f.store->wake();
    EXPECT_EQ(f.settings->syncCount, syncs) << "an awake pet is left alone";
    f.store->startNap();
    f.log->events.clear();
    // Play on a napping pet wakes it first, then starts play.
    f.store->play();
    EXPECT_EQ(f.log->events, (QStringList{"sleep:false", "play:true"}));
    f.store->stopPlay();
    EXPECT_EQ(f.log->events.last(), "play:false");
}

TEST(Care, EveryPublishedAssignmentIsAnnounced) {
    CareFixture f;
    QList<PetStore::Field> fields;
    // changed carries one Field per assignment.
    QObject::connect(f.store.get(), &PetStore::changed,
                     [&](PetStore::Field field) { fields << field; });
    f.store->giveWater(start + 60);
    for (PetStore::Field field : {PetStore::Field::now, PetStore::Field::household,
                                  PetStore::Field::message, PetStore::Field::careInProgress}) {
        EXPECT_TRUE(fields.contains(field)) << static_cast<int>(field);
    }
    // careInProgress is announced after the other fields.
    EXPECT_EQ(fields.last(), PetStore::Field::careInProgress);
    fields.clear();
    // Each setter announces even when the value does not change: the same label twice, and
    // setPlaying(false) on a pet that was not playing.
    f.store->setMotionLabel("Drinking");
    f.store->setMotionLabel("Drinking");
    f.store->setPlaying(false);
    EXPECT_EQ(fields,
              (QList<PetStore::Field>{PetStore::Field::motionLabel, PetStore::Field::motionLabel,
                                      PetStore::Field::isPlaying}));
    EXPECT_EQ(f.store->motionLabel(), "Drinking");
}
