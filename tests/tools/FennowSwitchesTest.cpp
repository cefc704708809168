// Runs the real `fennow` executable with each check switch, headless, and
// compares what it prints with the checks' exact lines.
#include "ExpectedLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// How a run departs from the plain headless one.
struct Setting {
    // Changes to the environment (which starts as the test's, off screen).
    std::function<void(QProcessEnvironment&)> environment;
    // When above 0, how large any file of the run may grow, in bytes: writes
    // beyond it fail with the system's reason, as on a full disk.
    rlim_t fileSizeLimit = 0;
    // Runs `arguments` as a shell command line, `fennow` standing as $0, so
    // that arguments can hold any bytes.
    bool throughShell = false;
};

Outcome fennow(const QStringList& arguments, const QString& folder = QString(),
               const Setting& setting = {}) {
    QProcess process;
    if (setting.throughShell) {
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments(
            {QStringLiteral("-c"), arguments.join(' '), QStringLiteral(TOVRIN_FENNOW_BINARY)});
    } else {
        process.setProgram(QStringLiteral(TOVRIN_FENNOW_BINARY));
        process.setArguments(arguments);
    }
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A home and runtime folder of its own: nothing of the user's is touched,
    // and Qt has nothing to warn about on standard error.
    QTemporaryDir home;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (setting.environment) {
        setting.environment(environment);
    }
    process.setProcessEnvironment(environment);
    if (const rlim_t limit = setting.fileSizeLimit) {
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit size{};
            getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &size);
        });
    }
    process.start();
    Outcome run;
    // A run that does not end (a desktop app that did start) is ended.
    if (!process.waitForStarted() || !process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Everything in `folder`, with what each file holds ("/" after a folder).
QStringList contents(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        QFile file(path);
        found << (it.fileInfo().isDir()            ? name + '/'
                  : file.open(QIODevice::ReadOnly) ? name + '=' + QString::fromUtf8(file.readAll())
                                                   : name);
    }
    found.sort();
    return found;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

struct SwitchCase {
    const char* name;
    QStringList (*lines)();
};

class FennowSwitches : public testing::TestWithParam<SwitchCase> {};

} // namespace

TEST_P(FennowSwitches, PrintsItsExactLinesAndSucceeds) {
    const SwitchCase& c = GetParam();
    const Outcome run = fennow({QString::fromLatin1(c.name)});
    EXPECT_EQ(run.err.toStdString(), "");
    EXPECT_EQ(run.out.toStdString(), (c.lines().join('\n') + '\n').toStdString());
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FennowSwitches,
    testing::Values(SwitchCase{"--cookie-petting-test", ExpectedLines::petting},
                    SwitchCase{"--cookie-ball-water-test", ExpectedLines::ballWater},
                    SwitchCase{"--cookie-transitions-test", ExpectedLines::transitions},
                    SwitchCase{"--cookie-scratch-test", ExpectedLines::transitions},
                    SwitchCase{"--companion-size-test", ExpectedLines::companionSize},
                    SwitchCase{"--kitten-tail-test", ExpectedLines::kittenTail},
                    SwitchCase{"--kitten-sleep-test", ExpectedLines::kittenSleep},
                    SwitchCase{"--kitten-yawn-test", ExpectedLines::kittenYawn},
                    SwitchCase{"--kitten-water-test", ExpectedLines::kittenWater},
                    SwitchCase{"--kitten-treat-test", ExpectedLines::kittenTreat},
                    SwitchCase{"--kitten-self-play-test", ExpectedLines::kittenSelfPlay},
                    SwitchCase{"--kitten-yarn-test", ExpectedLines::kittenYarn},
                    SwitchCase{"--kitten-scratch-test", ExpectedLines::kittenScratch},
                    SwitchCase{"--kitten-position-test", ExpectedLines::kittenPosition},
                    SwitchCase{"--sniff-walk-test", ExpectedLines::sniffWalk},
                    SwitchCase{"--self-test", ExpectedLines::selfTest}),
    [](const testing::TestParamInfo<SwitchCase>& info) {
        QString name = QString::fromLatin1(info.param.name).mid(2);
        name.replace('-', '_');
        return name.toStdString();
    });

TEST(FennowSwitches, UsageErrorsWriteNothing) {
    // Each run starts in a folder that holds the empty folder "taken".
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"--export-golden-food"}, "needs more arguments"},
        {{"--export-golden-rest120"}, "needs more arguments"},
        {{"--cookie-transitions-review"}, "does not begin with \"-\""},
        {{"--export-care-demo", "water"}, "needs more arguments"},
        {{"out.gif", "--export-golden-walk"}, "does not begin with \"-\""},
        {{"--export-golden-walk", ""}, "empty path"},
        // A file path that names a folder, or ends as one does.
        {{"--export-golden-walk", "out/newdir/"}, "ends in \"/\""},
        {{"--export-golden-greeting", "taken"}, "is a folder"},
        {{"--export-care-demo", "water", "."}, "is a folder"},
        {{"--cookie-transitions-review", "taken/.."}, "is a folder"},
        {{"--export-full-body", "taken/"}, "ends in \"/\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));
        const Outcome run = fennow(c.arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: fennow ")) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(contents(folder.path()), QStringList{"taken/"});
    }
}

