#pragma once

#include "model/Household.h"
#include "model/Instant.h"
#include "model/PetStoreEnvironment.h"
#include "tools/CheckGroup.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class PetStore;

// The self-test's checks of the household model and of the desktop scene's
// care visits: stores and scenes made in memory (no saved settings, the zone
// UTC, the locale en_US), driven with explicit dates and times. Observe,
// judge and run, as the other checks.
class ModelChecks {
public:
    ModelChecks() = delete;

    // D0: 14 October 2026, 09:00 UTC. D1: 1,790,000,000 s after 1970.
    static Instant d0();
    static Instant d1();
    // Settings in memory, zone UTC, locale en_US.
    static PetStoreEnvironment environment();
    // A companion of the test households.
    static Companion companion(const QString& breedID, const QString& name, Instant adoptedAt,
                               double satiety, Instant lastCareUpdate);

    // --- the model check's first line: hunger moments.
    struct HungerSlot {
        int hour = 0;
        bool roundTrip = false;           // the household read back equal
        bool first = false;               // the moment's first check
        bool second = true;               // the same moment again
        std::optional<Instant> handled;   // the moment recorded
        std::optional<Instant> persisted; // the moment read back from the saved form
    };
    struct HungerObservations {
        std::vector<HungerSlot> moments;
        bool recentTreat = true; // store C: a treat half an hour before 09:00
        bool recentMeal = true;  // store D: a treat at 09:00
        bool due = false;        // store E at 09:00
        bool dueAgain = true;    // the same moment again
        bool busy = false;       // store E during a water visit, at 13:00
        bool busyFlag = false;   // its care flag then
    };
    static const QString hungerLine;
    static HungerObservations observeHunger();
    static void judgeHunger(const HungerObservations& seen, CheckGroup& group);

    // --- the model check's second line: lives, memories and the pantry.
    struct Lifetime {
        QString breed;
        double lifespan = 0;
        bool aliveBefore = false;   // at L − 0.01 days
        QStringList stages;         // at 0, the three stage ends and just after each
        std::vector<double> growth; // at 0, the end of Young, and after
        bool endedAtLifespan = false;
        std::optional<PetMemory> memory;
        int memoriesLater = 0; // after 900 days
        bool activeLater = true;
        bool savedRoundTrip = false;
    };
    struct LifeObservations {
        // Store F: adopted, aged 220 days, watered, aged again, saved and read back.
        std::optional<Companion> adopted;
        QString adoptedMessage;
        Companion aged;            // after 220 days
        Companion watered;         // right after the water
        bool wateringCare = false; // the care flag then
        Companion agedAgain;       // after three more days
        bool roundTrip = false;
        Companion backwards; // after the clock went back an hour
        Instant backwardsNow;
        // The full pet: five treats, then a meal and the special meal asked for.
        double fullSatiety = 0;
        bool mealServed = true;
        bool specialServed = true;
        QString latestNotice;
        int eatReactions = -1;
        qint64 kibbleBefore = 0, kibbleAfter = 0;
        qint64 treatsBefore = 0, treatsAfter = 0;
        // Replacing the adult golden by another golden, then by a kitten.
        QString stageAtReplacement;
        std::optional<PetMemory> replaced;
        std::optional<Companion> sameBreed;
        std::optional<Companion> kitten;
        QString kittenStage;
        double kittenGrowth = 0;
        qint64 treatsAfterReplacement = 0;
        bool specialReadyBefore = false, specialReadyAfter = true;
        // Restock.
        bool restocked = false;
        qint64 coinsBefore = 0, coinsAfter = 0, kibbleRestocked = 0;
        std::vector<Lifetime> lifetimes;
        // Store G: the persian replaced by a golden puppy of the same name.
        std::optional<Companion> migrated;
        std::optional<PetMemory> migratedMemory;
        int migratedMemories = 0;
        QString migratedMessage;
        bool migratedAgainUnchanged = false;
        // The portraits.
        int portraits = 0;
        int visiblePortraits = 0;
    };
    static const QString lifeLine;
    static LifeObservations observeLives();
    static void judgeLives(const LifeObservations& seen, CheckGroup& group);

