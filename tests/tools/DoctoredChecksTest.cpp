// Every check group fails, loudly, when what its drive observed is doctored
// to show one fault: no PASS line, "FAIL: " with its sentence on standard
// error, and a failed outcome (the switches then end with status 1).
#include "tools/CheckGroup.h"
#include "tools/CheckRandom.h"
#include "tools/GoldenReferenceRigChecks.h"
#include "tools/LivingPetSceneChecks.h"
#include "tools/ModelChecks.h"
#include "tools/PuppyClipChecks.h"
#include "tools/SceneSuiteChecks.h"
#include "tools/SelfTest.h"
#include "tools/StudioChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Trace = LivingPetSceneChecks::Trace;

// One named case for the parameterised test; its name becomes the gtest parameter name, so each
// name must be unique and use only letters, digits and underscores.
struct Doctored {
    const char* name;
    std::function<CheckGroup()> run; // observe, doctor, judge
};

// Observes, applies the fault, judges.
template <typename Seen, typename Judge, typename Fault>
CheckGroup judged(const QString& line, Seen seen, Judge judge, Fault fault) {
    // Seen is taken by value, so the fault changes this copy only. The fault runs before the group
    // exists, so the judge sees only the doctored values.
    fault(seen);
    CheckGroup group(line);
    // The judge records into group and nothing is reported here; the caller decides when to
    // report, which is why the group is returned.
    judge(seen, group);
    return group;
}

// Index into trace of the (skip+1)-th entry into motion, as listed by TraceReading::entries. With
// too few entries it returns 0, so a case whose motion never starts doctors shot 0 instead of
// stopping here.
std::size_t firstEntry(const Trace& trace, PetMotion motion, std::size_t skip = 0) {
    const auto entries = TraceReading::entries(trace, motion);
    return entries.size() > skip ? entries[skip] : 0;
}

// Finds the named event with TraceJudge::find, starting the search at index from; the C string is
// converted from UTF-8.
std::size_t event(const Trace& trace, const char* name, std::size_t from = 0) {
    return TraceJudge::find(trace, QString::fromUtf8(name), from);
}

