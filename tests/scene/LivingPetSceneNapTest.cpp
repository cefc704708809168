/*
 * Checks naps. It covers the bed's size taken from its picture and the fallback oval, how a drawn
 * pet is lifted into the bed with a bobbing z z z label, and that kittens curl up with no bed. It
 * also covers that a second nap is ignored and that waking clears the nap and restarts the idle
 * deadline. The last test sweeps both clip pets through every size preference to keep the label
 * inside the panel and above the head.
 */
#include "SceneTestSupport.h"

#include "scene/CompanionVisualSize.h"
#include "scene/GoldenReferenceRig.h"

#include <gtest/gtest.h>

TEST(LivingPetSceneNap, BedSizeFollowsThePicture) {
    // The width is always 148 and the height follows the picture's ratio, kept between 65 and 115.
    // 296 x 100 gives 50, raised to 65; 148 x 148 gives 148, cut to 115; 200 x 100 gives 74.
    EXPECT_EQ(LivingPetScene::bedSize(QSize(296, 100)), QSizeF(148, 65));
    EXPECT_EQ(LivingPetScene::bedSize(QSize(148, 148)), QSizeF(148, 115));
    EXPECT_EQ(LivingPetScene::bedSize(QSize(200, 100)), QSizeF(148, 74));
}

TEST(LivingPetSceneNap, ADrawnPetSleepsInItsBed) {
    SceneHarness h("labrador");
    h.scene->setGrowth(0.8);
    h.scene->sleep("no-such-bed");
    EXPECT_TRUE(h.scene->isSleeping);
    EXPECT_EQ(h.scene->bedStyle, "no-such-bed");
    EXPECT_EQ(h.scene->motion, PetMotion::sleep);
    EXPECT_EQ(h.statuses.last(), "Napping");
    ASSERT_TRUE(h.scene->bedNode && h.scene->sleepLabel);
    // No picture for the id: the purple oval.
    EXPECT_EQ(h.scene->bedNode->size(), QSizeF(118, 42));
    EXPECT_EQ(h.scene->bedNode->anchorPoint(), QPointF(0.5, 0));
    EXPECT_EQ(h.scene->bedNode->zPosition(), -2);
    EXPECT_EQ(h.scene->sleepLabel->text(), "z z z");
    EXPECT_EQ(h.scene->sleepLabel->fontName(), "AvenirNext-DemiBold");
    EXPECT_EQ(h.scene->sleepLabel->fontSize(), 16);

    h.run(0.5);
    const double scale = 0.8 * 0.94;
    // The drawn pet is lifted 14 points, scaled with the rig, to lie in the bed at ground 12.
    EXPECT_DOUBLE_EQ(h.scene->rig->position().y(), 12 + 14 * scale);
    // The bed sits at mid-width, 3 points below the ground line; its zPosition of -2 keeps it
    // behind the pet.
    EXPECT_EQ(h.scene->bedNode->position(), QPointF(205, 9));
    EXPECT_DOUBLE_EQ(h.scene->bedNode->xScale(), scale);
    EXPECT_DOUBLE_EQ(h.scene->sleepLabel->position().x(), 205 + 35 * scale);
    const QRectF frame = h.scene->rig->calculateAccumulatedFrame();
    // The label floats 10 points above the top of the rig's accumulated frame and bobs 5 points
    // with sin(1.5 clock). Its alpha pulses with the same phase.
    EXPECT_NEAR(h.scene->sleepLabel->position().y(),
                frame.y() + frame.height() + 10 + 5 * std::sin(1.5 * h.scene->clock), 1e-9);
    EXPECT_NEAR(h.scene->sleepLabel->alpha(), 0.55 + 0.2 * std::sin(1.5 * h.scene->clock), 1e-9);
    // The sleeping drawn pet's eyes are squeezed to 0.07 of their height.
    EXPECT_NEAR(h.scene->rig->leftEye->yScale(), 0.07, 1e-12);
}

TEST(LivingPetSceneNap, AShopBedIsDrawnFromItsPicture) {
    SceneHarness h("corgi");
    h.scene->sleep("nest");
    ASSERT_TRUE(h.scene->bedNode);
    ASSERT_TRUE(h.scene->bedNode->texture());
    EXPECT_EQ(h.scene->bedNode->size().width(), 148);
    EXPECT_GE(h.scene->bedNode->size().height(), 65);
    EXPECT_LE(h.scene->bedNode->size().height(), 115);
    EXPECT_EQ(h.scene->bedNode->parent(), h.scene.get());
}

