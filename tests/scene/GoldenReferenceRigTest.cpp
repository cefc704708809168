/*
 * Drives the golden puppy rig frame by frame and checks what it shows. Normally that is an idle
 * movie loop on the body sprite. An action flag or a meal blends a clip over a frozen idle frame,
 * through a shader with a transition texture, weight and canvas fits. An exit fade then resumes
 * the loop from the clip's idle frame. Sleep holds its last frame and wakes with a fade back to
 * idle frame 0.
 */
#include "ClipFixtures.h"

#include "scene/ClipTransitionTable.h"
#include "scene/GoldenFoodRig.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenReferenceRig.h"

#include "platform/stage/Renderer.h"

#include <gtest/gtest.h>

namespace {

// Ratio of the default 300-pixel body width to the 528-pixel studio width; at the studio size 528
// × 352 the idle movie shows at its full 760 × 360.
constexpr double s = 300.0 / 528.0;

class GoldenReferenceRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        clipfixtures::useClipFixtures();
        rig = std::make_shared<GoldenReferenceRig>();
    }

    // The per-frame drive with one named flag (or none).
    void drive(double t, const char* flag = nullptr, std::optional<double> food = {}) {
        // Each action flag is true only when its name equals flag; food passes on unchanged.
        const auto on = [flag](const char* name) { return flag && qstrcmp(flag, name) == 0; };
        rig->update(on("petting"), on("excited"), on("look"), on("sleeping"), on("fetching"), t,
                    on("fetchAlternate"), on("grooming"), on("treats"), on("hungry"), on("roll"),
                    on("bubbles"), on("water"), on("sniffWalk"), food);
    }

    const stage::TexturePtr& shown() const { return rig->idleVideoBody->texture(); }
    const stage::TexturePtr& action() const { return rig->transitionTexture->textureValue(); }
    float weight() const { return rig->transitionAmount->floatValue(); }
    // The rig is blending when the idle body carries a shader.
    bool blended() const { return rig->idleVideoBody->shader() != nullptr; }

    void expectIdleFrame(const stage::TexturePtr& texture, int frame) const {
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->sourceName().endsWith("/idle.mov"))
            << qPrintable(texture->sourceName());
        EXPECT_EQ(texture->index(), frame);
    }
    void expectOnCanvas() const {
        EXPECT_NEAR(rig->idleVideoBody->size().width(), 784 * s, 1e-9);
        EXPECT_NEAR(rig->idleVideoBody->size().height(), 524 * s, 1e-9);
        // While blending, the body covers the whole 784 × 524 canvas at body scale, offset by
        // −79.5 canvas pixels from the resting y of −14.
        EXPECT_NEAR(rig->idleVideoBody->position().y(), -79.5 * s - 14, 1e-9);
        EXPECT_TRUE(blended());
    }
    void expectHiddenStills() const {
        EXPECT_TRUE(rig->body->isHidden());
        EXPECT_TRUE(rig->sniffBody->isHidden());
        EXPECT_FALSE(rig->idleVideoBody->isHidden());
    }

    GoldenReferenceRigPtr rig;
};

TEST_F(GoldenReferenceRigTest, FreshRigShowsTheFirstIdleFrame) {
    expectIdleFrame(shown(), 0);
    // At the default scale 760 × 360 becomes 431.8 × 204.5, and y = 2.5 × s − 14 = −12.58.
    EXPECT_NEAR(rig->idleVideoBody->size().width(), 431.8181818, 1e-6);
    EXPECT_NEAR(rig->idleVideoBody->size().height(), 204.5454545, 1e-6);
    EXPECT_NEAR(rig->idleVideoBody->position().y(), -12.5795454, 1e-6);
    EXPECT_FALSE(blended());
    expectHiddenStills();
    EXPECT_EQ(rig->body->size(), QSizeF(300, 200));
    EXPECT_EQ(rig->body->position(), QPointF(0, -14));
    EXPECT_EQ(rig->body->anchorPoint(), QPointF(0.5, 0));
    EXPECT_EQ(rig->idleVideoBody->anchorPoint(), QPointF(0.5, 0));
    EXPECT_TRUE(rig->actionKind.isEmpty());
    EXPECT_FALSE(rig->newExcitedStart);
    EXPECT_EQ(rig->idleOffset, 0);
    EXPECT_EQ(rig->restingY, -14);
    EXPECT_EQ(rig->scratchTransitionShader(), rig->scratchTransitionShader());
}

