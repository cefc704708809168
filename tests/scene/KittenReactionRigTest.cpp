/*
 * Exercises KittenReactionRig through its per-frame update. Each test drives the rig with a time
 * and at most one reaction flag, then reads back its textures, entry shader, blend uniform and
 * re-phasing fields. Every fixture switches to clip fixtures and then builds a fresh rig, so
 * texture source names and frame indices can be compared against fixture movies. The tests cover
 * the first resting frame, the flow-warped entry into an action, timings and re-phasing for each
 * kind, kind precedence, restarting on a change of kind, the alignment delay, and the pixels the
 * entry shader draws.
 */
#include "ClipFixtures.h"

#include "scene/KittenIdleVideo.h"
#include "scene/KittenReactionRig.h"

#include "platform/stage/Renderer.h"

#include <gtest/gtest.h>

namespace {

class KittenReactionRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must run before the rig is built so the rig's textures resolve to the fixtures.
        clipfixtures::useClipFixtures();
        rig = std::make_shared<KittenReactionRig>();
    }

    // The per-frame drive with one named flag (or none).
    void drive(double t, const char* flag = nullptr) {
        // A null flag makes every predicate false, which drives the rig at rest; otherwise only
        // the flag whose name matches exactly is true.
        const auto on = [flag](const char* name) { return flag && qstrcmp(flag, name) == 0; };
        // The time is the seventh argument, after water and before yawn, chin and sleeping, so the
        // flag order here must follow the method's parameter order.
        rig->updateKittenRig(on("scratch"), on("yarn"), on("selfPlay"), on("treat"),
                             on("tailChase"), on("water"), t, on("yawn"), on("chin"),
                             on("sleeping"));
    }

    // ASSERT leaves the helper early on a null texture, so the dereferences below run only on a
    // real texture; the name must end in "/<movie>.mov".
    void expectFrame(const stage::TexturePtr& texture, const char* movie, int frame) const {
        ASSERT_TRUE(texture);
        EXPECT_TRUE(texture->sourceName().endsWith(QString("/%1.mov").arg(movie)))
            << qPrintable(texture->sourceName());
        EXPECT_EQ(texture->index(), frame);
    }
    // Entry mode is read from whether the rig has a shader set; at rest the rig has none.
    bool entering() const { return rig->shader() != nullptr; }
    // The entry mix weight, as held by the blend uniform.
    float weight() const { return rig->blend->floatValue(); }

    std::shared_ptr<KittenReactionRig> rig;
};

TEST_F(KittenReactionRigTest, FreshRigShowsTheFirstIdleFrame) {
    expectFrame(rig->texture(), "kitten-idle", 0);
    EXPECT_EQ(rig->size(), QSizeF(320, 320));
    EXPECT_EQ(rig->color(), QColor(Qt::white));
    EXPECT_FALSE(entering());
    EXPECT_EQ(rig->actionKind, 0);
    EXPECT_FALSE(rig->actionStart);
    expectFrame(rig->actionTexture->textureValue(), "kitten-idle", 0);
    expectFrame(rig->flowTexture->textureValue(), "kitten-idle", 0);
    // Two calls return the same shader object, so the entry shader is built once and then reused.
    EXPECT_EQ(rig->entryShader(), rig->entryShader());
    // The uniforms are checked by position, so code that sets them by index depends on this order.
    EXPECT_EQ(rig->entryShader()->uniforms().at(0)->name(), "u_blend");
    EXPECT_EQ(rig->entryShader()->uniforms().at(1)->name(), "u_action");
    EXPECT_EQ(rig->entryShader()->uniforms().at(2)->name(), "u_flow");
}

TEST_F(KittenReactionRigTest, YawnEntersThroughTheFlowAndRephasesNearItsEnd) {
    // The flow picture is chosen by the last idle frame, which is 0 here because the rig was never
    // driven at rest.
    drive(0.0, "yawn");
    EXPECT_TRUE(
        rig->flowTexture->textureValue()->sourceName().endsWith("KittenYawnEntry/flow-000.png"));
    expectFrame(*rig->entryTexture, "kitten-idle", 0);
    drive(0.2, "yawn");
    EXPECT_TRUE(entering());
    // At 0.2 s into the yawn the blend is halfway, while the rig's own texture still shows the
    // idle frame and the yawn frame sits in the action texture.
    EXPECT_FLOAT_EQ(weight(), 0.5f);
    expectFrame(rig->actionTexture->textureValue(), "kitten-yawn", 0);
    expectFrame(rig->texture(), "kitten-idle", 0);
    drive(0.4, "yawn");
    // By 0.4 s the entry is over and the rig shows the yawn itself, with no re-phasing yet.
    EXPECT_FALSE(entering());
    expectFrame(rig->texture(), "kitten-yawn", 0);
    EXPECT_EQ(rig->idleOffset, 0);
    drive(7.92, "yawn");
    expectFrame(rig->texture(), "kitten-yawn", 180);
    // Worked example: holding idle frame 12 at 7.92 s gives 12 × 5/119 − 7.92 ≈ 0.5042 − 7.92 =
    // −7.4158.
    EXPECT_DOUBLE_EQ(rig->idleOffset, 12.0 * 5 / 119 - 7.92);
    drive(20.0, "yawn");
    // Long past its end, the yawn stays on its last frame, 191.
    expectFrame(rig->texture(), "kitten-yawn", 191);
    // Back at rest the loop continues from the action's last pose.
    drive(20.0);
    EXPECT_EQ(rig->lastIdleIndex, 12 + 11);
    EXPECT_FALSE(rig->entryTexture);
    EXPECT_FALSE(rig->actionStart);
}

