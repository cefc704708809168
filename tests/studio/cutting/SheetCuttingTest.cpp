// Sheet cells, paw-band and ground offsets, the greeting trim and the layer halves.
#include "Fixtures.h"

#include "studio/cutting/FrameAlignment.h"
#include "studio/cutting/GreetingTrim.h"
#include "studio/cutting/LayerHalves.h"
#include "studio/cutting/SheetCells.h"

#include <gtest/gtest.h>

using fixtures::blocks;
using fixtures::clear;

TEST(SheetCells, CellsInReadingOrderWithIntegerDivision) {
    struct Case {
        QSize sheet;
        int columns, rows;
        size_t count;
        int index;
        QRect cell;
    };
    // Even sheets give 1024 div 4 = 256 and 1536 div 6 = 256, and cell 5 is row 1, column 1. For
    // 1030 × 1541, cell 3 starts at 3 · 1030 div 4 = 772 and is 1030 div 4 = 257 wide. Cell 22 is
    // row 5, column 2: 2 · 1030 div 4 = 515 and 5 · 1541 div 6 = 1284.
    const Case cases[] = {
        {{1024, 1536}, 4, 6, 24, 0, {0, 0, 256, 256}},
        {{1024, 1536}, 4, 6, 24, 5, {256, 256, 256, 256}},
        {{1024, 1536}, 4, 6, 24, 23, {768, 1280, 256, 256}},
        // Uneven sizes: origins by (i × W) div 4, sizes W div 4 and H div 6.
        {{1030, 1541}, 4, 6, 24, 3, {772, 0, 257, 256}},
        {{1030, 1541}, 4, 6, 24, 22, {515, 1284, 257, 256}},
        // The walk sheet and the flow atlases: 4 by 2.
        {{1536, 768}, 4, 2, 8, 4, {0, 384, 384, 384}},
        {{1536, 768}, 4, 2, 8, 7, {1152, 384, 384, 384}},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> cells = SheetCells::rects(c.sheet, c.columns, c.rows);
        ASSERT_EQ(cells.size(), c.count) << c.sheet.width() << " x " << c.sheet.height();
        EXPECT_EQ(cells[size_t(c.index)], c.cell) << "cell " << c.index;
    }
}

