// Runs the real `fennow` executable with each check switch, headless, and
// compares what it prints with the checks' exact lines.
#include "ExpectedLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome fennow(const QStringList& arguments, const QString& folder = QString()) {
    QProcess process;
    process.setProgram(QStringLiteral(TOVRIN_FENNOW_BINARY));
    process.setArguments(arguments);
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
    process.setProcessEnvironment(environment);
    process.start();
    Outcome run;
    if (!process.waitForStarted() || !process.waitForFinished(-1)) {
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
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
    const QStringList cases[] = {
        {"--export-golden-food"},
        {"--export-golden-rest120"},
        {"--cookie-transitions-review"},
        {"--export-care-demo", "water"},
        {"out.gif", "--export-golden-walk"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QTemporaryDir folder;
        const Outcome run = fennow(arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains("usage: fennow ")) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(QDir(folder.path()).isEmpty())
            << QDir(folder.path()).entryList().join(' ').toStdString();
    }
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
