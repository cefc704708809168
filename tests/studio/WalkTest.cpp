/*
 * Tests the walking puppy in layers. GoldenWalkingParts cuts a parts sheet into eight regions, and
 * GoldenWalkingRig turns a walked distance into foot positions, knees, paw placement and sprite
 * layering. GoldenWalkArt maps time to travel and frames, and GoldenWalkScene moves the rig across
 * the view. partsSheet draws a synthetic sheet whose regions carry their index in the red channel,
 * and drawnParts gives eight textures of fixed sizes from which the rig takes its segment sizes.
 */
#include "StudioFixtures.h"

#include "studio/GoldenWalkArt.h"
#include "studio/GoldenWalkScene.h"
#include "studio/GoldenWalkingParts.h"
#include "studio/GoldenWalkingRig.h"

#include "scene/SceneColor.h"

#include <QLineF>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A parts sheet of 400 × 200: regions of 70 × 60 (4,200 pixels) in both
// halves, four above and four below, with `extra` rectangles added.
QImage partsSheet(std::initializer_list<QRect> extra = {}, bool dropLast = false) {
    // Upper regions start at x 20, 115, 210 and 305, lower ones at x 5, 100, 195 and 290, all 70 ×
    // 60. Each region's red value is 200 + 5i, so a cut region can be traced back to i.
    QImage image = studiofixtures::transparent(QSize(400, 200));
    QPainter p(&image);
    for (int i = 0; i < 8; ++i) {
        // Skipping region 7 leaves seven regions, which segment() must reject.
        if (dropLast && i == 7) {
            continue;
        }
        // Lower-half regions start further left than the upper half's.
        const int x = i < 4 ? 20 + i * 95 : 5 + (i - 4) * 95;
        const int y = i < 4 ? 20 : 120;
        p.fillRect(QRect(x, y, 70, 60), QColor(200 + i * 5, 130, 60));
    }
    for (const QRect& r : extra) {
        p.fillRect(r, QColor(10, 10, 10));
    }
    return image;
}

// The sizes are indexed 0 to 7 in the order the rig reads its parts.
FrameList drawnParts() {
    FrameList parts;
    const QSize sizes[8] = {{156, 91}, {111, 111}, {31, 57}, {72, 68},
                            {20, 20},  {30, 90},   {34, 24}, {20, 20}};
    for (int i = 0; i < 8; ++i) {
        parts.push_back(stage::Texture::fromImage(
            studiofixtures::filled(sizes[i], QColor(230, 150, 60)), "parts", i));
    }
    return parts;
}

// After sorting, region i still has red 200 + 5i, so the upper row is first and each row runs left
// to right. Upper and lower starts differ in x, so sorting purely by x would mix the rows.
TEST(WalkingPartsTest, EightRegionsSortUpperHalfFirstThenLeftToRight) {
    const FrameList parts = GoldenWalkingParts::segment(partsSheet());
    ASSERT_EQ(parts.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(parts[std::size_t(i)]->pixelSize(), QSize(70, 60)) << i;
        // The region's own colour tells which it is.
        EXPECT_EQ(parts[std::size_t(i)]->image().pixelColor(10, 10).red(), 200 + i * 5) << i;
    }
}

// The speck rectangles are 23 × 173 = 3,979 pixels and 3 × 3 = 9 pixels, both at or under the
// 4,000-pixel limit, so eight parts remain. With seven regions, segment() prints the count and
// returns nothing.
TEST(WalkingPartsTest, SpecksAreIgnoredAndAWrongCountGivesNone) {
    // Specks of 4,000 pixels or fewer.
    const FrameList withSpecks =
        GoldenWalkingParts::segment(partsSheet({{376, 5, 23, 173}, {2, 190, 3, 3}}));
    EXPECT_EQ(withSpecks.size(), 8u);
    testing::internal::CaptureStdout();
    const FrameList seven = GoldenWalkingParts::segment(partsSheet({}, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Walking parts: expected 8, found 7\n");
    EXPECT_TRUE(seven.empty());
    EXPECT_TRUE(GoldenWalkingParts::segment(std::nullopt).empty());
}

// The L is made of 70 × 50 plus 20 × 80 from (20, 20), so its box is 70 × 80. Local (60, 60) is
// sheet (80, 80), outside both bars, so it stays transparent. Local (5, 60) is sheet (25, 80),
// inside the tall bar, so it is opaque.
TEST(WalkingPartsTest, APartKeepsOnlyItsOwnPixels) {
    // Pixels of the box outside the region itself stay transparent.
    QImage sheet = partsSheet();
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(20, 20, 70, 60), Qt::transparent);
    p.fillRect(QRect(20, 20, 70, 50), QColor(200, 130, 60)); // an L shape
    p.fillRect(QRect(20, 20, 20, 80), QColor(200, 130, 60));
    p.end();
    const FrameList parts = GoldenWalkingParts::segment(sheet);
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[0]->pixelSize(), QSize(70, 80));
    EXPECT_EQ(parts[0]->image().pixelColor(60, 60).alpha(), 0);
    EXPECT_EQ(parts[0]->image().pixelColor(5, 60).alpha(), 255);
}

