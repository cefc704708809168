// The Adopt a pet page: adopting with or without an alert, the candidate and
// companion cards, renaming and visiting.
#include "HomeFixture.h"

#include "home/AdoptPage.h"
#include "home/AdoptionAlert.h"
#include "home/AdoptionPicker.h"
#include "home/CandidateCard.h"
#include "home/CompanionCard.h"
#include "home/CozyActionButton.h"
#include "home/ElidedLabel.h"
#include "home/HomeText.h"
#include "home/KittenIdlePortrait.h"
#include "home/PawButton.h"
#include "home/RenamePopover.h"
#include "home/SegmentedPicker.h"
#include "home/StudioAnimationPreview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const Instant adopted = utcInstant("2027-01-01T10:00:00");

// The default Household() has no companion. The constructor shows the view and switches to the
// adopt page, then settles so the page is laid out before any test reads it.
struct AdoptFixture : HomeFixture {
    explicit AdoptFixture(Household household = Household()) : HomeFixture(std::move(household)) {
        view->show();
        view->showPage(HomePage::adopt);
        settle();
    }
    AdoptPage* page() const { return qobject_cast<AdoptPage*>(view->pageContent(HomePage::adopt)); }
    CompanionCard* card() const { return page()->companionCard(); }
    RenamePopover* popover() const { return card()->popover(); }
    // selectAll comes first so the typed keys replace the field's text instead of being added to
    // it.
    void type(const QString& text) {
        QLineEdit* field = popover()->field();
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }
};

