/*
 * Checks how PetStore loads, recovers, migrates and saves the household document. The settings are
 * an in-memory store whose found condition, raw file text and separate copies can be set by hand.
 * Each test arranges what is found, constructs a store with no household given, and checks the
 * companion, the storage notice, whether storage is paused and what was written back.
 */
#include "StoreFixture.h"

#include "model/QSettingsStore.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
const Instant start = utcInstant("2027-01-05T15:00:00");

QByteArray encoded(const Household& household) {
    // encode returns an optional; the households built here always encode, so the result is
    // dereferenced.
    return *HouseholdCodec::encode(household);
}

// Remembers every household document written, to check what ever reached disk.
class RecordingSettingsStore : public MemorySettingsStore {
public:
    QList<Household> written;
    // Each write to the household key is decoded before being passed on, so written lists those
    // documents in the order they were written. Writes to other keys go straight through.
    void setData(const QString& key, const QByteArray& value) override {
        if (key == PetStore::householdKey) {
            written.append(*HouseholdCodec::decode(value));
        }
        MemorySettingsStore::setData(key, value);
    }
};
} // namespace

TEST(StoreLoading, MissingHouseholdStartsEmptyEvenWithABackup) {
    StoreFixture f;
    // The backup is used only when a household entry exists and cannot be read. With no entry the
    // store starts empty and reports nothing.
    f.settings->setData(PetStore::householdBackupKey,
                        encoded(householdWith(makeCompanion(start - kDay))));
    auto store = f.make(std::nullopt, start);
    EXPECT_FALSE(store->companion());
    EXPECT_EQ(store->storageNotice(), "");
    EXPECT_FALSE(store->isStoragePaused());
}

// A household that is there but is no data value (text, a number: a value
// cut short comes back as text) is unreadable, never absent: a new household
// would be saved over it.
TEST(StoreLoading, AHouseholdOfAnotherKindIsUnreadableNotAbsent) {
    const QByteArray document = encoded(householdWith(makeCompanion(start - kDay)));
    // The second value is the document's first 40 bytes, stored as text.
    const QVariant values[] = {QString::fromUtf8(document), QString::fromUtf8(document.left(40)),
                               QVariant::fromValue<qlonglong>(5)};
    for (const QVariant& value : values) {
        StoreFixture f;
        // setRaw stores the variant as it is, not as bytes.
        f.settings->setRaw(PetStore::householdKey, value);
        auto store = f.make(std::nullopt, start);
        EXPECT_FALSE(store->companion());
        EXPECT_TRUE(store->isStoragePaused()) << qPrintable(value.toString());
        // The value that could not be read is left untouched.
        EXPECT_EQ(f.settings->raw(PetStore::householdKey), value) << "left as found";

        // Adding a readable backup to the same settings turns the next load into a recovery.
        f.settings->setData(PetStore::householdBackupKey, document);
        auto recovered = f.make(std::nullopt, start);
        EXPECT_EQ(recovered->storageNotice(), PetStore::recoveredNotice);
        EXPECT_TRUE(recovered->companion());
    }
}

