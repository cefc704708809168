/*
 * Checks FlowAtlas from the single pixel up. One flow vector becomes one opaque pixel, with red
 * and green carrying dx and dy. A cell index becomes the pair of walk frames whose flow it holds.
 * Eight equal cells are tiled into a four-by-two atlas that SheetCells-style rectangles read back.
 * Frames are flattened onto middle grey before any flow is taken. bake ties these steps together:
 * it calls an injected flow function once per cell, in cell order, and turns any count, size or
 * flow failure into a null atlas with an error.
 */
#include "studio/cutting/FlowAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Direction = FlowAtlas::Direction;

TEST(FlowAtlas, EncodesVectorsInSinglePrecision) {
    struct Case {
        float dx, dy;
        int r, g;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases fix the scale and its edges. A one-pixel dx moves red by one step from the middle
    // value 127. ±192 reaches 255 or 0, and anything beyond that clamps. Green moves the opposite
    // way to dy, so dy −192 gives 255. NaN and infinite inputs land on the middle value, as zero
    // does. Huge finite values clamp like 500.
    const Case cases[] = {
        {0, 0, 127, 127},     {1, 0, 128, 127},      {-1, 0, 126, 127},
        {0, -192, 127, 255},  {0, 192, 127, 0},      {192, 0, 255, 127},
        {-192, 0, 0, 127},    {500, -500, 255, 255}, {1e30f, -1e30f, 255, 255},
        {nan, nan, 127, 127}, {inf, -inf, 127, 127}, {-1e30f, 1e30f, 0, 0},
    };
    for (const Case& c : cases) {
        const QRgb p = FlowAtlas::encode(c.dx, c.dy);
        EXPECT_EQ(qRed(p), c.r) << c.dx << ", " << c.dy;
        EXPECT_EQ(qGreen(p), c.g) << c.dx << ", " << c.dy;
        // Blue and alpha do not depend on the vector, so every encoded pixel is opaque.
        EXPECT_EQ(qBlue(p), 128);
        EXPECT_EQ(qAlpha(p), 255);
    }
}

TEST(FlowAtlas, PairsRunIntoTheTargetedFrame) {
    // Forward cell u flows from frame u + 1 into frame u; the last pair wraps to frame 0.
    EXPECT_EQ(FlowAtlas::pair(Direction::Forward, 0), std::make_pair(1, 0));
    // The last forward cell wraps, taking frame 0 into frame 7.
    EXPECT_EQ(FlowAtlas::pair(Direction::Forward, 7), std::make_pair(0, 7));
    // Backward cells run the other way, frame u into frame u + 1, so the last one wraps to (7, 0).
    EXPECT_EQ(FlowAtlas::pair(Direction::Backward, 7), std::make_pair(7, 0));
    EXPECT_EQ(FlowAtlas::pair(Direction::Backward, 3), std::make_pair(3, 4));
    EXPECT_EQ(FlowAtlas::name(Direction::Forward), "GoldenWalkFlowForward");
    EXPECT_EQ(FlowAtlas::name(Direction::Backward), "GoldenWalkFlowBackward");
}

TEST(FlowAtlas, AssembledCellsReadBackInPairOrder) {
    std::vector<QImage> cells;
    for (int u = 0; u < 8; ++u) {
        media::FlowField f;
        f.width = 6;
        f.height = 4;
        // dx = u makes each cell's pixels tell which cell they came from once assembled.
        f.dx.assign(24, float(u));
        f.dy.assign(24, -float(u));
        // Index 23 of a 6 × 4 field is row 3, column 5, which becomes pixel (5, 3) of the cell.
        f.dx[23] = 100; // bottom-right pixel
        cells.push_back(FlowAtlas::encodeCell(f));
        ASSERT_EQ(cells.back().size(), QSize(6, 4));
    }
    const QImage atlas = FlowAtlas::assemble(cells);
    // Eight 6 × 4 cells in four columns and two rows give 24 × 8.
    ASSERT_EQ(atlas.size(), QSize(24, 8));
    const std::vector<QRect> rects = FlowAtlas::cells(atlas.size());
    ASSERT_EQ(rects.size(), 8u);
    // Cell 4 opening the second row shows the cells are laid out row by row.
    EXPECT_EQ(rects[4], QRect(0, 4, 6, 4)); // the bottom row's leftmost cell
    for (int u = 0; u < 8; ++u) {
        EXPECT_EQ(atlas.copy(rects[size_t(u)]), cells[size_t(u)]) << "cell " << u;
    }
    // Pixel (5, 3) of the atlas is cell 0's bottom-right, the only pixel of that cell with dx 100.
    EXPECT_EQ(qRed(atlas.pixel(5, 3)), qRed(FlowAtlas::encode(100, 0)));
    // Every pixel is opaque.
    for (int y = 0; y < atlas.height(); ++y) {
        for (int x = 0; x < atlas.width(); ++x) {
            ASSERT_EQ(qAlpha(atlas.pixel(x, y)), 255);
        }
    }
    // Seven cells, or cells of two sizes, make no atlas; nor does a short field.
    EXPECT_TRUE(FlowAtlas::assemble({cells.begin(), cells.begin() + 7}).isNull());
    // Cell 3 is now 5 × 4 while the rest stay 6 × 4.
    cells[3] = cells[3].copy(0, 0, 5, 4);
    EXPECT_TRUE(FlowAtlas::assemble(cells).isNull());
    media::FlowField shortField;
    shortField.width = 6;
    shortField.height = 4;
    // 23 values for a 6 × 4 field, which needs 24.
    shortField.dx.assign(23, 0);
    shortField.dy.assign(23, 0);
    EXPECT_TRUE(FlowAtlas::encodeCell(shortField).isNull());
}

TEST(FlowAtlas, FramesFlattenOntoMiddleGrey) {
    QImage frame(3, 1, QImage::Format_ARGB32_Premultiplied);
    frame.setPixel(0, 0, qRgba(0, 0, 0, 0));
    frame.setPixel(1, 0, qRgba(200, 10, 0, 255));
    frame.setPixel(2, 0, qRgba(128, 0, 0, 128)); // half-covered red, premultiplied
    const QImage flat = FlowAtlas::flattenOnGrey(frame);
    EXPECT_EQ(flat.pixel(0, 0), qRgba(128, 128, 128, 255));
    EXPECT_EQ(flat.pixel(1, 0), qRgba(200, 10, 0, 255));
    // Half-covered red over grey 128: red 128 + 128 · 127/255 ≈ 191.75 → 192, and green and blue 0
    // + 63.75 → 64. The fully transparent pixel comes out as plain grey.
    EXPECT_EQ(flat.pixel(2, 0), qRgba(192, 64, 64, 255));
    // A straight-alpha picture flattens to the same bytes.
    EXPECT_EQ(FlowAtlas::flattenOnGrey(frame.convertToFormat(QImage::Format_ARGB32)), flat);
}

namespace {

// A frame whose every pixel carries its number in red, so a fake flow can tell the
// frames it was given apart after flattening.
QImage numbered(int i, QSize size = QSize(8, 6)) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // Red 10 · i stays at most 70, and being opaque it is the same in premultiplied form, so
    // dividing by 10 recovers i exactly.
    img.fill(qRgba(10 * i, 0, 0, 255));
    return img;
}

} // namespace

