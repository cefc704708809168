/*
 * Tests a class that keeps a desktop-entry autostart file under a config folder it is given. The
 * checks cover how a program path is quoted into the Exec value, writing and removing the entry,
 * and how status() reads an existing file. They also cover the failure messages when a file or
 * folder sits where the entry or its folders must go, the tilde form of shown paths, and where the
 * user's config home comes from. Each test builds its own item over a QTemporaryDir, so the only
 * state the tests share is the environment variable the last one changes and then restores.
 */
#include "platform/desktop/AutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using desktop::AutostartLoginItem;
using Status = desktop::LoginItemService::Status;

namespace {

// A file that cannot be opened reads as an empty string, so a missing entry compares equal to an
// empty one.
QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void write(const QString& path, const QString& text) {
    // The parent folders are made first; this lets the failure test place a blocking file several
    // levels down, and lets the folder test create a folder at the entry's own path.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed assertion here returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

TEST(AutostartLoginItem, ExecQuotesThePathByTheDesktopEntryRules) {
    struct Case {
        QString path;
        QString exec;
    };
    const Case cases[] = {
        {"/usr/bin/fennow", R"("/usr/bin/fennow")"},
        {"/opt/Fennow App/bin/fennow", R"("/opt/Fennow App/bin/fennow")"},
        // Inside the quotes ", `, $ and \ take a backslash; the value's own
        // escaping then doubles every backslash.
        {R"(/tmp/a"b)", R"("/tmp/a\\"b")"},
        {"/tmp/$HOME`id`", R"("/tmp/\\$HOME\\`id\\`")"},
        {R"(/tmp/back\slash)", R"("/tmp/back\\\\slash")"},
        // A field code would be expanded: % is doubled.
        {"/tmp/100%u", R"("/tmp/100%%u")"},
        // Line breaks and tabs would end or bend the line.
        {"/tmp/two\nlines\tand tab", R"("/tmp/two\nlines\tand tab")"},
        {"/tmp/it's (here) & <there>; ~|*?#", R"("/tmp/it's (here) & <there>; ~|*?#")"},
        {QString::fromUtf8("/home/zoë/Fennow"), QString::fromUtf8(R"("/home/zoë/Fennow")")},
    };
    // The path is streamed with each failure so the case that broke can be told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartLoginItem::execValue(c.path), c.exec) << c.path.toStdString();
    }
}

TEST(AutostartLoginItem, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    QTemporaryDir config;
    // The second argument is the config home; the entry is expected in its autostart subfolder,
    // which does not exist yet, so status starts as notRegistered.
    AutostartLoginItem item(QStringLiteral("/opt/Fennow App/fennow"), config.path());
    EXPECT_EQ(item.entryPath(), config.filePath(QStringLiteral("autostart/fennow.desktop")));
    EXPECT_EQ(item.status(), Status::notRegistered);

    // registerItem returns std::nullopt on success and a message on failure.
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(item.status(), Status::enabled);
    const QString text = read(item.entryPath());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // The program path contains a space, so the Exec value must be quoted for the path to stay one
    // argument.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/Fennow App/fennow\"\n")));
    // Nothing but the entry is left behind.
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{QStringLiteral("fennow.desktop")});

    // Registering an entry that already exists succeeds and still leaves one file.
    EXPECT_EQ(item.registerItem(), std::nullopt); // again: the same file
    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_EQ(item.unregisterItem(), std::nullopt); // nothing to remove is fine
}

// status() counts as enabled only an entry in the [Desktop Entry] group whose Exec is this
// program's quoted path, and which is neither hidden nor switched off; an empty file counts as not
// registered.
TEST(AutostartLoginItem, OnlyAnEntryThatStartsThisProgramAndIsOnCountsAsEnabled) {
    const QString exec = QStringLiteral("Exec=\"/usr/bin/fennow\"\n");
    struct Case {
        const char* what;
        QString text;
        Status status;
    };
    const Case cases[] = {
        {"ours", "[Desktop Entry]\nType=Application\n" + exec, Status::enabled},
        {"another program", "[Desktop Entry]\nExec=\"/usr/local/bin/fennow\"\n",
         Status::notRegistered},
        {"switched off in GNOME", "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n",
         Status::notRegistered},
        {"hidden", "[Desktop Entry]\n" + exec + "Hidden=true\n", Status::notRegistered},
        {"in another group", "[Desktop Action x]\n" + exec, Status::notRegistered},
        {"empty", "", Status::notRegistered},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so no entry from an earlier case is seen.
        QTemporaryDir config;
        AutostartLoginItem item(QStringLiteral("/usr/bin/fennow"), config.path());
        write(item.entryPath(), c.text);
        EXPECT_EQ(item.status(), c.status) << c.what;
    }
}

// Each case puts a regular file at a path that registerItem needs as a folder. registerItem must
// then fail with "Could not write <entry>: <reason>", status must stay notRegistered, and the
// blocking file must keep its text. For example, when the config home itself is a file, creating
// its autostart subfolder fails with the system's "Not a directory". When autostart is a file, the
// class gives its own message naming that path.
TEST(AutostartLoginItem, AFileInTheWayFailsWithAReasonAndChangesNothing) {
    // CI runs as root, so permissions cannot make the folder unwritable: a
    // regular file where a folder must be can.
    struct Case {
        const char* what;
        QString blocked; // relative to the temporary folder
        QString configHome;
        QString why; // after "Could not write <entry>: "; %1 is the temporary folder
    };
    const Case cases[] = {
        {"autostart is a file", "config/autostart", "config",
         "%1/config/autostart is not a folder."},
        {"the config folder is a file", "config", "config", "Not a directory"},
        {"a parent is a file", "home", "home/.config", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        write(root.filePath(c.blocked), QStringLiteral("not a folder"));
        AutostartLoginItem item(QStringLiteral("/usr/bin/fennow"), root.filePath(c.configHome));
        const auto failure = item.registerItem();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(
            *failure,
            QStringLiteral("Could not write %1: %2").arg(item.entryPath(), c.why.arg(root.path())));
        EXPECT_EQ(item.status(), Status::notRegistered);
        EXPECT_EQ(read(root.filePath(c.blocked)), QStringLiteral("not a folder"));
    }
}

// When a folder sits where the entry file goes, both registering and unregistering must fail with
// messages that name the entry, and unregistering must not delete the folder or anything in it.
TEST(AutostartLoginItem, AFolderInTheEntrysPlaceIsNeitherWrittenNorRemoved) {
    QTemporaryDir config;
    AutostartLoginItem item(QStringLiteral("/usr/bin/fennow"), config.path());
    // Writing a file inside the entry's path makes that path a non-empty folder.
    write(item.entryPath() + QStringLiteral("/kept"), QStringLiteral("kept"));
    const auto written = item.registerItem();
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->startsWith(QStringLiteral("Could not write ") + item.entryPath() + ": "))
        << written->toStdString();
    const auto removed = item.unregisterItem();
    ASSERT_TRUE(removed.has_value());
    EXPECT_TRUE(removed->startsWith(QStringLiteral("Could not remove ") + item.entryPath() + ": "))
        << removed->toStdString();
    EXPECT_EQ(read(item.entryPath() + QStringLiteral("/kept")), QStringLiteral("kept"));
}

// Only a path inside the home folder itself gets the tilde: home + "2/x" begins with the same text
// but names a different folder, so it is shown unchanged.
TEST(AutostartLoginItem, PathsInTheHomeFolderAreShownFromTilde) {
    const QString home = QDir::homePath();
    EXPECT_EQ(AutostartLoginItem::shownPath(home + "/.config/autostart/fennow.desktop"),
              QStringLiteral("~/.config/autostart/fennow.desktop"));
    EXPECT_EQ(AutostartLoginItem::shownPath(home + "2/x"), home + "2/x") << "a neighbour";
    EXPECT_EQ(AutostartLoginItem::shownPath(QStringLiteral("/etc/xdg/autostart")),
              QStringLiteral("/etc/xdg/autostart"));
}

// XDG_CONFIG_HOME is used only when it is absolute; a relative value, or no value at all, falls
// back to the home folder's .config.
TEST(AutostartLoginItem, ConfigHomeIsAnAbsoluteXdgConfigHomeElseDotConfig) {
    // qgetenv returns a null array when the variable is unset, so the original value is put back
    // only if there was one; otherwise it is already unset after the last check.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(AutostartLoginItem::userConfigHome(), QStringLiteral("/somewhere/config"));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(AutostartLoginItem::userConfigHome(), QDir::homePath() + QStringLiteral("/.config"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartLoginItem::userConfigHome(), QDir::homePath() + QStringLiteral("/.config"));
    if (!saved.isNull()) {
        qputenv("XDG_CONFIG_HOME", saved);
    }
}
