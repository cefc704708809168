// Kills a process that keeps saving the household, over and over, and checks
// after every kill that a new store reads the latest or the previous household
// whole, with its backup and its separate copy, and never pauses storage.
//
//   soak_household [KILLS]          (1000 by default)
//
// The child saves one renamed companion after another ("Pip 1", "Pip 2"...)
// into an INI file in a temporary folder, announcing each number on its
// standard output before it saves it; the parent kills it with SIGKILL at a
// random moment and reads the file back.
#include "model/Breed.h"
#include "model/HouseholdCodec.h"
#include "model/PetStore.h"
#include "model/QSettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const char* writerSwitch = "--writer";
const QString namePrefix = QStringLiteral("Pip ");

PetStoreEnvironment environmentFor(const QString& path) {
    const Instant now =
        Instant::fromDateTime(QDateTime(QDate(2027, 1, 5), QTime(15, 0), QTimeZone::utc()));
    return {std::make_shared<QSettingsStore>(path), [now] { return now; }, QTimeZone::utc(),
            QLocale::c()};
}

// The number in a companion's name, or nothing.
std::optional<qint64> generationOf(const std::optional<Household>& household) {
    if (!household || !household->active || !household->active->name.startsWith(namePrefix)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 generation = household->active->name.mid(namePrefix.size()).toLongLong(&ok);
    return ok ? std::optional<qint64>(generation) : std::nullopt;
}

[[noreturn]] void writeForever(const QString& path) {
    PetStore store(environmentFor(path));
    if (!store.companion()) {
        store.adopt(Breed::golden(), namePrefix + QLatin1Char('0'), store.now());
    }
    qint64 generation = generationOf(store.household()).value_or(-1);
    if (generation < 0 || !store.storageNotice().isEmpty()) {
        std::fprintf(stderr, "the writer found no household of its own\n");
        std::exit(2);
    }
    for (;;) {
        ++generation;
        std::printf("%lld\n", static_cast<long long>(generation));
        std::fflush(stdout);
        store.rename(namePrefix + QString::number(generation));
    }
}

struct Tally {
    int latest = 0;   // the household the writer was saving when killed
    int previous = 0; // the one before it: the new file never took the old one's place
    int failures = 0;
};

// Files of unfinished saves beside the settings file. The new file is written
// unnamed and only named just before it is renamed into place, so only a kill
// between the two leaves one.
QStringList leftovers(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("settings.ini"));
    files.removeAll(QStringLiteral("settings.ini.lock"));
    files.removeAll(QStringLiteral("settings.household.v1"));
    return files;
}

// Starts a writer, kills it at a random moment and returns the last
// generation it announced, or nothing when it never got that far.
std::optional<qint64> killWriterMidSave(const QString& path) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(writerSwitch), path});
    if (!child.waitForStarted() || !child.waitForReadyRead(30000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    QThread::usleep(QRandomGenerator::global()->bounded(20000));
    child.kill(); // SIGKILL
    child.waitForFinished();
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    bool ok = false;
    const qint64 last = lines.last().toLongLong(&ok);
    return ok ? std::optional<qint64>(last) : std::nullopt;
}

// What a new store finds after the kill; an empty text when all is well.
QString checkAfterKill(const QString& path, qint64 announced, Tally& tally) {
    const auto settings = std::make_shared<QSettingsStore>(path);
    if (settings->condition() != SettingsStore::Condition::sound) {
        return QStringLiteral("the settings file does not read whole");
    }
    const std::optional<QByteArray> savedBytes = settings->data(PetStore::householdKey);
    const std::optional<QByteArray> backupBytes = settings->data(PetStore::householdBackupKey);
    const std::optional<Household> saved =
        savedBytes ? HouseholdCodec::decode(*savedBytes) : std::nullopt;
    const std::optional<Household> backup =
        backupBytes ? HouseholdCodec::decode(*backupBytes) : std::nullopt;
    const std::optional<qint64> savedGeneration = generationOf(saved);
    const std::optional<qint64> backupGeneration = generationOf(backup);
    if (!savedGeneration) {
        return QStringLiteral("the household does not read");
    }
    // Only the very first household has no copy before it.
    if (!backupGeneration && !(*savedGeneration == 0 && !backupBytes)) {
        return QStringLiteral("the backup does not read");
    }
    if (*savedGeneration == announced) {
        ++tally.latest;
    } else if (*savedGeneration == announced - 1) {
        ++tally.previous;
    } else {
        return QStringLiteral("the household is generation %1 after announcing %2")
            .arg(*savedGeneration)
            .arg(announced);
    }
    if (backupGeneration && *backupGeneration != *savedGeneration &&
        *backupGeneration != *savedGeneration - 1) {
        return QStringLiteral("the backup is generation %1 beside %2")
            .arg(*backupGeneration)
            .arg(*savedGeneration);
    }
    // The separate copy follows each save of the file: the same household,
    // or the one before when the kill came between the two.
    const std::optional<QByteArray> copyBytes = settings->sideCopy(PetStore::householdKey);
    const std::optional<qint64> copyGeneration =
        generationOf(copyBytes ? HouseholdCodec::decode(*copyBytes) : std::nullopt);
    if (!copyGeneration && !(*savedGeneration == 0 && !copyBytes)) {
        return QStringLiteral("the separate copy does not read");
    }
    if (copyGeneration && *copyGeneration != *savedGeneration &&
        *copyGeneration != *savedGeneration - 1) {
        return QStringLiteral("the separate copy is generation %1 beside %2")
            .arg(*copyGeneration)
            .arg(*savedGeneration);
    }
    // The store the app would start with: it reads the file on its own.
    PetStore store(environmentFor(path));
    if (!store.storageNotice().isEmpty()) {
        return QStringLiteral("a new store says: ") + store.storageNotice();
    }
    if (generationOf(store.household()) != savedGeneration) {
        return QStringLiteral("a new store reads another household");
    }
    return {};
}

int soak(int kills) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    Tally tally;
    for (int round = 1; round <= kills; ++round) {
        const std::optional<qint64> announced = killWriterMidSave(path);
        if (!announced) {
            std::fprintf(stderr, "kill %d: the writer did not start saving\n", round);
            return 1;
        }
        const QString failure = checkAfterKill(path, *announced, tally);
        if (!failure.isEmpty()) {
            ++tally.failures;
            std::printf("kill %d: %s\n", round, qPrintable(failure));
        }
        if (round % 100 == 0) {
            std::printf("%d kills...\n", round);
            std::fflush(stdout);
        }
    }
    std::printf("Kills: %d. A new store read whole: the household being saved %d times, the "
                "one before it %d times. Failures: %d. Unfinished files left behind: %lld.\n",
                kills, tally.latest, tally.previous, tally.failures,
                static_cast<long long>(leftovers(dir.path()).size()));
    return tally.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String(writerSwitch)) {
        writeForever(arguments.at(2));
    }
    bool ok = true;
    const int kills = arguments.size() > 1 ? arguments.at(1).toInt(&ok) : 1000;
    if (!ok || kills < 1) {
        std::fprintf(stderr, "usage: soak_household [KILLS]\n");
        return 2;
    }
    return soak(kills);
}