TEST(FlowAtlas, BakesEachPairIntoItsCell) {
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        frames.push_back(numbered(i));
    }
    for (Direction d : {Direction::Forward, Direction::Backward}) {
        std::vector<std::pair<int, int>> calls;
        std::vector<int> seen;
        const auto flow = [&](const QImage& from, const QImage& to,
                              QString*) -> std::optional<media::FlowField> {
            const int a = qRed(from.pixel(0, 0)) / 10;
            const int b = qRed(to.pixel(0, 0)) / 10;
            calls.emplace_back(a, b);
            media::FlowField f;
            f.width = from.width();
            f.height = from.height();
            f.dx.assign(size_t(f.width * f.height), float(a)); // the cell shows its `from`
            f.dy.assign(size_t(f.width * f.height), 0);
            return f;
        };
        QString error;
        const QImage atlas = FlowAtlas::bake(
            frames, d, flow, &error, [&](int u, const media::FlowField&) { seen.push_back(u); });
        ASSERT_FALSE(atlas.isNull()) << error.toStdString();
        ASSERT_EQ(calls.size(), 8u);
        // The progress callback sees each cell index once, in ascending order.
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        const std::vector<QRect> rects = FlowAtlas::cells(atlas.size());
        for (int u = 0; u < 8; ++u) {
            // Calls arrive in cell order, each with the frames pair() names for that cell.
            EXPECT_EQ(calls[size_t(u)], FlowAtlas::pair(d, u));
            const int from = FlowAtlas::pair(d, u).first;
            // The fake flow's dx is the `from` frame number, so each cell's centre shows which
            // frame it was taken from.
            EXPECT_EQ(atlas.pixel(rects[size_t(u)].center()), FlowAtlas::encode(float(from), 0));
        }
    }
}

TEST(FlowAtlas, BakingFailsWithoutEightEqualFramesOrAFlow) {
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i) {
        frames.push_back(numbered(i));
    }
    const auto good = [](const QImage& from, const QImage&, QString*) {
        media::FlowField f;
        f.width = from.width();
        f.height = from.height();
        f.dx.assign(size_t(f.width * f.height), 0);
        f.dy.assign(size_t(f.width * f.height), 0);
        return std::optional<media::FlowField>(f);
    };
    const auto failing = [](const QImage&, const QImage&, QString* why) {
        *why = "no flow";
        return std::optional<media::FlowField>();
    };
    const auto tooSmall = [](const QImage&, const QImage&, QString*) {
        media::FlowField f;
        f.width = 2;
        f.height = 2;
        f.dx.assign(4, 0);
        f.dy.assign(4, 0);
        return std::optional<media::FlowField>(f);
    };
    QString error;
    EXPECT_TRUE(
        FlowAtlas::bake({frames.begin(), frames.begin() + 7}, Direction::Forward, good, &error)
            .isNull());
    // The message states the frame count it was given.
    EXPECT_TRUE(error.contains("7 walk frames")) << error.toStdString();
    std::vector<QImage> uneven = frames;
    uneven[5] = numbered(5, QSize(9, 6));
    EXPECT_TRUE(FlowAtlas::bake(uneven, Direction::Forward, good, &error).isNull());
    // Frame 5 is 9 × 6 against 8 × 6 for the others, and the message names it.
    EXPECT_TRUE(error.contains("walk frame 5")) << error.toStdString();
    EXPECT_TRUE(FlowAtlas::bake(frames, Direction::Backward, failing, &error).isNull());
    // The flow fails on its first call, cell 0, and the message calls it pair 1, after the atlas
    // name.
    EXPECT_EQ(error, "GoldenWalkFlowBackward: pair 1: no flow");
    // A 2 × 2 field cannot fill an 8 × 6 cell, so no atlas is made.
    EXPECT_TRUE(FlowAtlas::bake(frames, Direction::Forward, tooSmall, &error).isNull());
    // The same error string left over from earlier failures does not stop a good bake.
    EXPECT_FALSE(FlowAtlas::bake(frames, Direction::Forward, good, &error).isNull());
}