// The gait repeats every 54 units of distance, so a quarter cycle is 13.5. Leg 0's phase is
// distance / 54 + 0.25, and its swing begins at phase 0.72. At 0.86 of a cycle, leg 2 is at the
// height of its swing, 18 above the planted y of 9.
TEST(WalkingRigTest, GaitAtDistanceZero) {
    struct Case {
        int leg;
        bool planted;
        QPointF point;
    };
    const Case cases[] = {{0, true, {-53.94, 9}},
                          {1, false, {-8.80, 16.96}},
                          {2, true, {37.56, 9}},
                          {3, true, {82.56, 15}}};
    for (const Case& c : cases) {
        const auto [planted, point] = GoldenWalkingRig::footPosition(c.leg, 0);
        EXPECT_EQ(planted, c.planted) << c.leg;
        EXPECT_NEAR(point.x(), c.point.x(), 0.01) << c.leg;
        EXPECT_NEAR(point.y(), c.point.y(), 0.01) << c.leg;
        // One cycle later, the same.
        const auto [again, later] = GoldenWalkingRig::footPosition(c.leg, 54);
        EXPECT_EQ(again, planted);
        EXPECT_NEAR(later.x(), point.x(), 1e-9);
    }
    // A quarter cycle: leg 3 lifts, the others stand.
    for (int leg = 0; leg < 4; ++leg) {
        EXPECT_EQ(GoldenWalkingRig::footPosition(leg, 13.5).first, leg != 3) << leg;
    }
    // The swing starts at exactly 0.72; mid-swing lifts the full 18 points.
    EXPECT_FALSE(GoldenWalkingRig::footPosition(0, 25.38).first); // 25.38 / 54 + 0.25 = 0.72
    EXPECT_TRUE(GoldenWalkingRig::footPosition(0, 25.37).first);
    EXPECT_NEAR(GoldenWalkingRig::footPosition(2, 0.86 * 54).second.y(), 9 + 18, 1e-9);
}

// Segment heights come out as 57 and 55, and widths come from the part sizes. The front knee lies
// on the tail side of the midpoint between x −43 and the paw's x of −53.94. kneePosition keeps the
// hip-to-knee length at 49 whatever the drop, and a foot almost on the hip leaves the knee 49
// straight below (100 − 49 = 51).
TEST(WalkingRigTest, KneesKeepTheSegmentLengths) {
    const FrameList parts = drawnParts();
    GoldenWalkingRig drawn(&parts);
    drawn.pose(0, 0, 0);
    const QPointF knee = drawn.joints[0]->position();
    EXPECT_NEAR(knee.x(), -31.59, 0.01);
    EXPECT_NEAR(knee.y(), 50.35, 0.01);
    EXPECT_NEAR(drawn.upper[0]->size().height(), 57, 1e-6);
    EXPECT_NEAR(drawn.lower[0]->size().height(), 55, 1e-6);
    EXPECT_EQ(drawn.upper[0]->size().width(), 27);
    EXPECT_EQ(drawn.upper[2]->size().width(), 36);
    EXPECT_EQ(drawn.lower[3]->size().width(), 22);
    // Front knees bend toward the tail (+x), hind knees toward the head.
    EXPECT_GT(knee.x(), -43 + (-53.94 + 43) / 2);
    EXPECT_LT(drawn.joints[2]->position().x(), 57);
    // Out of reach the knee still keeps the upper segment's length; with no
    // reach at all the leg hangs straight down.
    const QPointF hip(10, 100);
    for (double drop : {96.0, 120.0, 300.0}) {
        const QPointF k = GoldenWalkingRig::kneePosition(hip, hip - QPointF(5, drop), 1);
        EXPECT_NEAR(QLineF(hip, k).length(), 49, 1e-9) << drop;
    }
    EXPECT_EQ(GoldenWalkingRig::kneePosition(hip, hip + QPointF(0.3, -0.2), -1), QPointF(10, 51));
}