// Each name is tried at two widths, the minimum window size and 1180 wide, each on a fresh
// fixture. The label must hold the whole name, no button or label may cross the viewport's side
// edges, and no horizontal scroll bar may show.
TEST(AdoptPageTest, AnyNameKeepsThePageInsideTheWindow) {
    const char* const names[] = {
        "WWWWWWWWWWWWWWWWWWWWWWWW",
        "SIR WIGGLESWORTH BARKLEY",
        "\U0001F436\U0001F43E\U0001F9B4\U0001F31F\U0001F308\U0001F36A\U0001F380\U0001F9F8"
        "\U0001F43E\U0001F436\U0001F31F\U0001F308",
        "\u5c0f\u3055\u306a\u738b\u5b50\u3055\u307e\u30af\u30c3\u30ad\u30fc\u30fb\u30d5"
        "\u30a1\u30fc\u30b9\u30c8\u30fb\u30ef\u30f3\u30c0\u30d5\u30eb\u738b",
    };
    for (const char* name : names) {
        for (const QSize size : {HomeView::minimumWindowSize, QSize(1180, 850)}) {
            AdoptFixture f(householdWithPet(adopted, "golden", QString::fromUtf8(name)));
            f.view->resize(size);
            f.settle();
            const std::string where =
                std::string(name) + " at " + std::to_string(size.width()) + " wide";
            // The label's text stays the full name even when it is drawn shortened; shortening
            // shows only through isElided and shownLines.
            EXPECT_EQ(f.text("companionName"), QString::fromUtf8(name)) << where;
            EXPECT_EQ(controlsOutside(f.page(), f.view->pageScroll()->viewport()), "") << where;
            EXPECT_FALSE(f.view->pageScroll()->horizontalScrollBar()->isVisible()) << where;
        }
    }
    // The longest name is shortened where it does not fit, and whole where it does.
    AdoptFixture f(householdWithPet(adopted, "golden", "WWWWWWWWWWWWWWWWWWWWWWWW"));
    // At the minimum width the 24-letter name is too wide, so both the name label and the visit
    // button end in an ellipsis.
    f.view->resize(HomeView::minimumWindowSize);
    f.settle();
    auto* name = f.find<ElidedLabel>("companionName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isElided());
    EXPECT_TRUE(name->shownLines().constFirst().endsWith(QStringLiteral("…")));
    auto* visit = f.find<PawButton>("visitButton");
    EXPECT_TRUE(visit->shownText().startsWith(QStringLiteral("Visit W")));
    EXPECT_TRUE(visit->shownText().endsWith(QStringLiteral("…")));
    // A rename to a short name must clear the ellipsis in both places, so elision is worked out
    // again after the store changes.
    f.store->rename(QStringLiteral("Bo"));
    f.settle();
    EXPECT_FALSE(name->isElided());
    EXPECT_EQ(visit->shownText(), QStringLiteral("Visit Bo"));
}

// With no companion, the companion section and the replacement note are hidden. One click adopts
// with no confirmation and no AdoptionAlert, then moves to the pet page. Segment 0 gives Cookie, a
// PUPPY, and segment 1 gives Doodle, a KITTEN.
TEST(AdoptPageTest, WithoutACompanionTheButtonAdoptsAtOnce) {
    struct Row {
        int segment;
        const char* name;
        const char* badge;
    };
    for (const Row& row : {Row{0, "Cookie", "PUPPY"}, Row{1, "Doodle", "KITTEN"}}) {
        // Each row gets a fresh fixture, so the first adoption cannot turn the second into a
        // replacement.
        AdoptFixture f;
        EXPECT_FALSE(f.find("yourCompanion")->isVisible());
        EXPECT_FALSE(f.find("replacementNote")->isVisible());
        f.page()->adoptionPicker()->picker()->segment(row.segment)->click();
        f.settle();
        EXPECT_EQ(f.page()->candidateCard()->name(), row.name);
        EXPECT_EQ(f.page()->candidateCard()->badgeText(), row.badge);
        CozyActionButton* adopt = f.page()->adoptionPicker()->adoptButton();
        EXPECT_EQ(adopt->text(), "Adopt this companion");
        adopt->click();
        f.settle();
        EXPECT_FALSE(f.view->confirming());
        EXPECT_EQ(f.view->findChild<AdoptionAlert*>(), nullptr);
        ASSERT_TRUE(f.store->companion());
        EXPECT_EQ(f.store->companion()->name, row.name);
        EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
    }
}

// With a companion the first click only asks: the view is confirming and the companion is still
// Cookie. Only the alert's own button replaces the companion.
TEST(AdoptPageTest, WithACompanionTheButtonOnlyAsks) {
    AdoptFixture f(householdWithPet(adopted));
    EXPECT_TRUE(f.find("yourCompanion")->isVisible());
    CozyActionButton* adopt = f.page()->adoptionPicker()->adoptButton();
    EXPECT_EQ(adopt->text(), "Welcome a new companion");
    EXPECT_EQ(HomeText::paragraphText(f.find<QLabel>("replacementNote")),
              "Welcoming a new companion returns Cookie to Memories. Your belongings stay with "
              "you.");
    adopt->click();
    EXPECT_TRUE(f.view->confirming());
    EXPECT_EQ(f.store->companion()->name, "Cookie");
    AdoptionAlert* alert = f.view->findChild<AdoptionAlert*>();
    ASSERT_NE(alert, nullptr);
    // The same breed again still replaces the companion.
    const QUuid before = f.store->companion()->id;
    alert->adoptButton()->click();
    f.settle();
    EXPECT_NE(f.store->companion()->id, before);
    EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
}

// A tabby shows a KittenIdlePortrait, and its stage reads Kitten at adoption and Adult once the
// store's time is 200 kDay later. The default golden puppy gets a StudioAnimationPreview held
// still on the idle animation.
TEST(AdoptPageTest, CompanionCardTellsBreedStageAndSince) {
    AdoptFixture f(householdWithPet(adopted, "tabby", "Mochi"));
    EXPECT_EQ(f.text("companionName"), "Mochi");
    EXPECT_EQ(f.text("breedAndStage"), "Gray Tabby · Kitten");
    EXPECT_EQ(f.text("togetherSince"), "Together since Jan 1, 2027");
    EXPECT_NE(qobject_cast<KittenIdlePortrait*>(f.card()->portrait()), nullptr);
    // The stage follows the store's time alone.
    f.store->refresh(adopted + 200 * kDay);
    f.settle();
    EXPECT_EQ(f.text("breedAndStage"), "Gray Tabby · Adult");

    AdoptFixture puppy(householdWithPet(adopted));
    auto* still = qobject_cast<StudioAnimationPreview*>(puppy.card()->portrait());
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(still->playing());
    EXPECT_EQ(still->animation(), StudioAnimation::idle);
    // The candidate card: the kitten unscaled, the puppy at 1.65.
    puppy.view->setSelected(Breed::tabby());
    EXPECT_NE(qobject_cast<KittenIdlePortrait*>(puppy.page()->candidateCard()->portrait()),
              nullptr);
}

// Visiting switches to the pet page without touching the store's message.
TEST(AdoptPageTest, VisitShowsHomeAndKeepsTheMessage) {
    AdoptFixture f(householdWithPet(adopted));
    f.store->setMessage(QStringLiteral("Fresh water for Cookie."));
    f.settle();
    EXPECT_EQ(f.card()->visitButton()->text(), "Visit Cookie");
    ASSERT_TRUE(f.click("visitButton"));
    EXPECT_EQ(f.view->page(), HomePage(HomePage::pet));
    EXPECT_EQ(f.store->message(), "Fresh water for Cookie.");
}

// The popover stays open until a rename is accepted. A name of only spaces disables Save and is
// refused on Return. Cancel keeps the draft in petNameDraft, but reopening starts from the current
// name.
TEST(AdoptPageTest, RenamingKeepsThePopoverUntilTheStoreTakesTheName) {
    AdoptFixture f(householdWithPet(adopted));
    ASSERT_TRUE(f.click("editNameButton"));
    EXPECT_TRUE(f.view->editingName());
    EXPECT_TRUE(f.popover()->isVisible());
    EXPECT_EQ(f.popover()->field()->text(), "Cookie");
    EXPECT_EQ(f.card()->pencil()->accessibleName(), "Edit pet name");
    EXPECT_EQ(f.card()->pencil()->toolTip(), "Edit name");

    // Spaces only: Save is disabled and Return is refused; the popover stays.
    f.type(QStringLiteral("   "));
    EXPECT_FALSE(f.popover()->saveButton()->isEnabled());
    QTest::keyClick(f.popover()->field(), Qt::Key_Return);
    f.settle();
    EXPECT_TRUE(f.view->editingName());
    EXPECT_TRUE(f.popover()->isVisible());
    EXPECT_EQ(f.popover()->field()->text(), "   ");
    EXPECT_EQ(f.store->companion()->name, "Cookie");

    // Cancel keeps the draft; the pencil starts again from the current name.
    f.type(QStringLiteral("Waffles"));
    f.popover()->cancelButton()->click();
    f.settle();
    EXPECT_FALSE(f.view->editingName());
    EXPECT_FALSE(f.popover()->isVisible());
    EXPECT_EQ(f.view->petNameDraft(), "Waffles");
    ASSERT_TRUE(f.click("editNameButton"));
    EXPECT_EQ(f.popover()->field()->text(), "Cookie");

    // Thirty characters and Return: renamed once, to the first 24.
    int renames = 0;
    // Message changes are counted as renames, so a count above 1 would mean one Return renamed
    // twice.
    QObject::connect(f.store.get(), &PetStore::changed,
                     [&](PetStore::Field field) { renames += field == PetStore::Field::message; });
    // This is 30 characters. Only the first 24, "Sir Barkington the Fluff", are kept for the name,
    // the message and the label.
    f.type(QStringLiteral("Sir Barkington the Fluffiest!!"));
    QTest::keyClick(f.popover()->field(), Qt::Key_Return);
    f.settle();
    EXPECT_EQ(renames, 1);
    EXPECT_FALSE(f.view->editingName());
    EXPECT_FALSE(f.popover()->isVisible());
    EXPECT_EQ(f.store->companion()->name, "Sir Barkington the Fluff");
    EXPECT_EQ(f.store->message(), "Say hello to Sir Barkington the Fluff.");
    EXPECT_EQ(f.text("companionName"), "Sir Barkington the Fluff");
}

} // namespace