TEST_F(KittenReactionRigTest, EntryUsesTheFlowOfTheLastIdleFrame) {
    drive(2.5);
    // 2.5 s at rest lands on idle frame 59, and the water entry then takes flow 059 and starts
    // from that same frame.
    EXPECT_EQ(rig->lastIdleIndex, 59);
    drive(3.0, "water");
    EXPECT_TRUE(
        rig->flowTexture->textureValue()->sourceName().endsWith("KittenWaterEntry/flow-059.png"));
    expectFrame(*rig->entryTexture, "kitten-idle", 59);
    expectFrame(rig->texture(), "kitten-idle", 59);
}

TEST_F(KittenReactionRigTest, ActionTimingsByKind) {
    struct Case {
        const char* flag;
        const char* movie;
        double t;
        int frame;
        bool entry;
        float weight;
        int rephaseTarget; // idle frame the loop is held at, -1 when not re-phased
    };
    // Paired rows bracket where behaviour switches: scratch is still entering at 0.5 s but not at
    // 0.55 s, and tail chase at 7.6 s (frame 172) has no re-phase while at 7.61 s (frame 173) it
    // holds idle frame 99.
    const Case cases[] = {
        {"water", "kitten-water", 8.8, 201, false, 0, 17},
        {"water", "kitten-water", 7.825, 178, false, 0, 113},
        {"scratch", "kitten-scratch", 0.5, 12, true, 0.97671, -1},
        {"scratch", "kitten-scratch", 0.55, 13, false, 0, -1},
        {"scratch", "kitten-scratch", 7.5, 180, false, 0, 74},
        {"yarn", "kitten-yarn", 7.5, 180, false, 0, 10},
        {"selfPlay", "kitten-self-play", 7.55, 181, false, 0, 13},
        {"treat", "kitten-treat", 0.2, 0, true, 0.5, -1},
        {"treat", "kitten-treat", 9.0, 189, false, 0, 12 + 11},
        {"tailChase", "kitten-tail-chase", 7.6, 172, false, 0, -1},
        {"tailChase", "kitten-tail-chase", 7.61, 173, false, 0, 99},
        {"tailChase", "kitten-tail-chase", 9.0, 184, false, 0, 99 + 11},
        {"chin", "kitten-chin", 8.4, 191, false, 0, 23},
        {"sleeping", "kitten-sleep", 0.3, 0, true, 0.84375, -1},
        {"sleeping", "kitten-sleep", 30.0, 191, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " at " << c.t);
        rig = std::make_shared<KittenReactionRig>();
        drive(0.0, c.flag);
        drive(c.t, c.flag);
        // During entry the rig's own texture shows the resting picture, so entry rows read the
        // action frame from actionTexture instead.
        expectFrame(rig->texture() && !c.entry ? rig->texture()
                                               : rig->actionTexture->textureValue(),
                    c.movie, c.frame);
        EXPECT_EQ(entering(), c.entry);
        if (c.entry) {
            EXPECT_NEAR(weight(), c.weight, 1e-4);
        }
        if (c.rephaseTarget < 0) {
            EXPECT_EQ(rig->idleOffset, 0);
        } else {
            // The expected offset is the held idle frame × 5/119 minus the drive time; for
            // example, water at 8.8 s holding frame 17 gives 85/119 − 8.8 ≈ 0.7143 − 8.8 =
            // −8.0857.
            EXPECT_NEAR(rig->idleOffset, c.rephaseTarget * 5.0 / 119 - c.t, 1e-12);
        }
    }
}