// At full stop blend, each paw sits on its footRests point, while contacts still report the gait's
// point and planted state for that distance. With the last argument at 0.5, paw 0's x is halfway
// between rest x −48 and the gait x.
TEST(WalkingRigTest, StopBlendPutsPawsOnTheirRestPointsButContactsReportTheGait) {
    const FrameList parts = drawnParts();
    GoldenWalkingRig rig(&parts);
    for (double distance : {0.0, 17.0, 40.5}) {
        rig.pose(distance, 1, 1);
        ASSERT_EQ(rig.contacts.size(), 4u);
        for (int leg = 0; leg < 4; ++leg) {
            const auto [restX, restY] = GoldenWalkingRig::footRests[std::size_t(leg)];
            EXPECT_NEAR(rig.paws[std::size_t(leg)]->position().x(), restX, 1e-9);
            EXPECT_NEAR(rig.paws[std::size_t(leg)]->position().y(), restY, 1e-9);
            const auto [planted, gait] = GoldenWalkingRig::footPosition(leg, distance);
            EXPECT_EQ(rig.contacts[std::size_t(leg)].point, gait);
            EXPECT_EQ(rig.contacts[std::size_t(leg)].planted, planted);
        }
    }
    rig.pose(10, 0, 0.5);
    const auto [p, gait] = GoldenWalkingRig::footPosition(0, 10);
    EXPECT_NEAR(rig.paws[0]->position().x(), (-48 + gait.x()) / 2, 1e-9);
}

// The table fixes each node's z order. Ear 0 is mirrored by an x scale of −1. Far legs (odd
// indices) are tinted systemBrown at a blend of 0.15, while each joint's patch stays untinted.
TEST(WalkingRigTest, LayersAndTint) {
    const FrameList parts = drawnParts();
    GoldenWalkingRig rig(&parts);
    struct Case {
        stage::NodePtr node;
        double z;
    };
    const Case cases[] = {
        {rig.torso, 2},      {rig.head, 5},     {rig.tail, 2.5},      {rig.ears[0], -1},
        {rig.ears[1], 1},    {rig.rump, 4},     {rig.upper[0], 1.5},  {rig.upper[1], 0},
        {rig.upper[2], 1.5}, {rig.upper[3], 0}, {rig.lower[0], 3},    {rig.lower[1], 0},
        {rig.paws[2], 3},    {rig.paws[3], 0},  {rig.joints[0], 3.5}, {rig.joints[1], 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->zPosition(), c.z);
    }
    EXPECT_EQ(rig.ears[0]->xScale(), -1);
    for (int leg = 0; leg < 4; ++leg) {
        const bool far = leg % 2 == 1;
        for (const auto& sprite : {rig.upper[std::size_t(leg)], rig.lower[std::size_t(leg)],
                                   rig.paws[std::size_t(leg)]}) {
            EXPECT_EQ(sprite->colorBlendFactor(), far ? 0.15 : 0) << leg;
            if (far) {
                EXPECT_EQ(sprite->color(), SceneColor::systemBrown());
            }
        }
        const auto& patch = rig.joints[std::size_t(leg)]->children().front();
        EXPECT_EQ(std::static_pointer_cast<stage::SpriteNode>(patch)->colorBlendFactor(), 0);
    }
    // Children in their order: torso, head, tail, then per leg patch, upper,
    // lower, paw, then the rump.
    ASSERT_EQ(rig.children().size(), 20u);
    EXPECT_EQ(rig.children()[0], rig.torso);
    EXPECT_EQ(rig.children()[1], rig.head);
    EXPECT_EQ(rig.children()[3], rig.joints[0]);
    EXPECT_EQ(rig.children()[6], rig.paws[0]);
    EXPECT_EQ(rig.children().back(), rig.rump);
    EXPECT_EQ(rig.head->children().size(), 3u);
    EXPECT_EQ(rig.rump->children().front()->calculateAccumulatedFrame().size(), QSizeF(62, 62));
}

// With seven frames instead of eight, the rig adds no children but keeps its nodes non-null, and
// pose() still fills four contacts.
TEST(WalkingRigTest, WithoutItsPartsTheRigIsEmptyButStillReportsTheGait) {
    const FrameList seven = studiofixtures::frames(7);
    GoldenWalkingRig rig(&seven);
    EXPECT_TRUE(rig.children().empty());
    ASSERT_TRUE(rig.torso && rig.head && rig.rump);
    EXPECT_EQ(rig.joints.size(), 4u);
    rig.pose(20, 1, 0);
    EXPECT_EQ(rig.contacts.size(), 4u);
    EXPECT_TRUE(rig.calculateAccumulatedFrame().isEmpty());
}

