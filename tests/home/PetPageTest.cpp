// The Home page: greeting, needs, activity, Nap/Wake, care buttons, welcome card.
#include "HomeFixture.h"

#include "app/AppDelegate.h"
#include "home/BorderlessButton.h"
#include "home/CareButton.h"
#include "home/MessageToast.h"
#include "home/NeedRow.h"
#include "home/NeedsCard.h"
#include "home/PetPage.h"
#include "home/WelcomeCard.h"

#include <gtest/gtest.h>

namespace {

// A shared adoption time for tests that only need a companion to exist.
const Instant adopted = utcInstant("2027-01-01T10:00:00");

// Records the Home entry points the care buttons reach.
class RecordingDelegate : public AppDelegate {
public:
    QStringList calls;
    void homeTreats() override { calls << "treats"; }
    void homeWater() override { calls << "water"; }
    void homePlay() override { calls << "play"; }
    void petCompanion() override { calls << "pet"; }
};

// Returns null if the Home page content is not a PetPage.
PetPage* petPage(const HomeFixture& f) {
    return qobject_cast<PetPage*>(f.view->pageContent(HomePage::pet));
}

TEST(PetPageTest, GreetingFollowsTheHourOfTheStoresTimeInItsZone) {
    struct Row {
        const char* newYorkTime;
        const char* greeting;
    };
    // Afternoon starts at 12:00 and evening at 17:00, while just after midnight still counts as
    // morning.
    const Row rows[] = {
        {"2027-01-05T11:59:00", "Good morning"},   {"2027-01-05T12:00:00", "Good afternoon"},
        {"2027-01-05T16:59:00", "Good afternoon"}, {"2027-01-05T17:00:00", "Good evening"},
        {"2027-01-05T00:30:00", "Good morning"},   {"2027-01-05T23:59:00", "Good evening"},
    };
    for (const Row& row : rows) {
        HomeFixture f;
        // The store's time, not the wall clock: the clock stays elsewhere.
        const Instant at = localInstant(QString::fromLatin1(row.newYorkTime), f.zone);
        // The household is rebuilt with a pet adopted an hour earlier, and then the store is
        // refreshed to that New York time, so the greeting follows the store's own now.
        f.rebuild(householdWithPet(at - 3600));
        f.store->refresh(at);
        f.settle();
        // The greeting puts the fixture's owner name on a second line.
        EXPECT_EQ(petPage(f)->greetingTitle(),
                  QString::fromLatin1(row.greeting) + ",\nAda \U0001F44B")
            << row.newYorkTime;
    }
}

TEST(PetPageTest, NeedRowsShowTheirBand) {
    struct Row {
        double value;
        int band;
    };
    // Band 0 is 90 and up, band 1 is above 60, band 2 is above 30, and band 3 is 30 and below.
    // Each boundary is checked from both sides, and all three tables share these cut points.
    const Row rows[] = {{100, 0}, {90, 0},   {89.9, 1}, {60.5, 1},
                        {60, 2},  {30.5, 2}, {30, 3},   {0, 3}};
    const QStringList* tables[] = {&NeedsCard::hungerBands(), &NeedsCard::thirstBands(),
                                   &NeedsCard::moodBands()};
    for (const QStringList* bands : tables) {
        for (const Row& row : rows) {
            EXPECT_EQ(NeedRow::status(row.value, *bands), bands->at(row.band)) << row.value;
        }
    }
    EXPECT_EQ(NeedsCard::hungerBands(),
              (QStringList{"Full and content", "Quite full", "Ready for a bite", "Hungry"}));
    EXPECT_EQ(NeedsCard::thirstBands(),
              (QStringList{"Refreshed", "Well hydrated", "Needs water soon", "Thirsty"}));
    EXPECT_EQ(NeedsCard::moodBands(),
              (QStringList{"Delighted!", "Happy", "Needs attention", "Needs love"}));

    // The card reads the companion's needs.
    Household household = householdWithPet(HomeFixture().clockNow);
    // 90 falls in the top band, 45 in band 2 and 30 in the last band, which gives the three
    // expected statuses.
    household.active->satiety = 90;
    household.active->hydration = 45;
    household.active->happiness = 30;
    HomeFixture f(household);
    NeedsCard* card = petPage(f)->needsCard();
    EXPECT_EQ(card->hunger()->status(), "Full and content");
    EXPECT_EQ(card->thirst()->status(), "Needs water soon");
    EXPECT_EQ(card->mood()->status(), "Needs love");
    EXPECT_DOUBLE_EQ(card->thirst()->value(), 45);
}

TEST(PetPageTest, NapAndWakeGoThroughTheStore) {
    // The puppy without a bed is asked for one.
    HomeFixture puppy(householdWithPet(adopted));
    // A golden companion asked to nap stays awake, and the message points to the Shop for a bed.
    puppy.store->setMotionLabel(QStringLiteral("Sniffing around"));
    puppy.settle();
    NeedsCard* card = petPage(puppy)->needsCard();
    EXPECT_EQ(card->activity(), "Sniffing around");
    EXPECT_EQ(card->napButton()->text(), "Nap");
    ASSERT_TRUE(puppy.click("napButton"));
    EXPECT_FALSE(puppy.store->isSleeping());
    EXPECT_EQ(puppy.store->message(), "Choose a cozy bed from Shop to start a nap.");

    // The kitten naps anywhere; Wake ends the nap.
    HomeFixture kitten(householdWithPet(adopted, "tabby", "Doodle"));
    card = petPage(kitten)->needsCard();
    // A tabby naps right away, the card changes its activity and button text, and a second click
    // wakes it.
    ASSERT_TRUE(kitten.click("napButton"));
    EXPECT_TRUE(kitten.store->isSleeping());
    EXPECT_EQ(kitten.store->message(), "Sweet dreams, Doodle.");
    EXPECT_EQ(card->activity(), "Resting");
    EXPECT_EQ(card->napButton()->text(), "Wake");
    ASSERT_TRUE(kitten.click("napButton"));
    EXPECT_FALSE(kitten.store->isSleeping());
    EXPECT_EQ(card->napButton()->text(), "Nap");
}

TEST(PetPageTest, CareButtonsCallTheDelegateAndNothingWithoutOne) {
    HomeFixture f(householdWithPet(adopted));
    const QStringList titles{"Treats", "Water", "Play", "Pet"};
    // Without a delegate nothing happens (and nothing breaks).
    AppDelegate::setShared(nullptr);
    for (const QString& title : titles) {
        ASSERT_TRUE(f.click("care-" + title));
    }
    // This snapshot, taken after the clicks without a delegate, is compared at the end to show
    // that the clicks with a delegate leave the household unchanged.
    const Household before = f.store->household();
    RecordingDelegate delegate;
    AppDelegate::setShared(&delegate);
    for (const QString& title : titles) {
        ASSERT_TRUE(f.click("care-" + title));
    }
    // The shared pointer is cleared before the local delegate goes out of scope, so nothing after
    // the test can reach it.
    AppDelegate::setShared(nullptr);
    EXPECT_EQ(delegate.calls, (QStringList{"treats", "water", "play", "pet"}));
    // The buttons never touch the store themselves.
    EXPECT_EQ(f.store->household(), before);
}

TEST(PetPageTest, PetHelpNamesDoodleForAnyKitten) {
    struct Row {
        const char* breed;
        const char* name;
        const char* help;
    };
    for (const Row& row : {Row{"tabby", "Mochi", "Scratch under Doodle’s chin"},
                           Row{"golden", "Biscuit", "Pet your puppy"}}) {
        HomeFixture f(householdWithPet(adopted, row.breed, row.name));
        CareButton* pet = petPage(f)->careButton("Pet");
        ASSERT_NE(pet, nullptr);
        EXPECT_TRUE(pet->isEnabled());
        EXPECT_EQ(pet->toolTip(), QString::fromUtf8(row.help)) << row.breed;
    }
}

TEST(PetPageTest, WithoutACompanionTheWelcomeCardLeadsToAdoption) {
    HomeFixture f;
    f.view->show();
    PetPage* page = petPage(f);
    EXPECT_TRUE(page->welcomeCard()->isVisible());
    EXPECT_FALSE(f.find("companionLayout")->isVisible());
    f.store->setMessage(QStringLiteral("Earlier news"));
    // Moving the fixture clock before the click shows that going to Adopt neither refreshes the
    // store's time nor clears its message.
    f.clockNow = f.clockNow + 3600;
    const Instant before = f.store->now();
    ASSERT_TRUE(f.click("meetThePetsButton"));
    EXPECT_EQ(f.view->page(), HomePage(HomePage::adopt));
    EXPECT_EQ(f.store->message(), "Earlier news");
    EXPECT_EQ(f.store->now(), before);
}

TEST(PetPageTest, TheWeatherCardIsMadeEachTimeTheStatusColumnComesBack) {
    HomeFixture f(householdWithPet(adopted));
    int made = 0;
    // The factory counts each card the view asks for, which shows when a card is rebuilt.
    f.view->setWeatherCardFactory([&made] {
        ++made;
        return new QWidget();
    });
    f.view->show();
    // Showing Home with a companion builds exactly one card.
    EXPECT_EQ(made, 1);
    QWidget* first = petPage(f)->weatherCard();
    ASSERT_NE(first, nullptr);
    // A store change keeps the card.
    f.store->setMessage(QStringLiteral("Fresh water for Cookie."));
    f.settle();
    // A store change keeps the same card object.
    EXPECT_EQ(petPage(f)->weatherCard(), first);
    // Leaving Home drops it; coming back makes a new one.
    f.view->showPage(HomePage::kitchen);
    // On another page the card is gone, and coming back builds a second one.
    EXPECT_EQ(petPage(f)->weatherCard(), nullptr);
    f.view->showPage(HomePage::pet);
    EXPECT_EQ(made, 2);
    // So does hiding and showing the window.
    f.view->hide();
    f.view->show();
    // Hiding and showing the window builds a third card.
    EXPECT_EQ(made, 3);
}

TEST(PetPageTest, NoWeatherCardWithoutACompanion) {
    HomeFixture f;
    int made = 0;
    f.view->setWeatherCardFactory([&made] {
        ++made;
        return new QWidget();
    });
    f.view->show();
    // Without a companion the factory is never called.
    EXPECT_EQ(made, 0);
}

} // namespace
