// A damaged settings file meets a starting store the way the app starts: the
// store loads, then the launch's first writes (the window's place through the
// store's settings, the updater's marker through a settings object of its
// own) go out. Whatever the damage, the household is never lost.
#include "StoreFixture.h"

#include "model/QSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const Instant start = utcInstant("2027-01-05T15:00:00");
const QString copyPattern = QStringLiteral("Fennow.conf.unreadable-*");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

PetStoreEnvironment environmentOn(std::shared_ptr<SettingsStore> settings) {
    return {std::move(settings), [] { return start; }, QTimeZone("America/New_York"),
            QLocale(QStringLiteral("en_US"))};
}

QByteArray randomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, '\0');
    for (char& b : bytes) {
        b = char(random.bounded(256));
    }
    return bytes;
}

// A settings folder as the app leaves it: the window's place and the
// updater's marker around a household saved twice (so the backup entry holds
// the first save), the size level after it, and the household's copy of its own.
struct SavedSettings {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Fennow.conf"));
    QString sideCopy = dir.filePath(QStringLiteral("Fennow.household.v1"));
    Household household;

    SavedSettings() {
        auto settings = std::make_shared<QSettingsStore>(path);
        settings->setNumber(QStringLiteral("anchorX"), 1166);
        settings->setBoolean(QStringLiteral("fennow.updaterMigrated"), true);
        PetStore store(environmentOn(settings), Household(), start);
        store.adopt(Breed::golden(), QStringLiteral("Cookie"), start);
        store.rename(QStringLiteral("Biscuit"));
        store.setPuppySizeLevel(-1);
        household = store.household();
    }

    struct Launch {
        Household household;
        QString notice;
        bool paused = false;
        QString saveMessage;
    };
    Launch launch() const {
        auto settings = std::make_shared<QSettingsStore>(path);
        PetStore store(environmentOn(settings), std::nullopt, start + 60);
        settings->setNumber(QStringLiteral("anchorX"), 300);
        settings->sync();
        QSettingsStore updater(path);
        updater.setBoolean(QStringLiteral("fennow.updaterMigrated"), true);
        updater.sync();
        return {store.household(), store.storageNotice(), store.isStoragePaused(), store.message()};
    }
    QStringList copies() const { return QDir(dir.path()).entryList({copyPattern}, QDir::Files); }
};

enum class Copy { kept, none, ifQtReportsAnError };
enum class Loads { asSaved, recovered, newHousehold, paused };

QByteArray quoteBeforeTheHousehold(const QByteArray& text) {
    QByteArray damaged = text;
    return damaged.replace("anchorX=1166", "anchorX=1166\"");
}

QByteArray quoteAfterTheHousehold(const QByteArray& text) {
    QByteArray damaged = text;
    return damaged.replace("puppy.sizeLevel=-1", "puppy.sizeLevel=-1\"");
}

// Its last byte a stray quote, which takes every line after it with it.
QByteArray junkInFront(const QByteArray& text) {
    return randomBytes(299, 3) + '"' + text;
}

QByteArray cutInTheHousehold(const QByteArray& text) {
    const qsizetype line = text.indexOf("household.v1=");
    const qsizetype end = text.indexOf('\n', line);
    return text.left(line + (end - line) / 2);
}

QByteArray emptied(const QByteArray&) {
    return {};
}

QByteArray binaryGarbage(const QByteArray&) {
    return randomBytes(1500, 11);
}
} // namespace