// For widths 760 to 850 there are 6 cycles of 54, so travel ends at 324. At 3.1 s, halfway through
// the walk from 0.6 s to 5.6 s, it is 3 × 54 = 162. A width of 200 gives 2 cycles and 108.
// stopBlend runs from 0 at 5.6 s, through 0.5 at 5.9 s, to 1 at 6.2 s.
TEST(WalkSceneTest, TravelStopCapAndCycles) {
    for (double width : {760.0, 800.0, 850.0}) {
        EXPECT_EQ(GoldenWalkArt::cycles(width), 6);
        EXPECT_EQ(GoldenWalkArt::travel(0, width), 0);
        EXPECT_EQ(GoldenWalkArt::travel(0.6, width), 0);
        EXPECT_NEAR(GoldenWalkArt::travel(3.1, width), 162, 1e-9);
        EXPECT_EQ(GoldenWalkArt::travel(5.6, width), 324);
        EXPECT_EQ(GoldenWalkArt::travel(9, width), 324);
    }
    EXPECT_EQ(GoldenWalkArt::cycles(200), 2);
    EXPECT_EQ(GoldenWalkArt::travel(6, 200), 108);
    EXPECT_NEAR(GoldenWalkScene::stopBlend(5.9), 0.5, 1e-9);
    EXPECT_EQ(GoldenWalkScene::stopBlend(6.2), 1);
    EXPECT_EQ(GoldenWalkScene::stopBlend(5.6), 0);

    // Frames step with travel: none before 0.6 s, 48 positions over 6 cycles.
    EXPECT_EQ(GoldenWalkArt::frameIndex(0.3, 850), 0);
    // Six cycles of 8 frame positions make 48. Position 24 at 3.1 s is half of that, and once the
    // walk ends the frame index reads 0.
    EXPECT_EQ(GoldenWalkArt::framePosition(5.6, 850), 48);
    EXPECT_EQ(GoldenWalkArt::framePosition(8, 850), 48);
    EXPECT_EQ(GoldenWalkArt::frameIndex(8, 850), 0);
    const auto [fraction, whole] = GoldenWalkArt::frameBlend(3.1, 850);
    EXPECT_NEAR(whole + fraction, 24, 1e-9);

    const FrameList parts = drawnParts();
    GoldenWalkScene scene(QSizeF(850, 380), &parts);
    EXPECT_EQ(scene.puppy->position(), QPointF(646, 42));
    // After the first update, 100 steps each clamped to 0.1 would add 10 s, yet elapsed stops at
    // 6.5. The puppy ends 324 left of its start, 646 − 324 = 322, and replay puts it back.
    double t = 7;
    scene.update(t);
    for (int i = 0; i < 100; ++i) {
        scene.update(t += 0.25); // steps above 0.1 count as 0.1
    }
    EXPECT_EQ(scene.elapsed, 6.5);
    EXPECT_EQ(scene.puppy->position(), QPointF(322, 42));
    scene.replay();
    EXPECT_EQ(scene.elapsed, 0);
    EXPECT_EQ(scene.puppy->position(), QPointF(646, 42));
}

// The scene is sampled at 240 steps a second through the walk. For every leg planted in two
// consecutive samples, its world x (puppy x plus paw x) must not move by more than 1e-6.
TEST(WalkSceneTest, PlantedPawsHoldTheirPlaceOnTheGround) {
    const FrameList parts = drawnParts();
    GoldenWalkScene scene(QSizeF(850, 380), &parts);
    const double dt = 1.0 / 240;
    for (double t = 0.6; t < 5.6; t += dt) {
        scene.show(t);
        std::array<double, 4> before{};
        std::array<bool, 4> planted{};
        for (std::size_t l = 0; l < 4; ++l) {
            before[l] = scene.puppy->position().x() + scene.puppy->contacts[l].point.x();
            planted[l] = scene.puppy->contacts[l].planted;
        }
        scene.show(t + dt);
        for (std::size_t l = 0; l < 4; ++l) {
            if (planted[l] && scene.puppy->contacts[l].planted) {
                const double after =
                    scene.puppy->position().x() + scene.puppy->paws[l]->position().x();
                ASSERT_NEAR(after, before[l], 1e-6) << "leg " << l << " at " << t;
            }
        }
    }
}

} // namespace