    // --- care bowls.
    struct CareStep {
        double clock = 0;
        bool visit = false;
        int phase = -1; // CarePhase, -1 without a visit
        double elapsed = 0;
        double remaining = 1;
        double rigX = 0;
        double homeX = 0;
        double targetX = 0;
        double bowlX = 0;
        double bowlAlpha = 1;
        bool bowlHidden = false;
        int bowlsInScene = 0;
        int morselsShown = -1;   // food bowls
        bool waterShown = false; // water bowls
        double lean = 0;
        double mouthGap = -1; // distance from the drawn mouth to the bowl's target
        int finished = 0;
    };
    struct CareVisit {
        QString breed;
        bool drink = false;
        double growth = 1;
        bool puppy = false;
        bool kitten = false;
        double placedX = 0;
        bool playEnded = false; // the visit took over from ball play
        std::vector<CareStep> steps;
        CareStep again;   // after the second request
        CareStep stopped; // after stopActivities()
    };
    struct CareObservations {
        std::vector<CareVisit> visits; // 44
        std::vector<CareVisit> served; // the golden's meal, the labrador's drink
    };
    static const QString servedBowlsLine;
    static const QString careVisitsLine;
    static CareObservations observeCare();
    static void judgeServedBowls(const CareObservations& seen, CheckGroup& group);
    static void judgeCareVisits(const CareObservations& seen, CheckGroup& group);

    // --- the shop.
    struct ShopObservations {
        qint64 coinsStart = 0, coinsAwake = 0;
        int purchases = 0;
        std::vector<std::pair<qint64, qint64>> afterEach; // coins, kibble
        bool refusedPoor = true;
        QString poorMessage;
        qint64 coinsPoor = 0;
        bool mealServed = false;
        qint64 kibbleBeforeMeal = 0, kibbleAfterMeal = 0, kibbleAfterCare = 0;
        bool careAfterMeal = false, careAfterFinish = true;
        bool fullServed = true;
        QString fullMessage, fullNotice;
        bool gift = false, giftAgain = true, giftNextDay = false;
        qint64 coinsAfterGifts = 0;
        bool roundTrip = false;
        bool persisted = false; // store T equals store S
        // Store U: a shop without kibble, then a companion.
        qint64 uCoins = 0, uKibble = -1;
        bool uAdopted = false;
        qint64 uCoinsAdopted = 0, uKibbleAdopted = -1, uTreatsAdopted = -1;
        QString uToyAdopted;
        bool uEmptyMeal = true;
        QString uEmptyMessage;
        bool boughtBed = false, boughtBedAgain = true;
        QString ownedMessage;
        qint64 coinsAfterBed = 0;
        bool usedBed = false;
        std::optional<QString> selectedBed;
        bool napping = false, sleepRequest = false;
        QString napMessage;
        bool woken = false;
        bool usedToy = false;
        QString selectedToy;
        bool playRequest = false;
        QString toyMessage;
    };
    static const QString shopLine;
    static ShopObservations observeShop();
    static void judgeShop(const ShopObservations& seen, CheckGroup& group);

    // --- development mode.
    struct DevelopmentObservations {
        bool developmentMode = false;
        std::vector<bool> meals; // two meals for a full pet, then one during a care visit
        bool careBeforeLast = false;
        int eatReactions = 0;
        qint64 kibble = -1;
        bool specialReady = false;
        std::vector<bool> treatsBought;
        qint64 treats = 0;
        std::vector<bool> bedsBought;
        qint64 coinsAfterShop = -1;
        std::vector<bool> gifts;
        qint64 coinsAfterGifts = -1;
    };
    static const QString developmentLine;
    static DevelopmentObservations observeDevelopment();
    static void judgeDevelopment(const DevelopmentObservations& seen, CheckGroup& group);
};

// The self-test's model steps.
bool runPetModelSelfTests();
bool runCareBowlSelfCheck();
bool runShopSelfCheck();
bool runDevelopmentModeSelfTest();