// Each copy is tried in turn, nearest first: what the damaged file's own text
// still holds (the household, then its backup), the backup entry, the copy of
// its own. The first that reads is the household.
TEST(StoreLoading, TheCopiesAreTriedNearestFirst) {
    auto named = [](const char* name) {
        return encoded(householdWith(makeCompanion(start - kDay, "golden", name)));
    };
    // Both entries as a settings file has them: quoted, quotes escaped.
    auto lines = [](const QByteArray& household, const QByteArray& backup) {
        auto value = [](QByteArray bytes) {
            // Backslashes are escaped before quotes, so the backslashes added for the quotes are
            // not doubled.
            return "\"@ByteArray(" + bytes.replace('\\', "\\\\").replace('"', "\\\"") + ")\"";
        };
        return "household.v1=" + value(household) + "\nhousehold.v1.backup=" + value(backup);
    };
    const QByteArray broken = "{garbage";
    const struct {
        QByteArray text, entry, backupEntry, sideCopy;
        const char* loads; // nothing: storage paused
    } cases[] = {
        {lines(named("Text"), named("TextBackup")), {}, named("Entry"), named("Side"), "Text"},
        {lines(broken, named("TextBackup")), {}, named("Entry"), named("Side"), "TextBackup"},
        {"junk", {}, named("Entry"), named("Side"), "Entry"},
        {"junk", broken, broken, named("Side"), "Side"},
        {"junk", {}, broken, broken, nullptr},
    };
    for (const auto& c : cases) {
        StoreFixture f;
        // damaged means the settings file did not read whole; foundText holds its raw text for the
        // store to search.
        f.settings->found = SettingsStore::Condition::damaged;
        f.settings->foundText = c.text;
        // An empty entry means the household key is not set at all.
        if (!c.entry.isEmpty()) {
            f.settings->setData(PetStore::householdKey, c.entry);
        }
        f.settings->setData(PetStore::householdBackupKey, c.backupEntry);
        f.settings->sideCopies[PetStore::householdKey] = c.sideCopy;
        auto store = f.make(std::nullopt, start);
        if (!c.loads) {
            EXPECT_TRUE(store->isStoragePaused());
            // When no copy reads, no household is written and the separate copy keeps its bytes.
            EXPECT_FALSE(f.settings->contains(PetStore::householdKey));
            EXPECT_EQ(f.settings->sideCopies.value(PetStore::householdKey), broken);
            continue;
        }
        ASSERT_TRUE(store->companion()) << c.loads;
        EXPECT_EQ(store->companion()->name, c.loads);
        EXPECT_EQ(store->storageNotice(), PetStore::recoveredNotice);
        EXPECT_EQ(f.saved()->active->name, c.loads) << "written back";
        // The separate copy then holds the same bytes as the household entry.
        EXPECT_EQ(f.settings->sideCopies.value(PetStore::householdKey),
                  f.settings->data(PetStore::householdKey));
    }
}

// With no household entry in a file that read whole, the copy of its own
// speaks for a household the file lost; without one a new household starts.
// A recovered household is written back at once, also one without a pet.
TEST(StoreLoading, TheSeparateCopyBringsBackAHouseholdTheFileLost) {
    Household remembered;
    // This household has a memory but no active pet.
    remembered.memories = {PetMemory{}};
    remembered.memories.front().name = QStringLiteral("Old Friend");
    remembered.shop = ShopState();
    StoreFixture f;
    f.settings->sideCopies[PetStore::householdKey] = encoded(remembered);
    auto store = f.make(std::nullopt, start);
    EXPECT_EQ(store->storageNotice(), PetStore::recoveredNotice);
    ASSERT_EQ(store->household().memories.size(), 1);
    // The recovered household is written at once, even though it has no pet.
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(f.saved()->memories.front().name, "Old Friend");
}

TEST(StoreLoading, EverySaveWritesTheSeparateCopyToo) {
    StoreFixture f;
    // A file from before the separate copy: it gets one at its first save.
    f.settings->setData(PetStore::householdKey, encoded(householdWith(makeCompanion(start))));
    // Loading alone saves, which gives the copy the same bytes as the entry.
    auto store = f.make(std::nullopt, start + 60);
    EXPECT_EQ(f.settings->sideCopies.value(PetStore::householdKey),
              f.settings->data(PetStore::householdKey));
    ASSERT_TRUE(store->rename(QStringLiteral("Pip")));
    EXPECT_EQ(f.settings->sideCopies.value(PetStore::householdKey),
              f.settings->data(PetStore::householdKey));

    // A save that fails leaves the copy as it was.
    const QByteArray before = f.settings->sideCopies.value(PetStore::householdKey);
    f.settings->failSync = true;
    // rename still succeeds when the write fails; only the copy keeps its old bytes.
    ASSERT_TRUE(store->rename(QStringLiteral("Pop")));
    EXPECT_EQ(f.settings->sideCopies.value(PetStore::householdKey), before);
}

// A file that could not be read pauses storage even when a copy would read:
// nothing can be saved to it.
TEST(StoreLoading, AnUnreadableFilePausesStorage) {
    StoreFixture f;
    // unreadable means the file could not be read at all. Unlike damaged, the separate copy is
    // ignored here.
    f.settings->found = SettingsStore::Condition::unreadable;
    f.settings->sideCopies[PetStore::householdKey] = encoded(householdWith(makeCompanion(start)));
    auto store = f.make(std::nullopt, start);
    EXPECT_TRUE(store->isStoragePaused());
    EXPECT_EQ(store->storageNotice(), PetStore::unreadableNotice);
    EXPECT_FALSE(store->companion());
}