TEST_F(GoldenReferenceRigTest, IdleLoopFollowsTheClockAndTheStudioScale) {
    drive(2.5);
    expectIdleFrame(shown(), 60);
    rig->body->setSize(528, 352);
    rig->restingY = 0;
    drive(4.99);
    expectIdleFrame(shown(), 119);
    EXPECT_EQ(rig->idleVideoBody->size(), QSizeF(760, 360));
    EXPECT_DOUBLE_EQ(rig->idleVideoBody->position().y(), 2.5);
    EXPECT_NEAR(rig->timeToLoopEnd(4.0), 1.0, 1e-12);
}

TEST_F(GoldenReferenceRigTest, PettingEntersOverTheFrozenIdleFrameAndSettlesOnItsIdleFrame) {
    // At 10.0 the loop is on frame 0, and the entry freezes the idle body there while petting
    // fades in; at 0.08 s its weight is 0.5 on frame 13, as the table gives.
    drive(10.0, "petting");
    EXPECT_EQ(rig->actionKind, "petting");
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    drive(10.08, "petting");
    expectOnCanvas();
    expectHiddenStills();
    EXPECT_FLOAT_EQ(weight(), 0.5f);
    EXPECT_TRUE(action()->sourceName().endsWith("/petting.mov"));
    EXPECT_EQ(action()->index(), 13);
    expectIdleFrame(shown(), 0);
    drive(12.0, "petting");
    expectIdleFrame(shown(), 0); // frozen, though the loop would be at frame 48
    EXPECT_FLOAT_EQ(weight(), 1.0f);
    // 16.75 is 6.75 s after the start, petting's body end. The offset is latched so that (t +
    // offset) × 24 = 49.001, frame 49. At 0.175 s later, half of the 0.35 s exit, the weight is
    // 0.5.
    drive(16.75, "petting");
    expectIdleFrame(shown(), 49);
    EXPECT_EQ(action()->index(), 174);
    EXPECT_DOUBLE_EQ(rig->idleOffset, 49.001 / 24 - 16.75);
    drive(16.925, "petting");
    EXPECT_NEAR(weight(), 0.5f, 1e-5);
    // The idle loop resumes from the clip's idle frame.
    drive(17.2);
    expectIdleFrame(shown(), 55); // 0.275 s after the loop was last held on frame 49
    EXPECT_FALSE(blended());
    EXPECT_TRUE(rig->actionKind.isEmpty());
}

TEST_F(GoldenReferenceRigTest, SwitchingClipsRestartsTheEntry) {
    drive(12.0, "petting");
    // A new clip's entry freezes the loop's current frame: 12.5 s is 2.5 s into the loop, frame
    // 60, not petting's frozen 0.
    drive(12.5, "excited");
    EXPECT_EQ(rig->actionKind, "excited");
    EXPECT_EQ(*rig->newExcitedStart, 12.5);
    EXPECT_EQ(rig->scratchEntryIdleFrame, 60);
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    EXPECT_TRUE(action()->sourceName().endsWith("/excited.mov"));
    EXPECT_EQ(action()->index(), 5);
    expectIdleFrame(shown(), 60);
    // The same clip again continues from its latched start.
    drive(13.0, "excited");
    EXPECT_EQ(*rig->newExcitedStart, 12.5);
    EXPECT_EQ(action()->index(), 5 + 4);
}

TEST_F(GoldenReferenceRigTest, FlagPrecedence) {
    struct Case {
        std::vector<const char*> flags;
        const char* clip;
    };
    // Each case sets a flag together with one it must win over; the rig is shared, so every case
    // also switches from the previous clip.
    const Case cases[] = {
        {{"sniffWalk", "fetchAlternate"}, "sniff-walk"},
        {{"fetchAlternate", "water"}, "fetch-alternate"},
        {{"water", "bubbles"}, "water"},
        {{"treats", "petting"}, "treats"},
        {{"petting", "grooming"}, "petting"},
        {{"fetching", "look"}, "fetching"},
        {{"look", "excited"}, "look"},
        {{"excited"}, "excited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const auto on = [&c](const char* name) {
            for (const char* f : c.flags) {
                if (qstrcmp(f, name) == 0)
                    return true;
            }
            return false;
        };
        rig->update(on("petting"), on("excited"), on("look"), false, on("fetching"), 1.0,
                    on("fetchAlternate"), on("grooming"), on("treats"), on("hungry"), on("roll"),
                    on("bubbles"), on("water"), on("sniffWalk"), std::nullopt);
        EXPECT_EQ(rig->actionKind, c.clip);
    }
    // A meal wins over every flag.
    rig->update(true, true, true, false, true, 2.0, true, true, true, true, true, true, true, true,
                3.0);
    EXPECT_EQ(rig->actionKind, "food");
}