TEST_F(KittenReactionRigTest, SleepWinsAndKindsHaveAPrecedence) {
    // Sleeping wins even with every other flag set.
    rig->updateKittenRig(true, true, true, true, true, true, 1.0, true, true, true);
    EXPECT_EQ(rig->actionKind, KittenReactionRig::sleep);
    // Each row drops the highest flag still set, so reading the expected kinds top to bottom gives
    // the precedence from chin down to scratch.
    const std::pair<std::array<bool, 8>, std::int64_t> cases[] = {
        // scratch, yarn, selfPlay, treat, tailChase, water, yawn, chin
        {{true, true, true, true, true, true, true, true}, KittenReactionRig::chin},
        {{true, true, true, true, true, true, true, false}, KittenReactionRig::yawn},
        {{true, true, true, true, true, true, false, false}, KittenReactionRig::water},
        {{true, true, true, true, true, false, false, false}, KittenReactionRig::tailChase},
        {{true, true, true, true, false, false, false, false}, KittenReactionRig::treat},
        {{true, true, true, false, false, false, false, false}, KittenReactionRig::selfPlay},
        {{true, true, false, false, false, false, false, false}, KittenReactionRig::yarn},
        {{true, false, false, false, false, false, false, false}, KittenReactionRig::scratch},
    };
    for (const auto& [f, kind] : cases) {
        // The array keeps yawn and chin last, so f[6] and f[7] go after the time argument, where
        // the method expects them.
        rig->updateKittenRig(f[0], f[1], f[2], f[3], f[4], f[5], 2.0, f[6], f[7], false);
        EXPECT_EQ(rig->actionKind, kind);
    }
}

TEST_F(KittenReactionRigTest, ChangingKindRestartsFromTheCurrentPicture) {
    drive(1.0); // idle frame 23
    drive(1.0, "yarn");
    drive(2.0, "yarn");
    expectFrame(rig->texture(), "kitten-yarn", 24);
    // Switching from yarn to treat restarts the action clock at 2.1 and enters from the yarn frame
    // on screen, but the flow file is still picked by the last idle frame, 23, not by the yarn
    // frame, 24.
    drive(2.1, "treat");
    EXPECT_EQ(rig->actionKind, KittenReactionRig::treat);
    EXPECT_EQ(*rig->actionStart, 2.1);
    expectFrame(*rig->entryTexture, "kitten-yarn", 24);
    EXPECT_TRUE(
        rig->flowTexture->textureValue()->sourceName().endsWith("KittenTreatEntry/flow-023.png"));
    EXPECT_TRUE(entering());
}

TEST_F(KittenReactionRigTest, ReturningToRestAtOnceRestoresTheIdleFrame) {
    drive(2.5);
    drive(2.5, "chin");
    // Returning to rest at the same instant the chin began restores idle frame 59 and clears the
    // entry.
    drive(2.5);
    expectFrame(rig->texture(), "kitten-idle", 59);
    EXPECT_FALSE(rig->entryTexture);
    EXPECT_FALSE(entering());
}

TEST_F(KittenReactionRigTest, AlignmentDelay) {
    EXPECT_NEAR(rig->idleAlignmentDelay(false, 1.0), 1.5210084, 1e-6);
    EXPECT_NEAR(rig->idleAlignmentDelay(false, 3.0), 4.5210084, 1e-6);
    EXPECT_NEAR(rig->idleAlignmentDelay(false, -2.0), 2.5210084, 1e-6);
    EXPECT_NEAR(rig->idleAlignmentDelay(true, 0.0), 2.7310924, 1e-6);
    // With idleOffset 1.0 and an argument of 0, the delay matches an offset of 0 with an argument
    // of 1.0, so the two add together before the delay is worked out.
    rig->idleOffset = 1.0;
    EXPECT_NEAR(rig->idleAlignmentDelay(false, 0.0), 1.5210084, 1e-6);
}

TEST_F(KittenReactionRigTest, ConstantsAndTreatFrames) {
    EXPECT_DOUBLE_EQ(KittenReactionRig::clipDuration, 8.4);
    EXPECT_NEAR(KittenReactionRig::waterDuration, 8.816666666666666, 1e-12);
    EXPECT_NEAR(KittenReactionRig::tailChaseDuration, 8.108333333333333, 1e-12);
    EXPECT_NEAR(KittenReactionRig::treatDuration, 8.316666666666666, 1e-12);
    // treatFrameIndex maps seconds to frames, taking 0.9 s to frame 12, and clamps large times to
    // the last treat frame, 189.
    EXPECT_EQ(KittenReactionRig::treatFrameIndex(0.0), 0);
    EXPECT_EQ(KittenReactionRig::treatFrameIndex(0.9), 12);
    EXPECT_EQ(KittenReactionRig::treatFrameIndex(100.0), 189);
}