TEST(StoreLoading, UnreadableHouseholdIsRecoveredFromTheBackup) {
    StoreFixture f;
    const Companion companion = makeCompanion(start - kDay);
    const QByteArray backup = encoded(householdWith(companion));
    f.settings->setData(PetStore::householdKey, "{garbage");
    f.settings->setData(PetStore::householdBackupKey, backup);
    auto store = f.make(std::nullopt, start);
    EXPECT_EQ(store->storageNotice(), "Your pet was recovered from a backup.");
    ASSERT_TRUE(store->companion());
    EXPECT_EQ(store->companion()->id, companion.id);
    // The recovered household is written back; the backup keeps its bytes.
    EXPECT_EQ(f.saved()->active->id, companion.id);
    // Writing back puts nothing into the backup entry, so it keeps the bytes it had.
    EXPECT_EQ(f.settings->data(PetStore::householdBackupKey), backup);
    EXPECT_FALSE(store->isStoragePaused());
}

TEST(StoreLoading, BothCopiesUnreadablePausesStorageAndPreservesThem) {
    StoreFixture f;
    f.settings->setData(PetStore::householdKey, "{garbage");
    // The backup entry cannot be read either.
    f.settings->setData(PetStore::householdBackupKey, "[]");
    auto store = f.make(std::nullopt, start);
    EXPECT_EQ(store->storageNotice(), "Saved pet data could not be read. It has been preserved. "
                                      "Adoption and care are paused.");
    EXPECT_TRUE(store->isStoragePaused());
    EXPECT_FALSE(store->companion());
    // A paused store holds a household with the starting shop and no companion.
    EXPECT_EQ(store->household().shop, ShopState());

    // Nothing that runs while paused may replace the preserved copies, not
    // even an operation that is not refused by itself.
    EXPECT_FALSE(store->adopt(Breed::golden(), "Rex", start));
    EXPECT_FALSE(store->buy("nest"));
    // The gift is granted in memory, but nothing is written while storage is paused.
    EXPECT_TRUE(store->claimDailyGift(start));
    store->setPuppySizeLevel(-1);
    store->save();
    store->refresh(start + kHour);
    EXPECT_EQ(f.settings->data(PetStore::householdKey), QByteArray("{garbage"));
    EXPECT_EQ(f.settings->data(PetStore::householdBackupKey), QByteArray("[]"));
    // No save is attempted, so no save failure is reported.
    EXPECT_NE(store->message(), PetStore::saveFailedMessage);
}

TEST(StoreLoading, MigrationsOfOlderDocuments) {
    struct Case {
        const char* breed;
        const char* name;
        bool hadShop;
        const char* expectedName;
    };
    // A pet named exactly Buddy in a document without a shop takes its breed's default name:
    // Doodle for a tabby and Cookie for a golden. A trailing space makes it a different name, and
    // other names stay as they are.
    const Case cases[] = {
        {"tabby", "Buddy", false, "Doodle"},
        {"golden", "Buddy", false, "Cookie"},
        {"golden", "Buddy ", false, "Buddy "},
        {"tabby", "Mochi", false, "Mochi"},
        // A pet named "Buddy" in a document that already has a shop was named
        // by the user and keeps the name.
        {"golden", "Buddy", true, "Buddy"},
        {"tabby", "Buddy", true, "Buddy"},
    };
    for (const Case& c : cases) {
        StoreFixture f;
        Household household;
        household.active = makeCompanion(start - kDay, c.breed, c.name);
        if (c.hadShop) {
            household.shop = ShopState();
        }
        // The document lacks a shop unless hadShop is set.
        f.settings->setData(PetStore::householdKey, encoded(household));
        auto store = f.make(std::nullopt, start);
        EXPECT_EQ(store->companion()->name, c.expectedName) << c.breed << " " << c.name;
        EXPECT_EQ(f.saved()->active->name, c.expectedName);
        // Loading adds a shop and saves it, so the second launch finds a shop and renames nothing.
        EXPECT_TRUE(f.saved()->shop);
        // A second launch changes nothing more.
        auto again = f.make(std::nullopt, start + 60);
        EXPECT_EQ(again->companion()->name, c.expectedName);
    }
}