TEST_F(GoldenReferenceRigTest, MealPlaysTheFeedingPictures) {
    // Meal time 10.6 is 0.2 s past the feeding body end at 10.4, so the held last picture shows at
    // half weight.
    drive(50.0, nullptr, 10.6);
    EXPECT_EQ(rig->actionKind, "food");
    EXPECT_TRUE(action()->sourceName().endsWith("feed_240.png"))
        << qPrintable(action()->sourceName());
    EXPECT_NEAR(weight(), 0.5f, 1e-5);
    expectIdleFrame(shown(), 61);
    // Feeding pictures sit on the upper placement (short pictures: 12, 82).
    const QVector4D fit = rig->actionFit->vec4Value();
    EXPECT_FLOAT_EQ(fit.z(), float(12.0 / 784));
    EXPECT_FLOAT_EQ(fit.w(), float(82.0 / 524));
}

TEST_F(GoldenReferenceRigTest, CanvasFits) {
    // The idle movie's 760 × 360 sits on the 784 × 524 canvas at (12, 82); the fit holds width,
    // height, x and y as canvas fractions.
    EXPECT_FLOAT_EQ(rig->idleFit->vec4Value().x(), 0.96938777f);
    EXPECT_FLOAT_EQ(rig->idleFit->vec4Value().y(), 0.68702292f);
    EXPECT_FLOAT_EQ(rig->idleFit->vec4Value().z(), 0.015306123f);
    EXPECT_FLOAT_EQ(rig->idleFit->vec4Value().w(), 0.15648855f);
    const auto shortClip = stage::Texture::fromImage(clipfixtures::plain({10, 300}, Qt::red));
    const auto tallClip = stage::Texture::fromImage(clipfixtures::plain({10, 361}, Qt::red));
    struct Case {
        stage::TexturePtr texture;
        bool upper;
        double h, x, y;
    };
    // In every case the width is 760 and the height is the picture's own height. x is 12 on the
    // upper placement and 14 otherwise. y is 12 for a picture taller than 360 pixels, else 82 on
    // the upper placement or 90 on the lower.
    const Case cases[] = {{shortClip, false, 300, 14, 90},
                          {tallClip, false, 361, 14, 12},
                          {shortClip, true, 300, 12, 82},
                          {tallClip, true, 361, 12, 12}};
    for (const Case& c : cases) {
        const QVector4D fit = GoldenReferenceRig::actionCanvasFit(c.texture, c.upper);
        EXPECT_FLOAT_EQ(fit.x(), float(760.0 / 784));
        EXPECT_FLOAT_EQ(fit.y(), float(c.h / 524));
        EXPECT_FLOAT_EQ(fit.z(), float(c.x / 784));
        EXPECT_FLOAT_EQ(fit.w(), float(c.y / 524));
    }
    // Roll fixture frames are 26 pixels tall, so roll takes the lower placement at (14, 90).
    drive(1.0, "roll");
    EXPECT_FLOAT_EQ(rig->actionFit->vec4Value().z(), float(14.0 / 784));
    EXPECT_FLOAT_EQ(rig->actionFit->vec4Value().w(), float(90.0 / 524));
}

TEST_F(GoldenReferenceRigTest, SleepBlendsInAndHoldsTheLastFrame) {
    drive(20.0 - 0.0); // idle frame 0 of the loop
    drive(20.0, "sleeping");
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    expectIdleFrame(shown(), 0);
    drive(20.15, "sleeping");
    EXPECT_FLOAT_EQ(weight(), 0.5f);
    EXPECT_TRUE(action()->sourceName().endsWith("/sleep.mov"));
    EXPECT_EQ(action()->index(), 8);
    // Sleep frames are taller than 360 pixels: the upper placement at (12, 12).
    EXPECT_FLOAT_EQ(rig->actionFit->vec4Value().z(), float(12.0 / 784));
    EXPECT_FLOAT_EQ(rig->actionFit->vec4Value().w(), float(12.0 / 524));
    drive(20.35, "sleeping");
    EXPECT_EQ(action()->index(), 9);
    // The sleep movie has 120 frames and holds frame 119 from then on.
    drive(24.95, "sleeping");
    EXPECT_EQ(action()->index(), 119);
    drive(29.0, "sleeping");
    EXPECT_EQ(action()->index(), 119);
    expectOnCanvas();
}

TEST_F(GoldenReferenceRigTest, WakingBlendsBackToTheFirstIdleFrame) {
    drive(20.0, "sleeping");
    drive(29.9, "sleeping");
    // Flags are ignored while the puppy wakes.
    drive(30.0, "petting");
    EXPECT_FALSE(rig->sleepStart);
    EXPECT_FLOAT_EQ(weight(), 1.0f);
    EXPECT_EQ(action()->index(), 119);
    expectIdleFrame(shown(), 0);
    EXPECT_TRUE(rig->actionKind.isEmpty());
    drive(30.225);
    EXPECT_NEAR(weight(), 0.5f, 1e-6);
    drive(30.45);
    EXPECT_FLOAT_EQ(weight(), 0.0f);
    expectIdleFrame(shown(), 0);
    EXPECT_FALSE(rig->wakeStart);
    EXPECT_FALSE(rig->wakeTexture);
    // The wake's end restarts the loop at frame 0, so 0.5 s after 30.45 the loop is on frame 12.
    drive(30.95);
    EXPECT_FALSE(blended());
    expectIdleFrame(shown(), 12);
}

