/*
 * Turns the process's arguments into one switch-table result and, for a command, runs it headless
 * with no desktop window. runCommandLine decodes argv as local 8-bit text, hands it to
 * SwitchTable::dispatch, and prints a usage error with exit status 2. It returns nothing when the
 * result is neither an error nor a command. For a command it checks the raw argv bytes of the
 * output path, and only after that sets the offscreen platform and builds the QGuiApplication.
 * runSwitchCommand then maps each action to a check, whose outcome becomes 0 or 1 through status,
 * or to an exporter.
 */
#include "app/CommandLine.h"

#include "tools/CareDemoExporter.h"
#include "tools/ClipExporter.h"
#include "tools/GoldenReferenceRigChecks.h"
#include "tools/LivingPetSceneChecks.h"
#include "tools/PrototypeExporter.h"
#include "tools/SelfTest.h"
#include "tools/WalkFlowBaker.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// A check's outcome as an exit status: 0 when it held, 1 when it failed.
int status(bool held) {
    return held ? 0 : 1;
}

// The bytes as text for a message: printable ASCII as it is, every other byte
// as \xNN, so the message shows exactly what was given.
QString shownBytes(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up would be negative chars and would fail the lower
        // bound in another way; as unsigned they read 128 to 255 and all take the escaped branch.
        const auto byte = static_cast<unsigned char>(c);
        // Space (0x20) through tilde (0x7e) stay as they are; control bytes, DEL (0x7f) and every
        // byte of 0x80 and above are escaped.
        if (byte >= 0x20 && byte < 0x7f) {
            shown += QLatin1Char(c);
        } else {
            // Two upper-case hex digits, zero-padded: 0xe9 gives "\xE9", and 0x07 gives "7",
            // padded to "\x07".
            shown += QStringLiteral("\\x") +
                     QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
    }
    return shown;
}

// Why the command's output path cannot be used, as a usage error, or nothing.
// `raw` is the path's bytes as the process received them.
std::optional<QString> outputPathError(const SwitchTable::Command& command, const QByteArray& raw) {
    // Command orders count from 1, so row order - 1 of the table is this command's row; its name
    // and usage line go into the message.
    const SwitchTable::Row& row = SwitchTable::rows().at(std::size_t(command.order - 1));
    // The message is "fennow: <switch> <reason>" on one line, with the switch's usage line on the
    // next.
    const auto usage = [&](const QString& why) {
        return QStringLiteral("fennow: %1 %2\n%3").arg(row.name, why, SwitchTable::usageLine(row));
    };
    // File names are handed on as text: bytes that do not come back the same
    // from it would name another file.
    if (QFile::encodeName(QFile::decodeName(raw)) != raw) {
        return usage(QStringLiteral("needs a path in UTF-8, and \"%1\" is not valid UTF-8: "
                                    "the file would be written under another name")
                         .arg(shownBytes(raw)));
    }
    // The flow baker writes into a folder it is given; every other exporter
    // writes a file there and beside it.
    if (command.action == SwitchTable::Action::bakeWalkFlow) {
        // For the baker a trailing "/" or an existing folder is what is wanted, so only the
        // encoding test above applies.
        return std::nullopt;
    }
    const QString& path = command.path;
    // This is tested before QFileInfo, because the file name of "out/" is empty and would pass the
    // next test.
    if (path.endsWith(QLatin1Char('/'))) {
        return usage(QStringLiteral("needs a file path, and \"%1\" ends in \"/\"").arg(path));
    }
    const QString name = QFileInfo(path).fileName();
    // "." and ".." are matched by form, because a path such as "nowhere/.." names a folder even
    // when "nowhere" does not exist, and isDir() would then be false.
    if (name == QLatin1String(".") || name == QLatin1String("..") || QFileInfo(path).isDir()) {
        return usage(QStringLiteral("needs a file path, and \"%1\" is a folder").arg(path));
    }
    return std::nullopt;
}

} // namespace