TEST(StoreLoading, SpecialSlotAndRestingMigrations) {
    StoreFixture f;
    Household legacy;
    // usedSpecialSlot without lastSpecialMealAt is migrated on load: lastSpecialMealAt becomes the
    // load time and the slot is kept.
    legacy.usedSpecialSlot = 1;
    legacy.resting = true;
    legacy.active = makeCompanion(start - kDay);
    // persist defaults to true, so the migrated household is saved.
    auto store = f.make(legacy, start);
    EXPECT_EQ(store->household().lastSpecialMealAt, start);
    EXPECT_EQ(store->household().usedSpecialSlot, 1);
    EXPECT_EQ(f.saved()->usedSpecialSlot, 1);
    EXPECT_TRUE(store->isSleeping());

    Household both = legacy;
    // A lastSpecialMealAt that is already set is kept as it is.
    both.lastSpecialMealAt = start - 10 * kDay;
    // Without resting, the companion is not asleep.
    both.resting.reset();
    auto other = f.make(both, start);
    EXPECT_EQ(other->household().lastSpecialMealAt, start - 10 * kDay);
    EXPECT_FALSE(other->isSleeping());
}

TEST(StoreLoading, UnsupportedBreedIsReadoptedAsAGoldenPuppy) {
    StoreFixture f;
    // labrador is not a supported breed here.
    const Companion labrador = makeCompanion(start - 10 * kDay, "labrador", "Buddy");
    Household household;
    household.active = labrador;
    f.settings->setData(PetStore::householdKey, encoded(household));
    auto store = f.make(std::nullopt, start);
    ASSERT_TRUE(store->companion());
    EXPECT_EQ(store->companion()->breedID, "golden");
    EXPECT_EQ(store->companion()->name, "Buddy");
    // The replacement keeps the old name but is adopted at load time, and the old companion
    // becomes a memory whose life is not complete.
    EXPECT_EQ(store->companion()->adoptedAt, start);
    ASSERT_EQ(store->household().memories.size(), 1);
    EXPECT_EQ(store->household().memories[0].id, labrador.id);
    EXPECT_FALSE(store->household().memories[0].completedLife);
    EXPECT_EQ(store->message(), "Your golden puppy is ready. Your earlier companion’s story is "
                                "safe in Memories.");
    EXPECT_EQ(f.saved()->active->breedID, "golden");

    // A store that does not persist leaves the breed alone.
    auto checks = f.make(household, start, false);
    EXPECT_EQ(checks->companion()->breedID, "labrador");
}

TEST(StoreLoading, UnsupportedBreedWhoseLifeHasEndedIsNotReplaced) {
    StoreFixture f;
    // This companion's life has already ended, so no golden puppy replaces it.
    const Companion labrador = makeCompanion(start - 700 * kDay, "labrador", "Max");
    Household household;
    household.active = labrador;
    household.shop = ShopState();
    f.settings->setData(PetStore::householdKey, encoded(household));
    auto store = f.make(std::nullopt, start);
    EXPECT_FALSE(store->companion());
    ASSERT_EQ(store->household().memories.size(), 1);
    EXPECT_EQ(store->household().memories[0].completedLife, true);
    EXPECT_EQ(store->household().memories[0].ageDays, 673);
    EXPECT_EQ(store->message(),
              "Max’s time with you is complete. Their story is safe in Memories.");
    // The saved household has no active companion.
    EXPECT_FALSE(f.saved()->active);
}

TEST(StoreLoading, ReadoptionNeverSavesTheOldCompanionTwice) {
    auto settings = std::make_shared<RecordingSettingsStore>();
    StoreFixture f;
    f.settings = settings;
    Household household;
    household.active = makeCompanion(start - 10 * kDay, "beagle", "Pip");
    household.resting = true;
    household.shop = ShopState();
    auto store = f.make(household, start);
    // Loading must have saved at least once.
    ASSERT_FALSE(settings->written.isEmpty());
    for (const Household& saved : settings->written) {
        if (!saved.active) {
            continue;
        }
        for (const PetMemory& memory : saved.memories) {
            // No saved document lists its active companion among its memories as well.
            EXPECT_NE(memory.id, saved.active->id);
        }
    }
    EXPECT_EQ(settings->written.last().active->breedID, "golden");
    // The replacement starts awake, even though the old household was resting.
    EXPECT_EQ(settings->written.last().resting, false);
}

