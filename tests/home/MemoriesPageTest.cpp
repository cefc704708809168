// The Memories page: rows newest first, their lines, the empty card, the
// portraits made as rows come into view, and ages a saved document may hold.
#include "HomeFixture.h"

#include "app/PetView.h"
#include "home/MemoriesPage.h"
#include "home/MemoryRow.h"
#include "home/PetPortrait.h"

#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A fixed locale and zone keep the formatted dates independent of the machine that runs the tests.
const QLocale english(QStringLiteral("en_US"));
const QTimeZone newYork("America/New_York");

// Builds a memory with a fresh id, adopted at Instant(0), with its return time read as UTC. The
// completed value picks the wording of the row's line.
PetMemory memory(const QString& name, const QString& breed, double ageDays,
                 std::optional<bool> completed, const QString& returned = "2026-01-05T15:00:00") {
    return {QUuid::createUuid(), name, breed, Instant(0), utcInstant(returned), ageDays, completed};
}

// Shows the window and the Memories page and lets pending updates settle before reading the page
// content. The cast yields null if that page holds something else.
MemoriesPage* memories(HomeFixture& f) {
    f.view->show();
    f.view->showPage(HomePage::memories);
    f.settle();
    return qobject_cast<MemoriesPage*>(f.view->pageContent(HomePage::memories));
}

TEST(MemoriesPageTest, LinesTellHowEachTimeEnded) {
    struct Row {
        PetMemory memory;
        const char* breed;
        const char* line;
    };
    // Completed memories read as Loved for the whole-day age; the others read as Returned at day
    // with the age cut down, so 12.7 gives 12. The default return of 15:00 UTC is 10:00 in New
    // York, still Jan 5. An unknown breed id is named Companion.
    const Row rows[] = {
        {memory("Biscuit", "golden", 679, true), "Golden Retriever",
         "Loved for 679 days · Jan 5, 2026"},
        {memory("Pip", "golden", 1, true), "Golden Retriever", "Loved for 1 days · Jan 5, 2026"},
        {memory("Smudge", "tabby", 12.7, std::nullopt), "Gray Tabby",
         "Returned at day 12 · Jan 5, 2026"},
        {memory("Nova", "unicorn", 3.2, std::nullopt), "Companion",
         "Returned at day 3 · Jan 5, 2026"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(MemoryRow::line(row.memory, english, newYork), row.line);
        EXPECT_EQ(MemoryRow::breedName(row.memory), row.breed);
    }
    // An unknown breed falls back to the golden portrait, while a known tabby keeps its own.
    EXPECT_EQ(MemoryRow::portraitBreed(rows[2].memory).id, "tabby");
    EXPECT_EQ(MemoryRow::portraitBreed(rows[3].memory).id, "golden");
}

TEST(MemoriesPageTest, AnyAgeASavedDocumentHoldsBecomesAWholeDay) {
    const double goldenLife = Breed::golden().lifespanDays();
    const double tabbyLife = Breed::tabby().lifespanDays();
    struct Row {
        const char* breed;
        double age;
        qint64 days;
    };
    // Ages clamp to between 0 and the breed's lifespan, then truncate. Huge or infinite ages give
    // the lifespan, negatives and NaN give 0, 12.999 gives 12, and the unknown unicorn uses the
    // golden lifespan.
    const Row rows[] = {
        {"golden", 1e300, qint64(goldenLife)},
        {"golden", -5, 0},
        {"tabby", 1e12, qint64(tabbyLife)},
        {"unicorn", 1e9, qint64(goldenLife)},
        {"golden", std::numeric_limits<double>::infinity(), qint64(goldenLife)},
        {"golden", std::nan(""), 0},
        {"golden", 12.999, 12},
    };
    for (const Row& row : rows) {
        const PetMemory m = memory("Any", row.breed, row.age, true);
        EXPECT_EQ(MemoryRow::wholeDays(m), row.days) << row.breed << " " << row.age;
        // Every such age still yields a non-empty line.
        EXPECT_FALSE(MemoryRow::line(m, english, newYork).isEmpty());
    }
    // A page with such a row shows it and goes on.
    Household household;
    household.memories = {memory("Forever", "golden", 1e300, true)};
    HomeFixture f(household);
    ASSERT_EQ(memories(f)->rows().size(), 1);
    EXPECT_EQ(memories(f)->rows().first()->findChild<QLabel*>("memoryLine")->text(),
              QStringLiteral("Loved for %1 days · Jan 5, 2026").arg(qint64(goldenLife)));
}

TEST(MemoriesPageTest, EmptyStateGivesWayToTheFirstMemory) {
    HomeFixture f(householdWithPet(utcInstant("2027-01-01T10:00:00"), "golden", "Biscuit"));
    MemoriesPage* page = memories(f);
    EXPECT_TRUE(f.find("memoryEmptyState")->isVisible());
    EXPECT_TRUE(page->rows().isEmpty());
    // Adopting a new companion turns the current Biscuit into a memory, and its row replaces the
    // empty card.
    ASSERT_TRUE(f.store->adopt(Breed::tabby(), "", f.clockNow));
    f.settle();
    EXPECT_FALSE(f.find("memoryEmptyState")->isVisible());
    ASSERT_EQ(page->rows().size(), 1);
    EXPECT_EQ(page->rows().first()->findChild<QLabel*>("memoryName")->text(), "Biscuit");
    // Rows keep the store's order: the newest on top; existing rows are kept.
    MemoryRow* first = page->rows().first();
    // This second adoption retires the tabby that was adopted with an empty name, which shows as
    // Doodle on top. The earlier row widget stays the same object and is not rebuilt.
    ASSERT_TRUE(f.store->adopt(Breed::golden(), "", f.clockNow + 60));
    f.settle();
    ASSERT_EQ(page->rows().size(), 2);
    EXPECT_EQ(page->rows()[0]->memory().name, "Doodle");
    EXPECT_EQ(page->rows()[1], first);
}

TEST(MemoriesPageTest, PortraitsAreMadeAsRowsComeIntoViewAndLetClicksThrough) {
    Household household;
    // Forty rows with tabbies at odd indexes, so row 1 checked below is a tabby.
    for (int i = 0; i < 40; ++i) {
        household.memories.append(
            memory(QStringLiteral("Pet %1").arg(i), i % 2 ? "tabby" : "golden", i, true));
    }
    HomeFixture f(household);
    MemoriesPage* page = memories(f);
    // Lets the page finish its layout before counting, since portraits depend on which rows are
    // visible.
    QCoreApplication::processEvents();
    const auto made = [page] {
        int count = 0;
        for (MemoryRow* row : page->rows()) {
            count += row->portrait() != nullptr;
        }
        return count;
    };
    const int first = made();
    EXPECT_GT(first, 0);
    // Only a few of the top rows get portraits at first, and the bottom row has none.
    EXPECT_LT(first, 10);
    EXPECT_NE(page->rows().first()->portrait(), nullptr);
    EXPECT_EQ(page->rows().last()->portrait(), nullptr);
    QScrollBar* bar = f.view->pageScroll()->verticalScrollBar();
    // Scrolling to the end brings the last row into view, which creates its portrait.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_NE(page->rows().last()->portrait(), nullptr);

    auto* portrait = qobject_cast<PetPortrait*>(page->rows()[1]->portrait());
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->petView()->breed().id, "tabby");
    EXPECT_TRUE(portrait->petView()->preview());
    EXPECT_DOUBLE_EQ(portrait->petView()->growth(), 1);
    // Portraits here are previews at full growth that pass mouse events through to the row.
    EXPECT_TRUE(portrait->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
