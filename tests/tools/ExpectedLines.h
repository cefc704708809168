/*
 * Builds, for each check switch, the exact lines it prints when all its groups hold, taking every
 * line from the checks' own line constants and functions so the expectations follow any change to
 * them. Most switches print one line. transitions() prints one line per clip in the transition
 * table, sorted by name, then the sleep line. selfTest() gives a fixed sequence with recovery
 * lines computed from the stretch art's offsets, and the joined lines are compared with the output
 * as a whole.
 */
#pragma once

// The exact lines each check switch prints when every group holds, from the
// checks' own sentences; the scratch check's recovery lines come from the
// stretch sheet's offsets, so a change of the art does not stale them.
#include "scene/ClipTransitionTable.h"
#include "studio/GoldenStretchArt.h"
#include "tools/GoldenReferenceRigChecks.h"
#include "tools/LivingPetSceneChecks.h"
#include "tools/ModelChecks.h"
#include "tools/PuppyClipChecks.h"
#include "tools/SceneSuiteChecks.h"
#include "tools/SelfTest.h"
#include "tools/StudioChecks.h"

#include <QStringList>

#include <algorithm>

namespace ExpectedLines {

inline QStringList petting() {
    return {GoldenReferenceRigChecks::pettingLine};
}
inline QStringList ballWater() {
    return {GoldenReferenceRigChecks::ballWaterLine};
}
inline QStringList transitions() {
    // The keys are sorted, so the lines follow clip names in sorted order. Each line pairs the
    // name with its transition wrapped in a ClipExpectation.
    QStringList names = clipTransitionTable().keys();
    std::sort(names.begin(), names.end());
    QStringList lines;
    for (const QString& name : names) {
        lines << PuppyClipChecks::suiteLine(name, ClipExpectation{clipTransition(name)});
    }
    // The sleep line always comes after every clip line.
    return lines << PuppyClipChecks::sleepLine;
}
inline QStringList companionSize() {
    return {LivingPetSceneChecks::companionSizeLine};
}
inline QStringList kittenTail() {
    return {LivingPetSceneChecks::tailChaseLine};
}
inline QStringList kittenSleep() {
    return {LivingPetSceneChecks::napLine};
}
inline QStringList kittenYawn() {
    return {LivingPetSceneChecks::yawnLine};
}
inline QStringList kittenWater() {
    return {LivingPetSceneChecks::waterLine};
}
inline QStringList kittenTreat() {
    return {LivingPetSceneChecks::treatLine};
}
inline QStringList kittenSelfPlay() {
    return {LivingPetSceneChecks::selfPlayLine};
}
inline QStringList kittenYarn() {
    return {LivingPetSceneChecks::yarnLine};
}
inline QStringList kittenScratch() {
    return {LivingPetSceneChecks::scratchLine};
}
inline QStringList kittenPosition() {
    return {LivingPetSceneChecks::positionLine};
}
inline QStringList sniffWalk() {
    return {LivingPetSceneChecks::sniffWalkLine};
}
inline QStringList selfTest() {
    QStringList lines{PuppyClipChecks::alphaLoopLine};
    // Adds one line per entry that StudioChecks::recoveryLines makes from the stretch offsets, in
    // the order it returns them.
    for (const QString& line : StudioChecks::recoveryLines(GoldenStretchArt::offsets())) {
        lines << line;
    }
    // Order matters here: the switch test compares the joined lines with the whole output, so
    // moving any line breaks the match.
    lines << StudioChecks::silhouettesLine << StudioChecks::scheduleLine << StudioChecks::seatedLine
          << StudioChecks::greetingLine << StudioChecks::gaitLine << StudioChecks::walkLine
          << ModelChecks::hungerLine << ModelChecks::lifeLine << SceneSuiteChecks::pettingLine
          << SceneSuiteChecks::bubblesLine << SceneSuiteChecks::repeatedPettingLine
          << SceneSuiteChecks::treatsLine << SceneSuiteChecks::bedAndToysLine
          << SceneSuiteChecks::breedsLine << SceneSuiteChecks::ballLine
          << SceneSuiteChecks::desktopPlayLine << ModelChecks::servedBowlsLine
          << ModelChecks::careVisitsLine << PuppyClipChecks::feedingLine << ModelChecks::shopLine
          << ModelChecks::developmentLine << SelfTest::positioningLine;
    return lines;
}

} // namespace ExpectedLines