TEST_F(KittenReactionRigTest, EntryDrawsBothPicturesAtTheirWeights) {
    drive(0.0);
    drive(0.0, "yawn");
    drive(0.2, "yawn");
    ASSERT_TRUE(entering());
    rig->setAnchorPoint(0.5, 0);
    stage::Renderer renderer;
    // Renders the rig in mid-entry into an image the size of the rig.
    const QImage picture = renderer.renderNode(*rig);
    ASSERT_EQ(picture.size(), QSize(320, 320));
    // No displacement in the stand-in flow: an even mix of red rest and blue yawn.
    const QRgb middle = picture.pixel(160, 160);
    EXPECT_NEAR(qRed(middle), 120, 2);
    EXPECT_NEAR(qBlue(middle), 120, 2);
    EXPECT_NEAR(qAlpha(middle), 255, 1);
}

} // namespace

namespace {

// Premultiplied bilinear sample in texture coordinates (y up, pixel centres,
// clamped at the edges), as a shader's texture lookup.
QVector4D lookup(const QImage& image, float u, float v) {
    // The sample maps to pixel coordinates with pixel centres on half-integers, and v is flipped
    // because texture coordinates grow upward while image rows grow downward; clamping makes any
    // sample past an edge repeat the edge pixel.
    const float x = std::clamp(u * image.width() - 0.5f, 0.0f, float(image.width() - 1));
    const float y = std::clamp((1 - v) * image.height() - 0.5f, 0.0f, float(image.height() - 1));
    const int x0 = int(x), y0 = int(y);
    // The neighbours are clamped as well, so at the last column or row the edge pixel is blended
    // with itself.
    const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
    const float fx = x - x0, fy = y - y0;
    auto px = [&](int xx, int yy) {
        // Raw premultiplied values are read directly, so the result stays premultiplied, as a
        // shader sample would be.
        const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(yy))[xx];
        return QVector4D(qRed(p), qGreen(p), qBlue(p), qAlpha(p)) / 255.0f;
    };
    // Blends along x within each of the two rows, then blends the rows by fy.
    return (px(x0, y0) * (1 - fx) + px(x1, y0) * fx) * (1 - fy) +
           (px(x0, y1) * (1 - fx) + px(x1, y1) * fx) * fy;
}

TEST_F(KittenReactionRigTest, EntryWarpsAlongTheFlow) {
    // A red square on a transparent canvas warps right along a uniform flow
    // of byte 255 (0.0996 of the texture) while the action frame is empty.
    QImage square(64, 64, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    for (int y = 24; y < 40; ++y) {
        for (int x = 8; x < 24; ++x) {
            square.setPixel(x, y, qRgba(200, 40, 40, 255));
        }
    }
    QImage empty(64, 64, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    QImage flow(16, 8, QImage::Format_ARGB32_Premultiplied);
    // The shift below reads the red channel's distance from 128 as the horizontal displacement;
    // green stays at 128.
    flow.fill(qRgba(255, 128, 0, 255));

    rig->setTexture(stage::Texture::fromImage(square, "square"));
    rig->setAnchorPoint(0.5, 0);
    drive(0.0, "yawn");
    drive(0.2, "yawn");
    ASSERT_TRUE(entering());
    const float w = weight();
    // Swapping in the test pictures after entry has begun keeps the rig's current weight.
    rig->actionTexture->setTextureValue(stage::Texture::fromImage(empty, "empty"));
    rig->flowTexture->setTextureValue(stage::Texture::fromImage(flow, "flow"));

    stage::Renderer renderer;
    const QImage picture = renderer.renderNode(*rig);
    ASSERT_EQ(picture.size(), QSize(320, 320));
    // Worked example: (255 − 128)/255 × 128/640 ≈ 0.498 × 0.2 ≈ 0.0996 of the texture width.
    const float shift = (255.0f - 128.0f) / 255.0f * 128.0f / 640.0f;
    int worst = 0;
    for (int py = 0; py < 320; ++py) {
        for (int px = 0; px < 320; ++px) {
            const float u = (px + 0.5f) / 320, v = 1 - (py + 0.5f) / 320;
            // Each expected pixel is the rest picture sampled w × shift to the left and faded by 1
            // − w; the empty action frame adds nothing.
            const QVector4D expected = lookup(square, u - w * shift, v) * (1 - w);
            const QRgb got = reinterpret_cast<const QRgb*>(picture.constScanLine(py))[px];
            worst = std::max({worst, std::abs(qRed(got) - int(std::lround(expected.x() * 255))),
                              std::abs(qAlpha(got) - int(std::lround(expected.w() * 255)))});
        }
    }
    // Only red and alpha are compared, and a difference of up to 3 levels is allowed for rounding
    // and filtering.
    EXPECT_LE(worst, 3);
    // The square's centre moved right by w x 0.0996 of the sprite.
    const int shiftedCentre = int((16.0f / 64 + w * shift) * 320);
    EXPECT_GT(qAlpha(picture.pixel(shiftedCentre, 160)), 100);
}

} // namespace
