/*
 * Tests QSettingsStore, a typed store over an INI file, and MemorySettingsStore, an in-memory
 * store that follows the same read rules. A value read as a different kind than the one stored
 * counts as missing. Other tests check file handling. A failed sync keeps its changes for a later
 * one, and a save replaces the file rather than rewriting it. A file QSettings cannot read is
 * copied once beside itself, with its permissions. One test runs this same binary as a child
 * writer and kills it mid-save, then checks that both keys still hold whole documents.
 */
#include "model/MemorySettingsStore.h"
#include "model/QSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Returns empty bytes when the file cannot be opened, so a missing file compares equal to an empty
// one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fatal ASSERT in a helper returns only from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the inode number through stat, or 0 if stat fails. A changed inode shows the path now
// names a new file rather than the old one rewritten.
ino_t inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A large document whose every byte tells which write it belongs to, so a
// torn or mixed file is easy to spot.
QByteArray document(int generation) {
    // Example: generation 3 is 400000 'd' bytes followed by ":3". Generation 26 wraps back to 'a',
    // but the number after the colon still tells them apart.
    return QByteArray(400000, static_cast<char>('a' + generation % 26)) + ':' +
           QByteArray::number(generation);
}

// The filler letters never include ':', so the last colon is the separator. A truncated file puts
// it away from 400000. A mix of two writes has letters that do not match the number, so the
// comparison with a freshly built document fails.
bool isWholeDocument(const QByteArray& bytes) {
    const qsizetype colon = bytes.lastIndexOf(':');
    if (colon != 400000) {
        return false;
    }
    bool ok = false;
    const int generation = bytes.mid(colon + 1).toInt(&ok);
    return ok && bytes == document(generation);
}

// Environment variable holding the settings path for the child run; it is empty in a normal run.
const char* childVariable = "TOVRIN_SETTINGS_WRITER_FILE";
} // namespace

TEST(QSettingsStore, ValuesKeepTheirKindThroughTheIniFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // The explicit length 25 keeps the NUL and the 0x01 byte, which strlen would cut off.
    const QByteArray bytes("{\"memories\":[]}\n\0\x01 binary", 25);
    {
        QSettingsStore store(path);
        store.setData("household.v1", bytes);
        store.setInteger("puppy.sizeLevel", -7);
        store.setBoolean("fennow.menuBar", false);
        store.setNumber("anchorX", 120.5);
        ASSERT_TRUE(store.sync());
    }
    QSettingsStore store(path);
    EXPECT_EQ(store.data("household.v1"), bytes);
    EXPECT_EQ(store.integer("puppy.sizeLevel"), -7);
    EXPECT_EQ(store.boolean("fennow.menuBar"), false);
    EXPECT_EQ(store.number("anchorX"), 120.5);
    // A value read as another kind counts as missing.
    EXPECT_FALSE(store.data("puppy.sizeLevel"));
    EXPECT_FALSE(store.integer("household.v1"));
    EXPECT_FALSE(store.boolean("puppy.sizeLevel"));
    EXPECT_FALSE(store.data("absent"));
    EXPECT_TRUE(store.contains("anchorX"));
    store.remove("anchorX");
    EXPECT_FALSE(store.contains("anchorX"));
}

// Only the @ByteArray(...) form reads as data. Integers reject text, fractions and "1, 2", which
// QSettings reads as a list. Booleans accept only the texts true and false. "1.5" reads as a
// number but not as an integer.
TEST(QSettingsStore, TextWrittenByHandFollowsTheReadRules) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    writeFile(path, "[General]\n"
                    "household.v1=plain text\n"
                    "household.v1.backup=@ByteArray(abc)\n"
                    "puppy.sizeLevel=5\n"
                    "bad.level=abc\n"
                    "fraction.level=1.5\n"
                    "yes=true\n"
                    "no=false\n"
                    "maybe=yes\n"
                    "one=1\n"
                    "list=1, 2\n");
    QSettingsStore store(path);
    EXPECT_FALSE(store.data("household.v1"));
    EXPECT_EQ(store.data("household.v1.backup"), QByteArray("abc"));
    EXPECT_EQ(store.integer("puppy.sizeLevel"), 5);
    EXPECT_FALSE(store.integer("bad.level"));
    EXPECT_FALSE(store.integer("fraction.level"));
    EXPECT_FALSE(store.integer("list"));
    EXPECT_EQ(store.boolean("yes"), true);
    EXPECT_EQ(store.boolean("no"), false);
    EXPECT_FALSE(store.boolean("maybe"));
    EXPECT_FALSE(store.boolean("one"));
    EXPECT_EQ(store.number("fraction.level"), 1.5);
}