TEST(StoreLoading, StoreWithoutPersistenceNeverWritesTheHousehold) {
    StoreFixture f;
    auto store = f.make(householdWith(makeCompanion(start - kDay)), start, false);
    // A store that does not persist runs no refresh timer, and development mode is off by default.
    EXPECT_FALSE(store->hasTimer());
    EXPECT_FALSE(store->developmentMode());
    store->giveTreat(start + 60);
    store->adopt(Breed::tabby(), "", start + 120);
    EXPECT_FALSE(f.settings->contains(PetStore::householdKey));
    EXPECT_FALSE(f.settings->contains(PetStore::householdBackupKey));
    store->setPuppySizeLevel(-1);
    // The size level is still written, under its own key.
    EXPECT_EQ(f.settings->integer(PetStore::sizeLevelKey), -1);
}

TEST(StoreLoading, EachSaveKeepsThePreviousDocumentAsBackup) {
    StoreFixture f;
    auto store = f.make(householdWith(makeCompanion(start - kDay)), start);
    store->rename("First");
    // These are the bytes saved after the first rename.
    const QByteArray first = *f.settings->data(PetStore::householdKey);
    store->rename("Second");
    // The second save moved the first document into the backup entry.
    EXPECT_EQ(f.settings->data(PetStore::householdBackupKey), first);
    EXPECT_EQ(f.saved()->active->name, "Second");

    // An unreadable current document never replaces a readable backup.
    f.settings->setData(PetStore::householdKey, "{broken");
    // The entry was overwritten by hand with unreadable bytes just before this save.
    store->rename("Third");
    // The unreadable entry is not copied into the backup, which keeps the first document.
    EXPECT_EQ(f.settings->data(PetStore::householdBackupKey), first);
    EXPECT_EQ(f.saved()->active->name, "Third");
}

TEST(StoreLoading, SizeLevelIsClampedWhenRead) {
    struct Case {
        QVariant stored;
        int level;
        double scale;
    };
    // Levels run from -2 to 0, and the scale is 1.0 plus 0.1 per level, so -1 gives 0.9 and -2
    // gives 0.8. Out-of-range numbers are clamped, text holding a number is parsed, and other
    // text, byte arrays and a missing value all read as 0.
    const Case cases[] = {
        {QVariant(), 0, 1.0},
        {QVariant(qlonglong(5)), 0, 1.0},
        {QVariant(qlonglong(-7)), -2, 0.8},
        {QVariant(qlonglong(-1)), -1, 0.9},
        {QVariant("-2"), -2, 0.8},
        {QVariant("abc"), 0, 1.0},
        {QVariant(QByteArray("-1")), 0, 1.0},
    };
    for (const Case& c : cases) {
        StoreFixture f;
        if (c.stored.isValid()) {
            f.settings->setRaw(PetStore::sizeLevelKey, c.stored);
        }
        auto store = f.make(Household(), start);
        EXPECT_EQ(store->puppySizeLevel(), c.level) << c.stored.toString().toStdString();
        EXPECT_EQ(store->puppyScale(), c.scale);
    }
    StoreFixture f;
    auto store = f.make(Household(), start);
    QList<int> published;
    QObject::connect(store.get(), &PetStore::changed, [&](PetStore::Field field) {
        if (field == PetStore::Field::puppySizeLevel) {
            published << store->puppySizeLevel();
        }
    });
    // The setter publishes and stores 3 as given, and the scale stays at 1.0. Reading the stored
    // value through storedSizeLevel clamps it to 0.
    store->setPuppySizeLevel(3);
    EXPECT_EQ(published, QList<int>{3});
    EXPECT_EQ(f.settings->integer(PetStore::sizeLevelKey), 3);
    EXPECT_EQ(store->puppyScale(), 1.0);
    EXPECT_EQ(PetStore::storedSizeLevel(*f.settings), 0);
}

