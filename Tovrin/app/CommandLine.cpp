#include "app/CommandLine.h"

#include "tools/CareDemoExporter.h"
#include "tools/ClipExporter.h"
#include "tools/GoldenReferenceRigChecks.h"
#include "tools/LivingPetSceneChecks.h"
#include "tools/SelfTest.h"
#include "tools/WalkFlowBaker.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

int status(bool held) {
    return held ? 0 : 1;
}

} // namespace

int runSwitchCommand(const SwitchTable::Command& command) {
    using Action = SwitchTable::Action;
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
    case Action::exportWake:
    case Action::exportPuppy:
        std::fprintf(stderr, "fennow: %s is not available in this build\n",
                     command.name.toUtf8().constData());
        return 1;
    case Action::exportCareDemo:
        exportCareDemo(CareDemoExporter::kindFromArgument(command.kind), command.path);
        return 0;
    }
    return 1;
}

std::optional<int> runCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const SwitchTable::Result result = SwitchTable::dispatch(arguments);
    if (const auto* error = std::get_if<SwitchTable::UsageError>(&result)) {
        std::fprintf(stderr, "%s\n", error->message.toLocal8Bit().constData());
        return 2;
    }
    const auto* command = std::get_if<SwitchTable::Command>(&result);
    if (!command) {
        return std::nullopt;
    }
    // Switch runs draw off screen, beside any running Fennow: no display, no
    // settings, no single-instance lock.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return runSwitchCommand(*command);
}