TEST(QSettingsStore, SyncReportsAFileThatCannotBeWritten) {
    QTemporaryDir dir;
    // The settings file's folder is taken by a plain file.
    writeFile(dir.filePath("blocked"), "x");
    const QString path = dir.filePath("blocked/settings.ini");
    QSettingsStore store(path);
    store.setInteger("puppy.sizeLevel", -1);
    store.setData("household.v1", "kept");
    // sync fails while a plain file takes the folder's name, yet the values stay readable from
    // memory.
    EXPECT_FALSE(store.sync());
    EXPECT_EQ(store.data("household.v1"), QByteArray("kept"));

    // Once the way is clear the kept changes are written and reported so.
    ASSERT_TRUE(QFile::remove(dir.filePath("blocked")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked"));
    // A change after the failure goes out in the same save as the earlier ones.
    store.setBoolean("fennow.menuBar", true);
    EXPECT_TRUE(store.sync());
    QSettingsStore reopened(path);
    EXPECT_EQ(reopened.integer("puppy.sizeLevel"), -1);
    EXPECT_EQ(reopened.data("household.v1"), QByteArray("kept"));
    EXPECT_EQ(reopened.boolean("fennow.menuBar"), true);
    // A sync with nothing new still reports success.
    EXPECT_TRUE(store.sync());
}

TEST(QSettingsStore, SavesReplaceTheFileInsteadOfRewritingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QSettingsStore store(path);
    store.setData("household.v1", "first");
    ASSERT_TRUE(store.sync());
    const QByteArray firstFile = readFile(path);
    // A second name for the same file: writing in place would change it too.
    const QString link = dir.filePath("old.ini");
    // A hard link gives the first file a second name that an in-place rewrite would also change.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    const ino_t before = inode(path);

    store.setData("household.v1", "second");
    ASSERT_TRUE(store.sync());
    EXPECT_NE(inode(path), before) << "the new file was renamed into place";
    EXPECT_EQ(readFile(link), firstFile) << "the old file was never touched";
    EXPECT_EQ(QSettingsStore(path).data("household.v1"), QByteArray("second"));
    // The two entries are settings.ini and the link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

// QSettings keeps the error it met reading a file for good, also after a
// write that put the file right: a save reports only how the save went.
TEST(QSettingsStore, AFileReadWithAnErrorSavesWithout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    writeFile(path, "this line is junk\n[General]\nanchorX=12\n");
    QSettingsStore store(path);
    // The junk line does not keep anchorX from being read.
    EXPECT_EQ(store.number("anchorX"), 12);
    store.setNumber("anchorY", 40.5);
    EXPECT_TRUE(store.sync());
    store.setBoolean("fennow.menuBar", false);
    EXPECT_TRUE(store.sync());

    QSettings reread(path, QSettings::IniFormat);
    // Plain QSettings reads the saved file without error, so the save wrote it clean.
    EXPECT_EQ(reread.status(), QSettings::NoError);
    QSettingsStore reopened(path);
    EXPECT_EQ(reopened.condition(), SettingsStore::Condition::sound);
    EXPECT_EQ(reopened.number("anchorX"), 12);
    EXPECT_EQ(reopened.number("anchorY"), 40.5);
    EXPECT_EQ(reopened.boolean("fennow.menuBar"), false);
}

// Every store on a damaged file, in this run or the next, finds the one copy
// of it, byte for byte and as private as the file.
TEST(QSettingsStore, ADamagedFileIsCopiedBesideItselfOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // The stray quote after 1 makes the file damaged, and QSettings then loses the later household
    // line that salvagedData still finds.
    const QByteArray damaged = "[General]\nanchorX=1\"\nhousehold.v1=@ByteArray(pet)\n";
    writeFile(path, damaged);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QSettingsStore first(path);
    // A second store on the same damaged file must reuse the first copy rather than make another.
    QSettingsStore second(path);
    ASSERT_EQ(first.condition(), SettingsStore::Condition::damaged);
    EXPECT_EQ(second.condition(), SettingsStore::Condition::damaged);
    EXPECT_FALSE(first.data("household.v1")) << "QSettings lost it";
    EXPECT_EQ(first.salvagedData("household.v1"), QByteArray("pet"));
    const QStringList copies = QDir(dir.path()).entryList({"settings.ini.unreadable-*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(first.keptCopy(), dir.filePath(copies.first()));
    EXPECT_EQ(second.keptCopy(), first.keptCopy());
    EXPECT_EQ(readFile(first.keptCopy()), damaged);
    EXPECT_EQ(QFileInfo(first.keptCopy()).permissions(), QFileInfo(path).permissions());

    // Writes go ahead once the copy is kept; the file reads whole again.
    first.setData("household.v1", "pet");
    ASSERT_TRUE(first.sync());
    QSettingsStore later(path);
    EXPECT_EQ(later.condition(), SettingsStore::Condition::sound);
    // A file saved clean has nothing left to salvage.
    EXPECT_FALSE(later.salvagedData("household.v1"));
    // The sound file makes no new copy, and the old copy stays.
    EXPECT_EQ(QDir(dir.path()).entryList({"settings.ini.unreadable-*"}), copies);
}

TEST(QSettingsStore, SideCopiesLiveInFilesOfTheirOwnBesideTheSettings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QSettingsStore store(path);
    EXPECT_FALSE(store.sideCopy("household.v1"));
    const QByteArray bytes("{\"memories\":[]}\0\n", 17);
    ASSERT_TRUE(store.setSideCopy("household.v1", bytes));
    // Example: settings.ini with key household.v1 gives settings.household.v1 in the same folder.
    EXPECT_EQ(store.sideCopyFileName("household.v1"), dir.filePath("settings.household.v1"));
    EXPECT_EQ(readFile(dir.filePath("settings.household.v1")), bytes);
    EXPECT_EQ(QSettingsStore(path).sideCopy("household.v1"), bytes);
    EXPECT_FALSE(QFileInfo::exists(path)) << "the settings file itself is not written";
}

// Runs only as the child of the next test: saves bigger and bigger
// generations until it is killed.
TEST(QSettingsStore, ChildWriter) {
    const QString path = qEnvironmentVariable(childVariable);
    // In a normal run the variable is empty and this helper skips itself.
    if (path.isEmpty()) {
        GTEST_SKIP() << "helper process of KilledMidSaveLeavesAWholeDocument";
    }
    QSettingsStore store(path);
    for (int generation = 1;; ++generation) {
        store.setData("household.v1", document(generation));
        // The backup holds the previous generation, so both keys change on every save; generation
        // 1 writes document(0) as its backup.
        store.setData("household.v1.backup", document(generation - 1));
        // The result is ignored; the loop runs until the parent kills the process.
        store.sync();
    }
}

TEST(QSettingsStore, KilledMidSaveLeavesAWholeDocument) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // Twelve rounds with random delays land the kill at different points of a save.
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(childVariable, path);
        // The offscreen platform lets the child run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // The child is this same binary, filtered to run only ChildWriter.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=QSettingsStore.ChildWriter"});
        ASSERT_TRUE(child.waitForStarted());
        // Waits up to 500 × 10 ms = 5 s until the file exists before timing the kill.
        for (int wait = 0; wait < 500 && !QFileInfo::exists(path); ++wait) {
            QThread::msleep(10);
        }
        // bounded excludes its upper limit, so the delay is 5 to 119 ms.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
        child.kill();
        child.waitForFinished();

        // A fresh store reads what the killed child left; both keys must hold a whole generation.
        QSettingsStore store(path);
        const std::optional<QByteArray> saved = store.data("household.v1");
        ASSERT_TRUE(saved) << "round " << round;
        EXPECT_TRUE(isWholeDocument(*saved)) << "round " << round;
        const std::optional<QByteArray> backup = store.data("household.v1.backup");
        ASSERT_TRUE(backup);
        EXPECT_TRUE(isWholeDocument(*backup)) << "round " << round;
    }
}

TEST(MemorySettingsStore, FollowsTheSameReadRules) {
    MemorySettingsStore store;
    // Raw text "plain" is not data; only a value stored through setData reads back as data.
    store.setRaw("text", QStringLiteral("plain"));
    store.setRaw("level", QStringLiteral("-3"));
    store.setRaw("flag", QStringLiteral("true"));
    store.setRaw("number", 2.5);
    store.setData("bytes", "abc");
    EXPECT_FALSE(store.data("text"));
    EXPECT_EQ(store.data("bytes"), QByteArray("abc"));
    EXPECT_EQ(store.integer("level"), -3);
    EXPECT_FALSE(store.integer("text"));
    // The raw double 2.5 is not an integer.
    EXPECT_FALSE(store.integer("number"));
    EXPECT_EQ(store.boolean("flag"), true);
    EXPECT_FALSE(store.boolean("text"));
    EXPECT_TRUE(store.sync());
    // failSync makes sync report failure, standing for an unwritable file.
    store.failSync = true;
    EXPECT_FALSE(store.sync());
}