TEST(SheetCells, CellsThatCannotBeCutAreSkipped) {
    // Without a grid the sheet is cut 4 × 6, as the 24 cells cut below show; 3 div 4 leaves cells
    // 0 wide.
    EXPECT_TRUE(SheetCells::rects({3, 600}).empty()); // cells 0 pixels wide
    // 5 div 6 leaves cells 0 pixels tall.
    EXPECT_TRUE(SheetCells::rects({400, 5}).empty());
    EXPECT_TRUE(SheetCells::rects({0, 0}).empty());
    EXPECT_TRUE(SheetCells::cut(QImage()).empty());
    // Cut pictures are copies of the cells.
    QImage sheet = clear(8, 12);
    // Cells of this 8 × 12 sheet are 2 × 2, so the block sits in row 1, column 1, which reading
    // order numbers 5.
    blocks(sheet, {QRect(2, 2, 2, 2)}); // cell 1 of a 4 × 6 sheet of 2 × 2 cells
    const std::vector<QImage> cut = SheetCells::cut(sheet);
    ASSERT_EQ(cut.size(), 24u);
    EXPECT_EQ(qAlpha(cut[5].pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(cut[0].pixel(0, 0)), 0);
}

TEST(FrameAlignment, PawBandOffsets) {
    // A 100 × 100 frame: the band is rows 86..99, columns 20..60 (61 excluded).
    struct Case {
        const char* what;
        std::initializer_list<QRect> paws;
        int alpha;
        QPointF offset;
    };
    // Every case fits offset = (40.5 − paw centre, paw bottom − 96.5), where 40.5 is the middle of
    // columns 20 to 61. Paws on 30..50 ending on row 96 give (0.5, −0.5), and 30..51 ending on 99
    // give (0, 2.5). An empty band behaves as centre 50 and bottom 0. Only alpha above 128 counts
    // as opaque.
    const Case cases[] = {
        {"empty band keeps the starting extent", {}, 255, {40.5 - 50, -96.5}},
        {"paws centred at 40 on row 96", {QRect(QPoint(30, 90), QPoint(50, 96))}, 255, {0.5, -0.5}},
        {"a real-number centre", {QRect(QPoint(30, 90), QPoint(51, 99))}, 255, {0.0, 2.5}},
        {"outside the band's columns does not count",
         {QRect(QPoint(30, 90), QPoint(50, 96)), QRect(QPoint(61, 80), QPoint(90, 99)),
          QRect(QPoint(0, 99), QPoint(19, 99))},
         255,
         {0.5, -0.5}},
        {"above the band does not count",
         {QRect(QPoint(30, 90), QPoint(50, 96)), QRect(QPoint(20, 10), QPoint(60, 85))},
         255,
         {0.5, -0.5}},
        {"alpha 128 is not opaque",
         {QRect(QPoint(30, 90), QPoint(50, 96))},
         128,
         {40.5 - 50, -96.5}},
        {"alpha 129 is", {QRect(QPoint(30, 90), QPoint(50, 96))}, 129, {0.5, -0.5}},
    };
    for (const Case& c : cases) {
        QImage frame = clear(100, 100);
        blocks(frame, c.paws, c.alpha);
        const QPointF offset = FrameAlignment::pawOffset(frame);
        EXPECT_DOUBLE_EQ(offset.x(), c.offset.x()) << c.what;
        EXPECT_DOUBLE_EQ(offset.y(), c.offset.y()) << c.what;
    }
}

TEST(FrameAlignment, FramesOfASheetAndOtherFormats) {
    // The same paws in cell 1 of a two-cell sheet, in a straight-alpha RGBA format.
    QImage sheet = clear(200, 100, QImage::Format_RGBA8888);
    blocks(sheet, {QRect(QPoint(130, 90), QPoint(150, 96))});
    // The paws at 130..150 sit at 30..50 inside the cell, so the offset matches the single-frame
    // case.
    const QPointF offset = FrameAlignment::pawOffset(sheet, QRect(100, 0, 100, 100));
    EXPECT_DOUBLE_EQ(offset.x(), 0.5);
    EXPECT_DOUBLE_EQ(offset.y(), -0.5);
    // The band is reported in the cell's own coordinates, not the sheet's.
    const FrameAlignment::PawBand band = FrameAlignment::pawBand(sheet, QRect(100, 0, 100, 100));
    EXPECT_EQ(band.left, 30);
    EXPECT_EQ(band.right, 50);
    EXPECT_EQ(band.bottom, 96);
    EXPECT_TRUE(band.any);
}

TEST(FrameAlignment, GroundOffsetsOfStretchFrames) {
    QImage frame = clear(100, 100);
    EXPECT_EQ(FrameAlignment::groundOffset(frame), QPointF(0, 0));
    // An empty frame has no opaque row, reported as −1, and its ground offset is zero rather than
    // derived from −1.
    EXPECT_EQ(FrameAlignment::lowestOpaqueRow(frame), -1);
    blocks(frame, {QRect(QPoint(0, 10), QPoint(99, 80))});
    // Alpha 100 lies below the opacity threshold, so row 80 stays the lowest opaque row.
    blocks(frame, {QRect(QPoint(90, 95), QPoint(99, 99))}, 100); // faint: not ground
    EXPECT_EQ(FrameAlignment::lowestOpaqueRow(frame), 80);
    const QPointF g = FrameAlignment::groundOffset(frame);
    EXPECT_DOUBLE_EQ(g.x(), 0);
    // The lowest opaque row 80 is measured against the same 96.5 baseline as the paws: 80 − 96.5 =
    // −16.5.
    EXPECT_DOUBLE_EQ(g.y(), 80 - 96.5);
}

TEST(GreetingTrim, OutlinePlusTwoPixelsKeptInTheCell) {
    struct Case {
        const char* what;
        std::initializer_list<QRect> shape;
        int alpha;
        std::optional<QRect> trim;
    };
    // The visible box grows two pixels on each side and keeps that size when its origin is pushed
    // to 0, then is cut to the cell. Shape 1..9 grows to 13 wide at −1, moves to 0 and gives width
    // 13. Shape 0..62 grows to 67 wide and is cut to 64. Shape 50..63 starts at 48 and is cut to
    // 16. A single row or column gives nothing.
    const Case cases[] = {
        {"inside", {QRect(QPoint(10, 20), QPoint(29, 39))}, 255, QRect(8, 18, 24, 24)},
        {"touching the left and top edges: origin 0, cut to the cell",
         {QRect(QPoint(0, 0), QPoint(62, 9))},
         255,
         QRect(0, 0, 64, 14)},
        {"one pixel from the left edge",
         {QRect(QPoint(1, 5), QPoint(9, 9))},
         255,
         QRect(0, 3, 13, 9)},
        {"touching the right and bottom edges",
         {QRect(QPoint(50, 50), QPoint(63, 63))},
         255,
         QRect(48, 48, 16, 16)},
        {"alpha 24 is not visible", {QRect(QPoint(10, 20), QPoint(29, 39))}, 24, std::nullopt},
        {"alpha 25 is", {QRect(QPoint(10, 20), QPoint(29, 39))}, 25, QRect(8, 18, 24, 24)},
        {"one column", {QRect(QPoint(10, 20), QPoint(10, 39))}, 255, std::nullopt},
        {"one row", {QRect(QPoint(10, 20), QPoint(29, 20))}, 255, std::nullopt},
        {"empty", {}, 255, std::nullopt},
    };
    for (const Case& c : cases) {
        QImage cell = clear(64, 64);
        blocks(cell, c.shape, c.alpha);
        EXPECT_EQ(GreetingTrim::rect(cell), c.trim) << c.what;
    }
    // In a sheet the rectangle is in the sheet's coordinates and never leaves its cell.
    QImage sheet = clear(128, 64);
    blocks(sheet, {QRect(QPoint(0, 0), QPoint(127, 63))});
    // Grown by two pixels, the full-cell box would spill into the neighbouring cell and past the
    // sheet, but it is cut to x 64..127.
    EXPECT_EQ(GreetingTrim::rect(sheet, QRect(64, 0, 64, 64)), QRect(64, 0, 64, 64));
}

TEST(LayerHalves, EachHalfCroppedToItsVisibleBox) {
    // Halves are columns 0..99 and 100..199, from 201 div 2.
    QImage picture = clear(201, 100); // odd width: the last column belongs to neither half
    blocks(picture, {QRect(QPoint(10, 20), QPoint(49, 79)), QRect(QPoint(130, 5), QPoint(159, 94)),
                     QRect(QPoint(200, 0), QPoint(200, 99))});
    blocks(picture, {QRect(QPoint(60, 0), QPoint(99, 99))}, 20); // alpha 20: not visible
    std::vector<QRect> rects = LayerHalves::rects(picture);
    ASSERT_EQ(rects.size(), 2u);
    // Rectangles are in the picture's coordinates, and the alpha-20 block does not widen the left
    // half's box.
    EXPECT_EQ(rects[0], QRect(10, 20, 40, 60));
    EXPECT_EQ(rects[1], QRect(130, 5, 30, 90));
    const std::vector<QImage> layers = LayerHalves::cut(picture);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1].size(), QSize(30, 90));

    // A half with nothing visible, or with one row of pixels, is skipped.
    QImage bodyOnly = clear(200, 100);
    blocks(bodyOnly,
           {QRect(QPoint(10, 20), QPoint(49, 79)), QRect(QPoint(110, 50), QPoint(190, 50))});
    rects = LayerHalves::rects(bodyOnly);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], QRect(10, 20, 40, 60));
    // A null picture gives no halves.
    EXPECT_TRUE(LayerHalves::rects(QImage()).empty());
}