// Each run observes afresh when it is called, so one case's doctoring never reaches another. Every
// index a fault uses must exist in what its drive observed.
const Doctored kCases[] = {
    {"PettingShowsASkippedFrame",
     [] {
         // Changes the first play of the second phase to action frame 3.
         return judged(GoldenReferenceRigChecks::pettingLine,
                       GoldenReferenceRigChecks::observePetting(),
                       GoldenReferenceRigChecks::judgePetting,
                       [](auto& s) { s.phases[1].plays[0].probe.actionFrame = 3; });
     }},
    {"WaterStallsInItsEntry",
     [] {
         return judged(GoldenReferenceRigChecks::ballWaterLine,
                       GoldenReferenceRigChecks::observeBallWater(),
                       GoldenReferenceRigChecks::judgeBallWater, [](auto& s) {
                           // The second clip's second play is set back to the first frame of that
                           // clip's row, as if the action had not moved past its entry.
                           s.clips[1].plays[1].probe.actionFrame = int(s.clips[1].clip.row.first);
                       });
     }},
    {"SuiteClipFades",
     [] {
         auto suite = PuppyClipChecks::observeSuite();
         // clip refers into suite, which lives until judged returns. Its name and clip build the
         // line before the call, and judged then takes a copy, so the fault touches only that
         // copy.
         auto& clip = suite.at(8);
         // Sets the alpha of play 100 to 0.5.
         return judged(PuppyClipChecks::suiteLine(clip.name, clip.clip), clip,
                       PuppyClipChecks::judgeSuiteClip,
                       [](auto& s) { s.plays[100].probe.alpha = 0.5; });
     }},
    {"SuiteClipLeavesItsBlend",
     [] {
         auto suite = PuppyClipChecks::observeSuite();
         auto& clip = suite.at(0);
         // This takes the suite's first clip this time; the fault marks the state after the clip
         // as still blended.
         return judged(PuppyClipChecks::suiteLine(clip.name, clip.clip), clip,
                       PuppyClipChecks::judgeSuiteClip, [](auto& s) { s.after.blended = true; });
     }},
    {"SleepLetsGoOfItsLastFrame",
     [] {
         // Sets the second update's action frame to 100.
         return judged(PuppyClipChecks::sleepLine, PuppyClipChecks::observeSleep(),
                       PuppyClipChecks::judgeSleep,
                       [](auto& s) { s.updates[1].probe.actionFrame = 100; });
     }},
    {"IdleLoopMissesItsEndpoint",
     [] {
         // Sets the idle frame of sample 120 to 119.
         return judged(PuppyClipChecks::alphaLoopLine, PuppyClipChecks::observeAlphaLoop(),
                       PuppyClipChecks::judgeAlphaLoop,
                       [](auto& s) { s.idle[120].probe.idleFrame = 119; });
     }},
    {"PausedSceneRunsOn",
     [] {
         // Adds 0.05 to the third scene-elapsed sample, so the scene clock moves at that sample.
         return judged(PuppyClipChecks::alphaLoopLine, PuppyClipChecks::observeAlphaLoop(),
                       PuppyClipChecks::judgeAlphaLoop, [](auto& s) { s.sceneElapsed[2] += 0.05; });
     }},
    {"MealFinishesTwice",
     [] {
         // Records the last update as finished twice.
         return judged(PuppyClipChecks::feedingLine, PuppyClipChecks::observeFeeding(),
                       PuppyClipChecks::judgeFeeding,
                       [](auto& s) { s.updates.back().finished = 2; });
     }},
    {"NappingKittenDrifts",
     [] {
         // Moves the kitten rig one unit along x at shot 600.
         return judged(LivingPetSceneChecks::napLine, LivingPetSceneChecks::observeNap(),
                       LivingPetSceneChecks::judgeNap, [](Trace& t) { t[600].rig.rx() += 1; });
     }},
    {"YawnLosesToPlay",
     [] {
         return judged(LivingPetSceneChecks::yawnLine, LivingPetSceneChecks::observeYawn(),
                       LivingPetSceneChecks::judgeYawn, [](Trace& t) {
                           // From the shot after the "yawn, play and scratch due" event to the end
                           // of the trace, each yawn is relabelled as self-play.
                           const std::size_t due = event(t, "yawn, play and scratch due");
                           for (std::size_t i = due + 1; i < t.size(); ++i) {
                               if (t[i].motion == PetMotion::kittenYawn) {
                                   t[i].motion = PetMotion::kittenSelfPlay;
                               }
                           }
                       });
     }},
    {"RepeatedWaterRestarts",
     [] {
         // judgeAction takes the motion first, so a lambda fixes kittenWater and keeps the (seen,
         // group) call shape that judged uses.
         return judged(
             LivingPetSceneChecks::waterLine,
             LivingPetSceneChecks::observeAction(PetMotion::kittenWater),
             [](const Trace& t, CheckGroup& g) {
                 LivingPetSceneChecks::judgeAction(PetMotion::kittenWater, t, g);
             },
             [](Trace& t) {
                 // Finds the first water entry, then the next "react " event for that motion after
                 // it, and adds 7 to that second reaction's stateUntil.
                 const std::size_t first = firstEntry(t, PetMotion::kittenWater);
                 const std::size_t second = TraceJudge::find(
                     t, QStringLiteral("react ") + t[first].motion.rawValue(), first + 1);
                 t[second].stateUntil += 7;
             });
     }},
    {"TreatCannotReplay",
     [] {
         // Same shape as the water case, with kittenTreat; the fault relabels the trace's last
         // shot as idle.
         return judged(
             LivingPetSceneChecks::treatLine,
             LivingPetSceneChecks::observeAction(PetMotion::kittenTreat),
             [](const Trace& t, CheckGroup& g) {
                 LivingPetSceneChecks::judgeAction(PetMotion::kittenTreat, t, g);
             },
             [](Trace& t) { t.back().motion = PetMotion::idle; });
     }},
    {"YarnTimersRunOn",
     [] {
         // Same shape with kittenYarn; the fault moves the last shot's next scratch time 3
         // earlier.
         return judged(
             LivingPetSceneChecks::yarnLine,
             LivingPetSceneChecks::observeAction(PetMotion::kittenYarn),
             [](const Trace& t, CheckGroup& g) {
                 LivingPetSceneChecks::judgeAction(PetMotion::kittenYarn, t, g);
             },
             [](Trace& t) { t.back().nextKittenScratch -= 3; });
     }},
    {"TailChaseStartsOffPose",
     [] {
         // The shot where the first tail chase begins gets kitten flow frame 10.
         return judged(
             LivingPetSceneChecks::tailChaseLine, LivingPetSceneChecks::observeTailChase(),
             LivingPetSceneChecks::judgeTailChase,
             [](Trace& t) { t[firstEntry(t, PetMotion::kittenTailChase)].kittenFlowFrame = 10; });
     }},
    {"SelfPlayCountdownRunsDuringPlay",
     [] {
         return judged(LivingPetSceneChecks::selfPlayLine, LivingPetSceneChecks::observeSelfPlay(),
                       LivingPetSceneChecks::judgeSelfPlay, [](Trace& t) {
                           // Every shot from the end of the first self-play to the end of the
                           // trace has its next self-play time lowered by 8.
                           const std::size_t start = firstEntry(t, PetMotion::kittenSelfPlay);
                           const std::size_t end =
                               TraceReading::endOf(t, start, PetMotion::kittenSelfPlay);
                           for (std::size_t i = end; i < t.size(); ++i) {
                               t[i].nextKittenSelfPlay -= 8;
                           }
                       });
     }},
    {"ScratchPlaysTwice",
     [] {
         // Relabels the trace's last shot as scratch.
         return judged(LivingPetSceneChecks::scratchLine, LivingPetSceneChecks::observeScratch(),
                       LivingPetSceneChecks::judgeScratch,
                       [](Trace& t) { t.back().motion = PetMotion::kittenScratch; });
     }},
    {"KittenLoopSkips",
     [] {
         return judged(LivingPetSceneChecks::positionLine, LivingPetSceneChecks::observePosition(),
                       LivingPetSceneChecks::judgePosition, [](Trace& t) {
                           // Advances the idle frame at shot 3000 by 5, wrapping modulo 119. For
                           // example, frame 117 becomes 122 % 119 = 3. The value stays within 0 to
                           // 118 but skips ahead.
                           t[3000].kittenIdleFrame = (t[3000].kittenIdleFrame + 5) % 119;
                       });
     }},
    {"SniffWalkForgetsItsFiveMinutes",
     [] {
         return judged(
             LivingPetSceneChecks::sniffWalkLine, LivingPetSceneChecks::observeSniffWalk(),
             LivingPetSceneChecks::judgeSniffWalk, [](Trace& t) {
                 // At the shot where the first sniff walk ends, the next one is made due only 100
                 // after that shot's clock.
                 const std::size_t start = firstEntry(t, PetMotion::sniffWalk);
                 const std::size_t end = TraceReading::endOf(t, start, PetMotion::sniffWalk);
                 t[end].nextSniffWalk = t[end].clock + 100;
             });
     }},
    {"KittenFloatsAboveTheFloor",
     [] {
         // Raises the feet value of the last size sample by 20.
         return judged(LivingPetSceneChecks::companionSizeLine,
                       LivingPetSceneChecks::observeCompanionSize(),
                       LivingPetSceneChecks::judgeCompanionSize,
                       [](auto& s) { s.samples.back().feet += 20; });
     }},
    {"PuppySmallerThanKitten",
     [] {
         return judged(LivingPetSceneChecks::companionSizeLine,
                       LivingPetSceneChecks::observeCompanionSize(),
                       LivingPetSceneChecks::judgeCompanionSize, [](auto& s) {
                           // Only samples whose breed reads "golden" shrink, to 0.9 of their
                           // height; the others keep theirs.
                           for (auto& sample : s.samples) {
                               if (sample.breed == QLatin1String("golden")) {
                                   sample.height *= 0.9;
                               }
                           }
                       });
     }},
    {"PettingResetsTheCountdown",
     [] {
         return judged(SceneSuiteChecks::pettingLine, SceneSuiteChecks::observePetting(),
                       SceneSuiteChecks::judgePetting, [](auto& s) {
                           // In trace a, the first love entry gets a grooming time 30 after its
                           // clock.
                           const std::size_t pet = firstEntry(s.a, PetMotion::love);
                           s.a[pet].nextGrooming = s.a[pet].clock + 30;
                       });
     }},
    {"PettingAddsHearts",
     [] {
         // Adds 3 scene nodes to the last shot of trace b.
         return judged(SceneSuiteChecks::pettingLine, SceneSuiteChecks::observePetting(),
                       SceneSuiteChecks::judgePetting, [](auto& s) { s.b.back().sceneNodes += 3; });
     }},
    {"BubblesNeverEnd",
     [] {
         return judged(SceneSuiteChecks::bubblesLine, SceneSuiteChecks::observeBubbles(),
                       SceneSuiteChecks::judgeBubbles, [](Trace& t) {
                           // Every shot with a step above 0 is relabelled as bubbles.
                           for (auto& shot : t) {
                               if (shot.step > 0) {
                                   shot.motion = PetMotion::bubbles;
                               }
                           }
                       });
     }},
    {"SecondPettingNotQueued",
     [] {
         return judged(
             SceneSuiteChecks::repeatedPettingLine, SceneSuiteChecks::observeRepeatedPetting(),
             SceneSuiteChecks::judgeRepeatedPetting, [](Trace& t) {
                 // After the first love entry, the next "react " event for love has its
                 // pendingPetting cleared.
                 const std::size_t first = firstEntry(t, PetMotion::love);
                 t[TraceJudge::find(
                       t, QStringLiteral("react ") + PetMotion(PetMotion::love).rawValue(),
                       first + 1)]
                     .pendingPetting = false;
             });
     }},
    {"TreatsRefuseTheReplay",
     [] {
         // Relabels the trace's last shot as idle.
         return judged(SceneSuiteChecks::treatsLine, SceneSuiteChecks::observeTreats(),
                       SceneSuiteChecks::judgeTreats,
                       [](Trace& t) { t.back().motion = PetMotion::idle; });
     }},
    {"DiscDrawnInTheWrongColour",
     [] {
         // Fills the last toy with #000000.
         return judged(SceneSuiteChecks::bedAndToysLine, SceneSuiteChecks::observeBedAndToys(),
                       SceneSuiteChecks::judgeBedAndToys,
                       [](auto& s) { s.toys.back().fill = QStringLiteral("#000000"); });
     }},
    {"BedLeftAfterWaking",
     [] {
         // Reports the bed as still there.
         return judged(SceneSuiteChecks::bedAndToysLine, SceneSuiteChecks::observeBedAndToys(),
                       SceneSuiteChecks::judgeBedAndToys, [](auto& s) { s.bedGone = false; });
     }},
    {"CorgiTailStill",
     [] {
         // Sets the walking tail of entry 3 to 0.
         return judged(SceneSuiteChecks::breedsLine, SceneSuiteChecks::observeBreeds(),
                       SceneSuiteChecks::judgeBreeds, [](auto& s) { s[3].walking.tail = 0; });
     }},
    {"ThrowNotCapped",
     [] {
         // Reports the capped speed as 800.
         return judged(SceneSuiteChecks::ballLine, SceneSuiteChecks::observeBall(),
                       SceneSuiteChecks::judgeBall, [](auto& s) { s.cappedSpeed = 800; });
     }},
    {"CatFetches",
     [] {
         return judged(SceneSuiteChecks::ballLine, SceneSuiteChecks::observeBall(),
                       SceneSuiteChecks::judgeBall, [](auto& s) {
                           // In the cat's shots, each bat motion becomes fetch.
                           for (auto& shot : s.cat) {
                               if (shot.motion == PetMotion::bat) {
                                   shot.motion = PetMotion::fetch;
                               }
                           }
                       });
     }},
    {"PlayFrameShiftsThePet",
     [] {
         // Moves entry 3's placed x by 5.
         return judged(SceneSuiteChecks::desktopPlayLine, SceneSuiteChecks::observeDesktopPlay(),
                       SceneSuiteChecks::judgeDesktopPlay, [](auto& s) { s[3].placedX += 5; });
     }},
    {"HungerMomentTwice",
     [] {
         // Sets the flag of the second hunger moment to true.
         return judged(ModelChecks::hungerLine, ModelChecks::observeHunger(),
                       ModelChecks::judgeHunger, [](auto& s) { s.moments[1].second = true; });
     }},
    {"HungryWhileBusy",
     [] {
         // Marks the pet busy.
         return judged(ModelChecks::hungerLine, ModelChecks::observeHunger(),
                       ModelChecks::judgeHunger, [](auto& s) { s.busy = true; });
     }},
    {"ShihTzuMemoryAgedWrong",
     [] {
         // Sets the remembered age of lifetime 4 to 12 days.
         return judged(ModelChecks::lifeLine, ModelChecks::observeLives(), ModelChecks::judgeLives,
                       [](auto& s) { s.lifetimes[4].memory->ageDays = 12; });
     }},
    {"FullPetFed",
     [] {
         // Reports one eat reaction.
         return judged(ModelChecks::lifeLine, ModelChecks::observeLives(), ModelChecks::judgeLives,
                       [](auto& s) { s.eatReactions = 1; });
     }},
    {"ServedBowlNeverFades",
     [] {
         return judged(ModelChecks::servedBowlsLine, ModelChecks::observeCare(),
                       ModelChecks::judgeServedBowls, [](auto& s) {
                           // Keeps the bowl fully opaque at every step of the second served bowl.
                           for (auto& step : s.served[1].steps) {
                               step.bowlAlpha = 1;
                           }
                       });
     }},
    {"StoppedVisitNotReported",
     [] {
         // Gives the sixth visit's stopped record one finish.
         return judged(ModelChecks::careVisitsLine, ModelChecks::observeCare(),
                       ModelChecks::judgeCareVisits,
                       [](auto& s) { s.visits[5].stopped.finished = 1; });
     }},
    {"SecondDailyGift",
     [] {
         // Reports that a gift was given again.
         return judged(ModelChecks::shopLine, ModelChecks::observeShop(), ModelChecks::judgeShop,
                       [](auto& s) { s.giftAgain = true; });
     }},
    {"DevelopmentMealRefused",
     [] {
         // Marks the third meal as refused.
         return judged(ModelChecks::developmentLine, ModelChecks::observeDevelopment(),
                       ModelChecks::judgeDevelopment, [](auto& s) { s.meals[2] = false; });
     }},
    {"StretchFrameOffCanvas",
     [] {
         // Moves the fourth stretch offset 400 along y.
         return judged(StudioChecks::silhouettesLine, StudioChecks::observeScratch(),
                       StudioChecks::judgeSilhouettes,
                       [](auto& s) { s.stretch.offsets[3].ry() += 400; });
     }},
    {"ScratchFrameOutOfOrder",
     [] {
         // Moves pose 42 two frames ahead.
         return judged(StudioChecks::scheduleLine, StudioChecks::observeScratch(),
                       StudioChecks::judgeSchedule, [](auto& s) { s.poses[42].frame += 2; });
     }},
    {"SeatedPuppyShifts",
     [] {
         // Moves show 30 one unit along x.
         return judged(StudioChecks::seatedLine, StudioChecks::observeSeated(),
                       StudioChecks::judgeSeated, [](auto& s) { s.shows[30].position.rx() += 1; });
     }},
    {"GreetingWithoutJump",
     [] {
         // Sets show 1's y to 32.
         return judged(StudioChecks::greetingLine, StudioChecks::observeGreeting(),
                       StudioChecks::judgeGreeting, [](auto& s) { s.shows[1].position.ry() = 32; });
     }},
    {"PlantedPawSlides",
     [] {
         // Moves the third paw of pose 10 by 3 along x.
         return judged(StudioChecks::gaitLine, StudioChecks::observeGait(), StudioChecks::judgeGait,
                       [](auto& s) { s.poses[10].paws[2].rx() += 3; });
     }},
    {"WalkJumps",
     [] {
         // Moves the rig of show 100 by 10 along x.
         return judged(StudioChecks::walkLine, StudioChecks::observeWalk(), StudioChecks::judgeWalk,
                       [](auto& s) { s.shows[100].rig.rx() += 10; });
     }},
    {"PanelLeftOffScreen",
     [] {
         // Moves the third placement's origin to (5000, 5000).
         return judged(SelfTest::positioningLine, SelfTest::observePositioning(),
                       SelfTest::judgePositioning,
                       [](auto& s) { s.placements[2].origin = QPointF(5000, 5000); });
     }},
};