// The checks report through status; the review and every exporter return 0 here, because they give
// nothing back to this switch.
int runSwitchCommand(const SwitchTable::Command& command) {
    using Action = SwitchTable::Action;
    // There is no default case, so an action value that no case names falls through to the 1 after
    // the switch.
    switch (command.action) {
    case Action::pettingCheck:
        return status(GoldenReferenceRigChecks::runPettingCheck());
    case Action::ballWaterCheck:
        return status(GoldenReferenceRigChecks::runBallWaterCheck());
    case Action::transitionsReview:
        GoldenReferenceRigChecks::exportTransitionReview(command.path);
        return 0;
    case Action::transitionsCheck:
        return status(GoldenReferenceRigChecks::runTransitionsCheck());
    case Action::companionSizeCheck:
        return status(LivingPetSceneChecks::runCompanionSizeCheck());
    case Action::kittenTailCheck:
        return status(LivingPetSceneChecks::runKittenTailChaseCheck());
    case Action::kittenSleepCheck:
        return status(LivingPetSceneChecks::runKittenNapCheck());
    case Action::kittenYawnCheck:
        return status(LivingPetSceneChecks::runKittenYawnCheck());
    case Action::kittenWaterCheck:
        return status(LivingPetSceneChecks::runKittenWaterCheck());
    case Action::kittenTreatCheck:
        return status(LivingPetSceneChecks::runKittenTreatCheck());
    case Action::kittenSelfPlayCheck:
        return status(LivingPetSceneChecks::runKittenSelfPlayCheck());
    case Action::kittenYarnCheck:
        return status(LivingPetSceneChecks::runKittenYarnCheck());
    case Action::kittenScratchCheck:
        return status(LivingPetSceneChecks::runKittenScratchCheck());
    case Action::kittenPositionCheck:
        return status(LivingPetSceneChecks::runKittenPositionCheck());
    case Action::sniffWalkCheck:
        return status(LivingPetSceneChecks::runSniffWalkCheck());
    case Action::selfTest:
        return status(SelfTest::run());
    case Action::exportFood:
        exportGoldenFood(command.path);
        return 0;
    case Action::exportExcited:
        // The two flags pick the variant: the second argument is true for petting, the third is
        // true for excited, and both are false for the plain reference.
        exportGoldenReference(command.path, false, true);
        return 0;
    case Action::exportPetting:
        exportGoldenReference(command.path, true, false);
        return 0;
    case Action::exportReference:
        exportGoldenReference(command.path, false, false);
        return 0;
    case Action::exportRest:
        exportRestLoop(command.path);
        return 0;
    case Action::exportScratch:
        exportScratchBehaviours(command.path);
        return 0;
    case Action::exportSeated:
        exportSeatedLoop(command.path);
        return 0;
    case Action::exportGreeting:
        exportGreeting(command.path);
        return 0;
    case Action::bakeWalkFlow:
        bakeWalkFlow(command.path);
        return 0;
    case Action::exportWalk:
        exportWalk(command.path);
        return 0;
    case Action::exportFullBody:
        exportFullBody(command.path);
        return 0;
    case Action::exportWake:
        // true selects the wake export and false the plain puppy export; the path is handled the
        // same in both.
        exportGoldenPuppy(command.path, true);
        return 0;
    case Action::exportPuppy:
        exportGoldenPuppy(command.path, false);
        return 0;
    case Action::exportCareDemo:
        // The switch's kind argument reaches the exporter only through
        // CareDemoExporter::kindFromArgument.
        exportCareDemo(CareDemoExporter::kindFromArgument(command.kind), command.path);
        return 0;
    }
    // Reached only for an action value that none of the cases above names.
    return 1;
}

std::optional<int> runCommandLine(int argc, char** argv) {
    QStringList arguments;
    // argv[0] is included, so the list dispatch receives starts with the program name.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const SwitchTable::Result result = SwitchTable::dispatch(arguments);
    if (const auto* error = std::get_if<SwitchTable::UsageError>(&result)) {
        std::fprintf(stderr, "%s\n", error->message.toLocal8Bit().constData());
        return 2;
    }
    // A result that is neither a usage error nor a command means no switch applies, and the caller
    // goes on to start the desktop application.
    const auto* command = std::get_if<SwitchTable::Command>(&result);
    if (!command) {
        return std::nullopt;
    }
    // A negative pathIndex means the command took no path; otherwise it is the argv index of the
    // path, and its bytes are read from argv as received.
    if (command->pathIndex >= 0) {
        if (const std::optional<QString> error =
                outputPathError(*command, QByteArray(argv[command->pathIndex]))) {
            std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
            return 2;
        }
    }
    // Switch runs draw off screen, beside any running Fennow: no display, no
    // settings, no single-instance lock.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is built only after the variable is set, because Qt picks its
    // platform plugin when the object is constructed; it lives on the stack until the command
    // returns.
    QGuiApplication application(argc, argv);
    return runSwitchCommand(*command);
}
