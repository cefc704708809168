// The live portrait: what each change of its values plays.
#include "home/PetPortrait.h"
#include "app/PetView.h"
#include "scene/FrameSources.h"

#include <gtest/gtest.h>

namespace {

QString raw(PetMotion motion) {
    return motion.rawValue();
}

// What the scene was asked to play by the last apply(), then forgotten.
QString played(LivingPetScene& scene) {
    QString what;
    // A care request takes precedence over a motion, and idle counts as nothing played.
    if (scene.care) {
        what = scene.care->kind.rawValue();
    } else if (scene.motion != PetMotion::idle) {
        what = scene.motion.rawValue();
    }
    // Resetting the care, its bowl and the motion means the next apply is judged only by what it
    // asks for itself.
    scene.care.reset();
    scene.careBowl.reset();
    scene.motion = PetMotion::idle;
    return what;
}

// One change to the shared values, a label for failure messages, and what that apply should play,
// where empty means nothing.
struct Step {
    const char* what;
    std::function<void(PetPortrait::Values&)> change;
    QString plays;
};

void run(const std::vector<Step>& steps) {
    // The resource folder is set before the portrait and its scene are built.
    FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    PetPortrait::Values values;
    values.breed = Breed::golden();
    PetPortrait portrait(values);
    LivingPetScene& scene = *portrait.petView()->scene();
    // Clears anything the scene was asked to play while it was being built.
    played(scene);
    for (const Step& step : steps) {
        // The values carry over between steps, so each apply sees the previous state plus only
        // this step's change.
        step.change(values);
        portrait.apply(values);
        EXPECT_EQ(played(scene), step.plays) << step.what;
    }
}

TEST(PetPortraitTest, AReactionPlaysOnceWhenItChangesToEatDrinkOrLook) {
    // Only a change of reaction to eat, drink or look plays. Love is stored but not played, an
    // unknown string does nothing, and clearing the reaction to empty lets the same eat play
    // again.
    run({
        {"love is only remembered", [](auto& v) { v.reaction = raw(PetMotion::love); }, ""},
        {"eat plays", [](auto& v) { v.reaction = raw(PetMotion::eat); }, raw(PetMotion::eat)},
        {"the same again does not", [](auto& v) { v.reaction = raw(PetMotion::eat); }, ""},
        {"another value", [](auto& v) { v.reaction = QString(); }, ""},
        {"eat again plays", [](auto& v) { v.reaction = raw(PetMotion::eat); }, raw(PetMotion::eat)},
        {"not a motion", [](auto& v) { v.reaction = QStringLiteral("Dancing"); }, ""},
        {"look plays", [](auto& v) { v.reaction = raw(PetMotion::look); }, raw(PetMotion::look)},
    });
}

TEST(PetPortraitTest, CountersPlayWhenTheyChangeAboveZero) {
    // A counter plays its motion when it changes to a value above zero. Going from 3 to 3 or from
    // 3 to 0 is silent, going from 0 back to 3 plays love, and a greeting of 1 plays excited.
    run({
        {"affection 3", [](auto& v) { v.affectionRequest = 3; }, raw(PetMotion::love)},
        {"3 again", [](auto& v) { v.affectionRequest = 3; }, ""},
        {"down to 0", [](auto& v) { v.affectionRequest = 0; }, ""},
        {"back to 3", [](auto& v) { v.affectionRequest = 3; }, raw(PetMotion::love)},
        {"greeting 1", [](auto& v) { v.greetingRequest = 1; }, raw(PetMotion::excited)},
    });
}

TEST(PetPortraitTest, WhileAsleepChangesAreRememberedNotPlayed) {
    FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    PetPortrait::Values values;
    values.breed = Breed::golden();
    PetPortrait portrait(values);
    LivingPetScene& scene = *portrait.petView()->scene();
    values.sleeping = true;
    values.reaction = raw(PetMotion::drink);
    values.affectionRequest = 2;
    portrait.apply(values);
    EXPECT_TRUE(scene.isSleeping);
    EXPECT_FALSE(scene.care);
    // Changes made while asleep are stored as the last seen values, so once awake the same values
    // no longer count as changes.
    EXPECT_EQ(portrait.petView()->lastReaction, raw(PetMotion::drink));
    EXPECT_EQ(portrait.petView()->lastAffectionRequest, 2);
    // Waking plays none of it later.
    values.sleeping = false;
    portrait.apply(values);
    EXPECT_FALSE(scene.isSleeping);
    EXPECT_EQ(played(scene), "");
}

TEST(PetPortraitTest, WithoutPettingClicksPassThroughAndNoAccessibility) {
    FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    PetPortrait::Values values;
    values.breed = Breed::tabby();
    PetPortrait portrait(values);
    EXPECT_TRUE(portrait.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(portrait.petView()->accessibleName().isEmpty());
    EXPECT_TRUE(portrait.petView()->preview());
    EXPECT_FALSE(portrait.petView()->allowWindowDrag);
    EXPECT_EQ(portrait.petView()->breed().id, "tabby");

    int petted = 0;
    // Supplying onPet turns on clicks and accessibility, and growth is passed through to the view.
    values.onPet = [&petted] { ++petted; };
    values.growth = 0.8;
    portrait.apply(values);
    EXPECT_FALSE(portrait.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(portrait.petView()->accessibleName().isEmpty());
    EXPECT_DOUBLE_EQ(portrait.petView()->growth(), 0.8);
    // The accessibility press reaches onPet exactly once.
    portrait.petView()->accessibilityPress();
    EXPECT_EQ(petted, 1);
}

} // namespace
