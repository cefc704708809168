/*
 * Checks the companion picture's panel metrics, its size scale per breed and its ground offsets.
 * The panel is 784 × 524 times a fixed factor and the size, plus 24, rounded up.
 */
#include "scene/CompanionVisualSize.h"

#include <gtest/gtest.h>

TEST(CompanionVisualSize, MetricsForTheDefaultSize) {
    // For size 1: 784 × 0.491363… + 24 = 409.2 rounds up to 410, 524 × 0.491363… + 24 = 281.5
    // rounds up to 282, and the anchor is half the width.
    const auto m = CompanionVisualSize::metrics(1);
    EXPECT_EQ(m.panelWidth, 410);
    EXPECT_EQ(m.panelHeight, 282);
    EXPECT_EQ(m.anchorX, 205);
    EXPECT_DOUBLE_EQ(m.groundY, 63.17060909090909);
}

TEST(CompanionVisualSize, MetricsRoundThePanelUpToWholePoints) {
    for (double s : {0.6, 0.8, 1.2, 1.45}) {
        const auto m = CompanionVisualSize::metrics(s);
        EXPECT_EQ(m.panelWidth, std::ceil(784 * 0.49136363636363645 * s + 24)) << s;
        EXPECT_EQ(m.panelHeight, std::ceil(524 * 0.49136363636363645 * s + 24)) << s;
        EXPECT_EQ(m.anchorX, m.panelWidth / 2) << s;
    }
}

TEST(CompanionVisualSize, OnlyDrawnBreedsGrowWithAge) {
    // Only labrador gets the product of both values (0.72 × 1.2 = 0.864); golden and tabby get the
    // third argument unchanged.
    EXPECT_DOUBLE_EQ(CompanionVisualSize::scale("labrador", 0.72, 1.2), 0.864);
    EXPECT_DOUBLE_EQ(CompanionVisualSize::scale("golden", 0.72, 1.2), 1.2);
    EXPECT_DOUBLE_EQ(CompanionVisualSize::scale("tabby", 0.72, 0.8), 0.8);
}

TEST(CompanionVisualSize, GroundOffsets) {
    struct Case {
        const char* breed;
        double scale;
        double offset;
    };
    for (const Case& c : {Case{"tabby", 1, 54}, Case{"golden", 1, 13}, Case{"persian", 1, 0},
                          Case{"golden", 0, 8}, Case{"tabby", 0, 8}}) {
        EXPECT_EQ(CompanionVisualSize::groundOffset(c.breed, c.scale), c.offset)
            << c.breed << " " << c.scale;
    }
}