TEST(FennowSwitches, APathThatIsNotUtf8IsAUsageError) {
    // Its name would come back from text as another one (U+FFFD for the
    // byte E9): the run names the bytes and writes nothing.
    QTemporaryDir folder;
    const Outcome run =
        fennow({"exec \"$0\" --export-care-demo water \"$(printf 'caf\\351.gif')\""}, folder.path(),
               {{}, 0, true});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("\"caf\\xE9.gif\" is not valid UTF-8")) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << contents(folder.path()).join(' ').toStdString();
}

TEST(FennowSwitches, AFullDiskIsReportedOnceWithItsReason) {
    // Every file is limited to a few bytes, so the first write of each run
    // fails with the system's reason. Each run says so once, in its own
    // words, ends with status 1 and leaves the folder as it was: the older
    // files untouched, no frame folder, no temporary file.
    const struct {
        QStringList arguments;
        QStringList older; // files already there
    } cases[] = {
        {{"--export-golden-walk", "walk.gif"}, {"walk.gif", "walk.mp4"}},
        {{"--export-full-body", "made/on/the/way/full-body.gif"}, {}},
        {{"--export-golden-puppy", "puppy.gif"}, {"puppy.gif", "GoldenPuppy-open.png"}},
        {{"--export-care-demo", "water", "made/demo.gif"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        for (const QString& name : c.older) {
            writeFile(folder.filePath(name), "older " + name.toUtf8());
        }
        const QStringList before = contents(folder.path());
        const Outcome run = fennow(c.arguments, folder.path(), {{}, 512, false});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("(File too large)") || run.err.contains(": File too large"))
            << run.err.toStdString();
        EXPECT_EQ(contents(folder.path()), before);
    }
}

TEST(FennowSwitches, AMovieThatCannotBeOpenedLeavesNoFrameFolder) {
    // The movie's name is taken by a folder: the run stops before it makes
    // the frame folder.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("greeting.mp4"));
    const Outcome run = fennow({"--export-golden-greeting", "greeting.gif"}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("greeting.mp4")) << run.err.toStdString();
    EXPECT_EQ(contents(folder.path()), QStringList{"greeting.mp4/"});
}

TEST(FennowSwitches, WithoutADisplayTheAppSaysSoInOneLine) {
    const auto withoutDisplay = [](QProcessEnvironment& environment) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
    };
    const std::function<void(QProcessEnvironment&)> settings[] = {
        withoutDisplay,
        // A display no server answers.
        [&](QProcessEnvironment& environment) {
            withoutDisplay(environment);
            environment.insert("DISPLAY", ":4711");
        },
        [&](QProcessEnvironment& environment) {
            withoutDisplay(environment);
            environment.insert("QT_QPA_PLATFORM", "xcb");
        },
    };
    for (const auto& setting : settings) {
        const Outcome run = fennow({}, QString(), {setting, 0, false});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith("fennow: Fennow needs an X11 display (or XWayland)"))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    // The switches need no display.
    const Outcome check = fennow({"--sniff-walk-test"}, QString(), {withoutDisplay, 0, false});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
}

TEST(FennowSwitches, AFailedExportSaysWhyAndEndsWithStatusOne) {
    // A frame folder that cannot be made (a file holds its name): the run
    // says which and ends with status 1; the older GIF is kept.
    QTemporaryDir folder;
    QFile blocker(folder.filePath("GoldenPuppyGreeting24"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile older(folder.filePath("greeting.gif"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older GIF");
    older.close();
    const Outcome run = fennow({"--export-golden-greeting", folder.filePath("greeting.gif")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains("GoldenPuppyGreeting24")) << run.err.toStdString();
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older GIF");
}

TEST(FennowSwitches, APortraitThatCannotBeWrittenPrintsNoSuccess) {
    // A still that cannot be written (a folder holds its name): the reason,
    // status 1, no "Exported" line, the older GIF kept.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("GoldenPuppy-blink.png")));
    QFile older(folder.filePath("puppy.gif"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older GIF");
    older.close();
    const Outcome run = fennow({"--export-golden-puppy", folder.filePath("puppy.gif")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains("GoldenPuppy-blink.png")) << run.err.toStdString();
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older GIF");
}