TEST(LivingPetSceneNap, TheKittenCurlsUpWithoutABed) {
    SceneHarness h("tabby");
    h.scene->homeX = 180;
    h.scene->sleep("nest");
    EXPECT_TRUE(h.scene->isSleeping);
    EXPECT_FALSE(h.scene->bedNode || h.scene->sleepLabel);
    // Without a bed the kitten sits at its home x on the ground line and stays there while asleep.
    EXPECT_EQ(h.scene->rig->position(), QPointF(180, 12));
    h.run(0.2);
    EXPECT_EQ(h.scene->rig->position(), QPointF(180, 12)); // not lifted
}

TEST(LivingPetSceneNap, ASecondNapChangesNothing) {
    SceneHarness h("beagle");
    h.scene->sleep("nest");
    const auto bed = h.scene->bedNode;
    const int statuses = h.statuses.size();
    // A nap while already asleep keeps the first bed style and node and reports nothing.
    h.scene->sleep("cloud-bed");
    EXPECT_EQ(h.scene->bedStyle, "nest");
    EXPECT_EQ(h.scene->bedNode, bed);
    EXPECT_EQ(h.statuses.size(), statuses);
}

TEST(LivingPetSceneNap, WakingUp) {
    SceneHarness h("persian");
    h.scene->wakeUp(); // not asleep: nothing
    EXPECT_TRUE(h.statuses.isEmpty());
    h.scene->sleep("nest");
    const auto bed = h.scene->bedNode;
    h.run(3);
    h.scene->wakeUp();
    EXPECT_FALSE(h.scene->isSleeping || h.scene->bedNode || h.scene->sleepLabel);
    EXPECT_EQ(bed->parent(), nullptr);
    EXPECT_EQ(h.statuses.last(), "Relaxing");
    // Waking restarts the idle deadline 8 s out, detaches the bed and keeps the chosen bed style
    // for next time.
    EXPECT_DOUBLE_EQ(h.scene->nextIdle, h.scene->clock + 8);
    EXPECT_EQ(h.scene->bedStyle, "nest");
}

TEST(LivingPetSceneNap, ThePuppySleepsInItsBedWithoutBeingLifted) {
    SceneHarness h("golden");
    h.scene->sleep("nest");
    ASSERT_TRUE(h.scene->bedNode && h.scene->sleepLabel);
    h.run(1);
    // Unlike the drawn breeds, the golden clip pet stays on the ground and plays its own sleep
    // clip, which records when it started.
    EXPECT_EQ(h.scene->rig->position().y(), 12);
    EXPECT_EQ(h.scene->rig->golden->isHidden(), false);
    EXPECT_TRUE(h.scene->rig->golden->sleepStart.has_value());
}

// The nap label floats fully inside the panel and above the sleeping head,
// for both clip pets at every size preference, through its whole bob.
TEST(LivingPetSceneNap, TheLabelStaysInsideThePanelAboveTheHead) {
    for (const char* breed : {"golden", "tabby"}) {
        for (double scale : {0.8, 0.9, 1.0}) {
            // Each size preference gives its own panel, anchor and ground, and the breed's growth
            // for that preference.
            const auto m = CompanionVisualSize::metrics(scale);
            const QRectF panel(0, 0, m.panelWidth, m.panelHeight);
            SceneHarness h(breed, panel.size());
            h.scene->placeRig(m.anchorX, m.groundY);
            h.scene->setGrowth(CompanionVisualSize::scale(breed, 1, scale));
            h.scene->sleep("nest");
            h.run(1);
            // A pet with no label is skipped; the message holds if any other breed lacks one.
            if (!h.scene->sleepLabel) {
                EXPECT_STREQ(breed, "tabby") << "only the kitten naps without a label";
                continue;
            }
            // 17 steps of 0.25 s cover 4.25 s, more than one period of a sin(1.5 t) bob (about
            // 4.19 s), so both extremes are sampled.
            for (int step = 0; step < 17; ++step) {
                h.run(0.25);
                const QRectF label = h.scene->sleepLabel->frame();
                const QRectF pet = paintedBounds(petPicture(*h.scene));
                EXPECT_TRUE(panel.contains(label))
                    << breed << " at " << scale << ": label " << label.x() << ", " << label.y()
                    << " " << label.width() << " x " << label.height();
                // Allows half a point of overlap with the painted top of the pet.
                EXPECT_GE(label.y(), pet.y() + pet.height() - 0.5)
                    << breed << " at " << scale << ": the label dips into the head";
            }
        }
    }
}
