/*
 * Checks how a sheet of product pictures is cut into one picture per cell and how a picture is
 * found for a catalogue item. The helpers paint solid rectangles into cells of a blank 4 x 2
 * sheet. ShopArtwork::cutSheet turns a sheet into a list of pictures, and image maps an item id to
 * an entry of such a list. loadSheet reads ShopProducts.png from a given folder, and pictures
 * reads it from the folder set on ResourceFolder.
 */
#include "model/ShopArtwork.h"

#include "model/ResourceFolder.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr int cellW = 160;
constexpr int cellH = 120;

// A 4 x 2 sheet of 160 x 120 cells on a transparent background.
QImage blankSheet() {
    QImage sheet(cellW * 4, cellH * 2, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    return sheet;
}

// Paints rect, given relative to the cell, into cell number cell counted in row order. QRect's
// inclusive right and bottom make the loops cover exactly width x height pixels; cell 5, for
// example, starts at (160, 120).
void fill(QImage& image, int cell, QRect rect, QRgb colour) {
    const QPoint origin((cell % 4) * cellW, (cell / 4) * cellH);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            image.setPixel(origin + QPoint(x, y), colour);
        }
    }
}

// Converting to ARGB32 gives unpremultiplied pixels, so they can be compared with the qRgba values
// that were painted.
QRgb unpremultipliedAt(const QImage& image, int x, int y) {
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}
} // namespace

TEST(ShopArtwork, CutsEachCellToItsLargestRegion) {
    QImage sheet = blankSheet();
    const QRgb red = qRgba(255, 0, 0, 255);
    const QRgb blue = qRgba(0, 0, 255, 255);
    // 0: a 100 x 80 product and a 3 x 3 speck.
    fill(sheet, 0, QRect(20, 20, 100, 80), red);
    // The speck lies apart from the product, so only the larger region decides the crop.
    fill(sheet, 0, QRect(150, 5, 3, 3), blue);
    // 1: two regions of the same size; the first in row order wins.
    fill(sheet, 1, QRect(60, 70, 10, 10), blue);
    // The red square starts higher, at y 30, so it comes first in row order and the crop is 16..33
    // by 26..43. Picture pixel (9, 9) is cell pixel (25, 35), which lies inside the red square.
    fill(sheet, 1, QRect(20, 30, 10, 10), red);
    // 2: fully transparent.
    // 3: alpha 40 counts as transparent, 41 as opaque.
    fill(sheet, 3, QRect(0, 0, 100, 100), qRgba(0, 0, 0, 40));
    // The alpha-40 square is ignored, so the 5 x 5 green square decides the crop: 4 pixels of
    // margin on each side give 13 x 13.
    fill(sheet, 3, QRect(110, 100, 5, 5), qRgba(0, 255, 0, 41));
    // 4: a region touching the cell's corner keeps only the margin that fits.
    fill(sheet, 4, QRect(0, 0, 30, 20), red);
    // 5: faint pixels inside the trimmed box stay.
    fill(sheet, 5, QRect(40, 40, 50, 50), red);
    // These faint pixels sit at 36, exactly at the edge of the 4-pixel margin around the 40..89
    // box, so they land at picture pixel (0, 0) with their alpha of 10.
    fill(sheet, 5, QRect(36, 36, 2, 2), qRgba(0, 0, 255, 10));

    const QList<QImage> pictures = ShopArtwork::cutSheet(sheet);
    // Every cell yields a picture, blank cells included.
    ASSERT_EQ(pictures.size(), 8);
    struct Case {
        int cell;
        QSize size;
    };
    // Each size is the region plus 4 pixels on each side, so 100 x 80 becomes 108 x 88. Cell 4's
    // region touches the corner and gets margin only on the right and bottom, giving 34 x 24.
    // Blank cells come back whole.
    const Case cases[] = {
        {0, {108, 88}}, {1, {18, 18}}, {2, {cellW, cellH}}, {3, {13, 13}},
        {4, {34, 24}},  {5, {58, 58}}, {6, {cellW, cellH}}, {7, {cellW, cellH}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictures[c.cell].size(), c.size) << "cell " << c.cell;
        // Pictures carry no high-density scale.
        EXPECT_EQ(pictures[c.cell].devicePixelRatio(), 1.0);
    }
    // The crop starts 4 pixels before the product's edge at 20, so (4, 4) is its first red pixel.
    EXPECT_EQ(unpremultipliedAt(pictures[0], 4, 4), red);
    // Pixel (3, 3) is cell pixel (19, 19), which lies in the margin just outside the product and
    // is transparent.
    EXPECT_EQ(qAlpha(unpremultipliedAt(pictures[0], 3, 3)), 0);
    EXPECT_EQ(unpremultipliedAt(pictures[1], 9, 9), red);
    EXPECT_EQ(qAlpha(unpremultipliedAt(pictures[5], 0, 0)), 10);
}

TEST(ShopArtwork, LooksPicturesUpByCatalogueItem) {
    const QList<QImage> pictures = ShopArtwork::cutSheet(blankSheet());
    ASSERT_EQ(pictures.size(), 8);
    EXPECT_TRUE(ShopArtwork::image("kibble", pictures));
    EXPECT_TRUE(ShopArtwork::image("cloud-bed", pictures));
    // Lookup by id is case-sensitive.
    EXPECT_FALSE(ShopArtwork::image("Kibble", pictures));
    EXPECT_FALSE(ShopArtwork::image("unknown", pictures));
    // With only six pictures there is no entry at nest's index 6, so the lookup fails rather than
    // reading past the end.
    EXPECT_FALSE(ShopArtwork::image("nest", pictures.mid(0, 6)));
    EXPECT_FALSE(ShopArtwork::image("kibble", {}));
}

TEST(ShopArtwork, ReadsTheSheetFromTheResourceFolder) {
    QTemporaryDir empty;
    EXPECT_TRUE(ShopArtwork::loadSheet(empty.path()).isEmpty());

    QTemporaryDir folder;
    QImage sheet = blankSheet();
    fill(sheet, 6, QRect(10, 10, 40, 30), qRgba(200, 120, 90, 255));
    ASSERT_TRUE(sheet.save(folder.filePath("ShopProducts.png")));
    const QList<QImage> pictures = ShopArtwork::loadSheet(folder.path());
    ASSERT_EQ(pictures.size(), 8);
    // nest uses cell 6, where the 40 x 30 region plus margin gives 48 x 38.
    EXPECT_EQ(ShopArtwork::image("nest", pictures)->size(), QSize(48, 38));

    QTemporaryDir broken;
    QFile file(broken.filePath("ShopProducts.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A file that is not an image gives an empty list, just as a missing file does.
    EXPECT_TRUE(ShopArtwork::loadSheet(broken.path()).isEmpty());
}

TEST(ShopArtwork, ProcessWidePicturesComeFromTheConfiguredFolder) {
    QTemporaryDir folder;
    QImage sheet = blankSheet();
    fill(sheet, 2, QRect(10, 10, 20, 20), qRgba(10, 20, 30, 255));
    ASSERT_TRUE(sheet.save(folder.filePath("ShopProducts.png")));
    // This sets the folder for the whole process, and the one-argument form of image reads its
    // pictures from there.
    ResourceFolder::setPath(folder.path());
    ASSERT_EQ(ShopArtwork::pictures().size(), 8);
    // cloud-ball uses cell 2, where the 20 x 20 region plus margin gives 28 x 28.
    EXPECT_EQ(ShopArtwork::image("cloud-ball")->size(), QSize(28, 28));
    EXPECT_FALSE(ShopArtwork::image("unknown"));
}