TEST(StoreLoading, FailedSavesAreReportedAndTheChangeIsKept) {
    StoreFixture f;
    auto store = f.make(householdWith(makeCompanion(start - kDay)), start);
    // failSync makes every later save fail.
    f.settings->failSync = true;
    // The change is applied in memory even though the save fails.
    EXPECT_TRUE(store->rename("Biscuit"));
    EXPECT_EQ(store->companion()->name, "Biscuit");
    EXPECT_EQ(store->message(), PetStore::saveFailedMessage);
    // A failed save shows a message, not a storage notice, and storage is not paused.
    EXPECT_EQ(store->storageNotice(), "");

    store->setMessage("");
    EXPECT_TRUE(store->adopt(Breed::tabby(), "", start + 60));
    // An empty name gives the tabby its default name, Doodle.
    EXPECT_EQ(store->companion()->name, "Doodle");
    EXPECT_EQ(store->message(),
              "Your changes could not be saved. They are kept and will be saved again.");
    EXPECT_FALSE(store->isStoragePaused());

    // A later good save clears nothing by itself, and writes the kept change.
    f.settings->failSync = false;
    // giveTreat saves successfully, writing the kept rename, but leaves the failure message as it
    // was.
    store->giveTreat(start + 120);
    EXPECT_EQ(store->message(), PetStore::saveFailedMessage);
    EXPECT_EQ(f.saved()->active->name, "Doodle");
    EXPECT_TRUE(store->rename("Mochi"));
    // rename replaces the message with its own.
    EXPECT_EQ(store->message(), "Say hello to Mochi.");

    f.settings->failSync = true;
    store->setPuppySizeLevel(-2);
    // A failed save of the size level shows the same message.
    EXPECT_EQ(store->message(), PetStore::saveFailedMessage);
}

TEST(StoreLoading, HouseholdThatCannotBeEncodedIsReported) {
    StoreFixture f;
    Companion companion = makeCompanion(start - kDay);
    // A NaN value makes encoding fail, so the first save reports a failure and writes nothing.
    companion.satiety = std::nan("");
    auto store = f.make(householdWith(companion), start);
    EXPECT_EQ(store->message(), PetStore::saveFailedMessage);
    EXPECT_FALSE(f.settings->contains(PetStore::householdKey));
}

TEST(StoreLoading, PersistingStoreRefreshesEveryMinute) {
    StoreFixture f;
    auto store = f.make(householdWith(makeCompanion(start)), start);
    ASSERT_TRUE(store->hasTimer());
    QTimer* timer = store->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // The timer fires once a minute.
    EXPECT_EQ(timer->interval(), 60000);
    f.clockNow = start + kHour;
    // Firing the timer by hand reads the fixture clock, now one hour later, then refreshes the
    // companion and saves it.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(store->now(), start + kHour);
    EXPECT_EQ(store->companion()->satiety, 66);
    EXPECT_EQ(f.saved()->active->satiety, 66);
}

TEST(StoreLoading, HouseholdSurvivesARestartThroughTheIniFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    StoreFixture f;
    PetStoreEnvironment environment = f.environment();
    // A settings store on a real ini file in a temporary folder takes the place of the in-memory
    // one.
    environment.settings = std::make_shared<QSettingsStore>(path);
    QUuid id;
    {
        PetStore store(environment, Household(), start);
        ASSERT_TRUE(store.adopt(Breed::tabby(), "Mochi", start));
        store.setPuppySizeLevel(-1);
        id = store.companion()->id;
    }
    // The first store was destroyed at the end of the block; a fresh settings store on the same
    // path reads the saved data back from the file.
    environment.settings = std::make_shared<QSettingsStore>(path);
    // With no household given, the store loads it from settings.
    PetStore store(environment, std::nullopt, start + 60);
    ASSERT_TRUE(store.companion());
    EXPECT_EQ(store.companion()->id, id);
    EXPECT_EQ(store.companion()->name, "Mochi");
    // The size level also survives the restart.
    EXPECT_EQ(store.puppySizeLevel(), -1);
    EXPECT_EQ(store.storageNotice(), "");
}
