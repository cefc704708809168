#include "Fixtures.h"

#include "studio/cutting/PartsSegmentation.h"

#include <gtest/gtest.h>

using fixtures::blocks;
using fixtures::clear;

namespace {

// Eight 70 × 70 blocks (4900 pixels each) on a 700 × 300 sheet, four in each half,
// drawn so that discovery order is not the sorted order: the lower half's blocks start
// higher than some of the upper half's, and columns are shuffled.
QImage eightParts() {
    QImage sheet = clear(700, 300);
    blocks(sheet, {
                      QRect(400, 10, 70, 70),  // upper, 3rd by column
                      QRect(10, 60, 70, 70),   // upper (centre row 94), 1st
                      QRect(600, 5, 70, 70),   // upper, 4th
                      QRect(200, 75, 70, 70),  // upper (centre 109 < 150), 2nd
                      QRect(500, 160, 70, 70), // lower, 3rd
                      QRect(5, 200, 70, 70),   // lower, 1st
                      QRect(620, 220, 70, 70), // lower, 4th
                      QRect(300, 151, 70, 70), // lower (centre 185), 2nd
                  });
    return sheet;
}

} // namespace

TEST(PartsSegmentation, EightRegionsSortUpperHalfFirstThenByColumn) {
    const PartsSegmentation::Result r = PartsSegmentation::cut(eightParts());
    ASSERT_EQ(r.parts.size(), 8u);
    const int lefts[] = {10, 200, 400, 600, 5, 300, 500, 620};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.kept[size_t(i)].box.left(), lefts[i]) << "part " << i;
        EXPECT_EQ(r.kept[size_t(i)].pixels, 4900);
        EXPECT_EQ(r.parts[size_t(i)].size(), QSize(70, 70));
    }
}

TEST(PartsSegmentation, CountsSpecksAndConnectivity) {
    struct Case {
        const char* what;
        std::initializer_list<QRect> extra;
        int alpha;
        size_t kept;
        size_t regions;
    };
    const Case cases[] = {
        {"a speck of exactly 4000 pixels is dropped", {QRect(100, 200, 40, 100)}, 255, 8, 9},
        {"4001 pixels make a ninth part: no parts",
         {QRect(100, 200, 40, 100), QRect(140, 200, 1, 1)},
         255,
         9,
         9},
        {"alpha 20 is not visible", {QRect(100, 150, 80, 80)}, 20, 8, 8},
        {"alpha 21 is", {QRect(100, 150, 80, 80)}, 21, 9, 9},
    };
    for (const Case& c : cases) {
        QImage sheet = eightParts();
        blocks(sheet, c.extra, c.alpha);
        const PartsSegmentation::Result r = PartsSegmentation::cut(sheet);
        EXPECT_EQ(r.kept.size(), c.kept) << c.what;
        EXPECT_EQ(r.parts.size(), c.kept == 8 ? 8u : 0u) << c.what;
        EXPECT_EQ(PartsSegmentation::regions(sheet).size(), c.regions) << c.what;
    }
    // Seven parts give no parts, and say how many they found.
    QImage seven = clear(700, 300);
    blocks(seven, {QRect(0, 0, 70, 70), QRect(100, 0, 70, 70), QRect(200, 0, 70, 70),
                   QRect(300, 0, 70, 70), QRect(0, 200, 70, 70), QRect(100, 200, 70, 70),
                   QRect(200, 200, 70, 70)});
    const PartsSegmentation::Result r = PartsSegmentation::cut(seven);
    EXPECT_TRUE(r.parts.empty());
    EXPECT_EQ(r.kept.size(), 7u);
    // Blocks that touch only at a corner are two regions; sharing an edge makes one.
    QImage diagonal = clear(20, 20);
    blocks(diagonal, {QRect(0, 0, 5, 5), QRect(5, 5, 5, 5)});
    EXPECT_EQ(PartsSegmentation::regions(diagonal).size(), 2u);
    QImage side = clear(20, 20);
    blocks(side, {QRect(0, 0, 5, 5), QRect(5, 0, 5, 5)});
    EXPECT_EQ(PartsSegmentation::regions(side).size(), 1u);
}

TEST(PartsSegmentation, APartHoldsOnlyItsOwnPixels) {
    // An L-shaped part whose box also holds a speck and the corner of another part.
    QImage sheet = clear(700, 300);
    blocks(sheet, {QRect(10, 10, 30, 150), QRect(10, 130, 150, 30)}); // the L, 8100 pixels
    blocks(sheet, {QRect(100, 20, 10, 10)});                          // speck in its box
    blocks(sheet, {QRect(200, 10, 70, 70), QRect(300, 10, 70, 70), QRect(400, 10, 70, 70),
                   QRect(200, 200, 70, 70), QRect(300, 200, 70, 70), QRect(400, 200, 70, 70),
                   QRect(500, 200, 70, 70)});
    sheet.setPixelColor(120, 40, QColor(10, 20, 30, 77)); // a lone translucent pixel
    const PartsSegmentation::Result r = PartsSegmentation::cut(sheet);
    ASSERT_EQ(r.parts.size(), 8u);
    const QImage& part = r.parts[0];
    ASSERT_EQ(part.size(), QSize(150, 150));
    EXPECT_EQ(qAlpha(part.pixel(5, 5)), 255);     // the L's upright
    EXPECT_EQ(qAlpha(part.pixel(100, 140)), 255); // its foot
    EXPECT_EQ(qAlpha(part.pixel(95, 15)), 0);     // the speck is not copied
    EXPECT_EQ(qAlpha(part.pixel(110, 30)), 0);    // nor the lone translucent pixel
    // Pixels are copied as they are, premultiplied.
    const QRgb copied = part.pixel(0, 0);
    EXPECT_EQ(copied, sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(10, 10));
}