TEST(DamagedSettings, TheHouseholdIsNeverLost) {
    const struct {
        const char* damage;
        QByteArray (*damage_)(const QByteArray&);
        bool withSideCopy;
        Copy copy;
        Loads loads;
    } rows[] = {
        {"stray quote before the household", quoteBeforeTheHousehold, false, Copy::kept,
         Loads::recovered},
        {"stray quote after the household", quoteAfterTheHousehold, false, Copy::ifQtReportsAnError,
         Loads::asSaved},
        {"300 bytes of junk in front", junkInFront, false, Copy::kept, Loads::recovered},
        {"cut in the middle of household.v1", cutInTheHousehold, true, Copy::kept,
         Loads::recovered},
        {"cut, no separate copy", cutInTheHousehold, false, Copy::kept, Loads::paused},
        {"empty file", emptied, true, Copy::none, Loads::recovered},
        {"empty file, no separate copy", emptied, false, Copy::none, Loads::newHousehold},
        {"binary garbage", binaryGarbage, true, Copy::kept, Loads::recovered},
        {"binary garbage, no separate copy", binaryGarbage, false, Copy::kept, Loads::paused},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.damage);
        SavedSettings saved;
        ASSERT_EQ(readFile(saved.sideCopy), *HouseholdCodec::encode(saved.household));
        if (!row.withSideCopy) {
            ASSERT_TRUE(QFile::remove(saved.sideCopy));
        }
        const QByteArray damaged = row.damage_(readFile(saved.path));
        writeFile(saved.path, damaged);
        QSettings qtReader(saved.path, QSettings::IniFormat);
        qtReader.allKeys(); // the reading that sets its status
        const bool qtError = qtReader.status() != QSettings::NoError;

        const SavedSettings::Launch launch = saved.launch();

        const bool kept =
            row.copy == Copy::kept || (row.copy == Copy::ifQtReportsAnError && qtError);
        ASSERT_EQ(saved.copies().size(), kept ? 1 : 0);
        if (kept) {
            EXPECT_EQ(readFile(saved.dir.filePath(saved.copies().first())), damaged);
        }
        switch (row.loads) {
        case Loads::asSaved:
        case Loads::recovered:
            ASSERT_TRUE(launch.household.active);
            EXPECT_EQ(launch.household.active->id, saved.household.active->id);
            EXPECT_EQ(launch.household.active->name, "Biscuit");
            EXPECT_EQ(launch.notice,
                      row.loads == Loads::recovered ? PetStore::recoveredNotice : "");
            EXPECT_NE(launch.saveMessage, PetStore::saveFailedMessage);
            break;
        case Loads::newHousehold:
            EXPECT_FALSE(launch.household.active);
            EXPECT_EQ(launch.notice, "");
            break;
        case Loads::paused:
            EXPECT_FALSE(launch.household.active);
            EXPECT_EQ(launch.notice, PetStore::unreadableNotice);
            EXPECT_TRUE(launch.paused);
            break;
        }
        if (row.loads == Loads::paused) {
            // Nothing was written to the damaged file, by the store or by the
            // updater's store of its own: the next start finds the pet's data
            // where it was, and waits again rather than beginning anew.
            EXPECT_EQ(readFile(saved.path), damaged);
            const SavedSettings::Launch next = saved.launch();
            EXPECT_TRUE(next.paused);
            EXPECT_EQ(readFile(saved.path), damaged);
        }
        if (row.loads == Loads::asSaved || row.loads == Loads::recovered) {
            // The household is back in the file and in its copy of its own:
            // the next start reads it as saved.
            EXPECT_EQ(readFile(saved.sideCopy), *HouseholdCodec::encode(launch.household));
            const SavedSettings::Launch next = saved.launch();
            ASSERT_TRUE(next.household.active);
            EXPECT_EQ(next.household.active->id, saved.household.active->id);
            EXPECT_EQ(next.notice, "");
            EXPECT_EQ(saved.copies().size(), kept ? 1 : 0);
        }
    }
}

// Without read access nothing is written at all, neither the file nor beside
// it, by a save or by QSettings on its own; storage waits and the household
// in the file is untouched.
TEST(DamagedSettings, AFileThatCannotBeReadPausesStorageAndIsLeftAlone) {
    const struct {
        const char* what;
        bool folder; // a folder where the file should be; else a file of mode 000
    } cases[] = {{"a folder in its place", true}, {"mode 000", false}};
    for (const auto& c : cases) {
        if (!c.folder && ::geteuid() == 0) {
            continue; // root reads every file; the folder stands in for it
        }
        SCOPED_TRACE(c.what);
        SavedSettings saved;
        const QByteArray text = readFile(saved.path);
        const QByteArray sideCopy = readFile(saved.sideCopy);
        if (c.folder) {
            ASSERT_TRUE(QFile::remove(saved.path));
            ASSERT_TRUE(QDir(saved.dir.path()).mkdir("Fennow.conf"));
        } else {
            ASSERT_TRUE(QFile::setPermissions(saved.path, QFileDevice::Permissions()));
        }
        const QStringList before = QDir(saved.dir.path()).entryList(QDir::AllEntries);

        const SavedSettings::Launch launch = saved.launch();
        EXPECT_TRUE(launch.paused);
        EXPECT_EQ(launch.notice, PetStore::unreadableNotice);
        EXPECT_FALSE(launch.household.active);
        {
            QSettingsStore store(saved.path);
            EXPECT_EQ(store.condition(), SettingsStore::Condition::unreadable);
            store.setData(PetStore::householdKey, "new");
            EXPECT_EQ(store.data(PetStore::householdKey), QByteArray("new")) << "for this run";
            EXPECT_FALSE(store.sync());
            EXPECT_FALSE(store.setSideCopy(PetStore::householdKey, "new"));
            QCoreApplication::processEvents(); // where QSettings would write by itself
        }

        EXPECT_EQ(QDir(saved.dir.path()).entryList(QDir::AllEntries), before);
        EXPECT_EQ(readFile(saved.sideCopy), sideCopy);
        if (!c.folder) {
            QFile::setPermissions(saved.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(readFile(saved.path), text);
        }
    }
}

// A file whose first line is junk reads and saves well; the save must not say
// that it failed.
TEST(DamagedSettings, JunkOnTheFirstLineIsNoFailedSave) {
    SavedSettings saved;
    writeFile(saved.path, "junk\n" + readFile(saved.path));
    auto settings = std::make_shared<QSettingsStore>(saved.path);
    PetStore store(environmentOn(settings), std::nullopt, start + 60);
    ASSERT_TRUE(store.companion());
    EXPECT_EQ(store.storageNotice(), "");
    EXPECT_EQ(store.message(), "") << "the start's save went well";
    EXPECT_EQ(saved.copies().size(), 1) << "QSettings reports the junk";
    EXPECT_TRUE(store.rename(QStringLiteral("Pip")));
    EXPECT_EQ(store.message(), "Say hello to Pip.");
    EXPECT_EQ(HouseholdCodec::decode(*QSettingsStore(saved.path).data(PetStore::householdKey))
                  ->active->name,
              "Pip");
}