// The fixture adds nothing; its parameter is one Doctored case.
class DoctoredChecks : public testing::TestWithParam<Doctored> {};

} // namespace

TEST_P(DoctoredChecks, FailWithoutAPassLine) {
    // Both streams are captured before run, so anything printed while observing or judging also
    // lands in out or err.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CheckGroup group = GetParam().run();
    // report must return false for every doctored case and must write nothing to standard output.
    const bool held = group.report();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(held);
    EXPECT_EQ(out, "");
    // err must begin with "FAIL: ", the group's sentence and " ["; rfind with position 0 matches
    // only at the start, so success returns 0.
    const std::string fail = "FAIL: " + group.sentence().toStdString() + " [";
    EXPECT_EQ(err.rfind(fail, 0), 0u) << err.substr(0, 400);
    // The failure text must also contain "expected" and "actual", anywhere in err.
    EXPECT_NE(err.find("expected"), std::string::npos);
    EXPECT_NE(err.find("actual"), std::string::npos);
}

// Test names come from the case names, for example
// Groups/DoctoredChecks.FailWithoutAPassLine/CatFetches.
INSTANTIATE_TEST_SUITE_P(Groups, DoctoredChecks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Doctored>& info) {
                             return std::string(info.param.name);
                         });

// The scenes' random draws (blinks, waits, wanders) change nothing the
// checks claim.
TEST(DoctoredChecks, UndoctoredChecksHoldForOtherSeeds) {
    // Three undoctored groups are judged under seeds 1 and 77. Streamed messages are built only
    // when an expectation fails, so failures().front() is reached only for a ball group that did
    // not hold.
    for (std::uint64_t seed : {1u, 77u}) {
        CheckRandom::setSeed(seed);
        CheckGroup ball(SceneSuiteChecks::ballLine);
        SceneSuiteChecks::judgeBall(SceneSuiteChecks::observeBall(), ball);
        EXPECT_TRUE(ball.held()) << seed << ": " << ball.failures().front().scenario.toStdString();
        CheckGroup care(ModelChecks::careVisitsLine);
        ModelChecks::judgeCareVisits(ModelChecks::observeCare(), care);
        EXPECT_TRUE(care.held()) << seed;
        CheckGroup yawn(LivingPetSceneChecks::yawnLine);
        LivingPetSceneChecks::judgeYawn(LivingPetSceneChecks::observeYawn(), yawn);
        EXPECT_TRUE(yawn.held()) << seed;
    }
    // Puts back the default seed so that tests run later in this binary draw as they otherwise
    // would.
    CheckRandom::setSeed(CheckRandom::defaultSeed);
}