TEST_F(GoldenReferenceRigTest, ShowIdleRephasesToTheClipsIdleFrameOrWakes) {
    drive(1.0, "grooming");
    drive(3.0, "grooming");
    rig->showIdle(3.0);
    EXPECT_TRUE(rig->actionKind.isEmpty());
    EXPECT_FALSE(rig->newExcitedStart);
    // The offset makes (3.0 + offset) × 24 = 29.001; the extra thousandth keeps the floor on 29
    // despite rounding.
    EXPECT_DOUBLE_EQ(rig->idleOffset, 29.001 / 24 - 3.0);
    expectIdleFrame(shown(), 29);
    EXPECT_FALSE(blended());

    drive(5.0, "sleeping");
    drive(6.0, "sleeping");
    // While asleep, showIdle starts the wake instead. After 0.45 s it ends the wake and restarts
    // the loop with offset −7.45, giving frame 0 at 7.45.
    rig->showIdle(7.0);
    EXPECT_EQ(*rig->wakeStart, 7.0);
    EXPECT_FLOAT_EQ(weight(), 1.0f);
    EXPECT_TRUE(blended());
    rig->showIdle(7.45);
    EXPECT_FALSE(rig->wakeStart);
    EXPECT_DOUBLE_EQ(rig->idleOffset, -7.45);
}

TEST_F(GoldenReferenceRigTest, PlayActionWithAnElapsedTime) {
    // An elapsed 7.4 equals look's total duration, so self-play's last frame 167 shows at zero
    // weight.
    rig->playAction("look", 7.4, 3.0);
    EXPECT_TRUE(action()->sourceName().endsWith("/self-play.mov"));
    EXPECT_EQ(action()->index(), 167);
    EXPECT_NEAR(weight(), 0.0f, 1e-6);
    expectIdleFrame(shown(), 7);
}

TEST_F(GoldenReferenceRigTest, BlendedFrameDrawsTheSameOnBothShaderPaths) {
    // Studio size and resting y 0; 0.15 s into excited's entry the weight is 0.5.
    rig->body->setSize(528, 352);
    rig->restingY = 0;
    drive(0.0, "excited");
    drive(0.15, "excited");
    ASSERT_FLOAT_EQ(weight(), 0.5f);
    stage::Renderer renderer;
    const QImage fast = renderer.renderNode(*rig);
    renderer.setForcesGeneralShaderPath(true);
    const QImage general = renderer.renderNode(*rig);
    ASSERT_EQ(fast.size(), general.size());
    ASSERT_EQ(fast.size(), QSize(784, 524));
    // Where idle and action pictures overlap, each shows at half weight.
    const QRgb middle = fast.pixel(392, 524 - 100);
    EXPECT_NEAR(qRed(middle), (200 + 40) / 2, 2);
    EXPECT_NEAR(qBlue(middle), (40 + 200) / 2, 2);
    EXPECT_NEAR(qAlpha(middle), 255, 1);
    int worst = 0;
    for (int y = 0; y < fast.height(); ++y) {
        for (int x = 0; x < fast.width(); ++x) {
            const QRgb a = fast.pixel(x, y);
            const QRgb b = general.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qBlue(a) - qBlue(b)),
                              std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_F(GoldenReferenceRigTest, FoodRigShowsFeedingPictures) {
    GoldenFoodRig food;
    // The food body matches the idle body's default size and position; show clamps 11 s to picture
    // 240 and maps 0.5 s to 12.
    EXPECT_NEAR(food.body->size().width(), 431.81818181818187, 1e-9);
    EXPECT_NEAR(food.body->size().height(), 204.54545454545456, 1e-9);
    EXPECT_NEAR(food.body->position().y(), -12.579545454545455, 1e-9);
    food.show(11.0);
    EXPECT_EQ(food.body->texture()->index(), 240);
    food.show(0.5);
    EXPECT_EQ(food.body->texture()->index(), 12);
}

using GoldenReferenceRigDeathTest = GoldenReferenceRigTest;

TEST_F(GoldenReferenceRigDeathTest, UnknownClipStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(rig->playAction("moonwalk", std::nullopt, 1.0), "moonwalk");
}

} // namespace
