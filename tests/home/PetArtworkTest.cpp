/*
 * Checks PetArtwork, which cuts a portrait sheet into ten cells, stores each as premultiplied RGBA
 * bytes starting from the top row, and hit-tests points against pixel alpha in a y-up space.
 * numberedSheet paints each cell with a red level of 20 times its index so the cut pieces can be
 * told apart. alphaPortrait builds a tiny image with chosen alphas. The later tests load the sheet
 * from a folder and cover a missing file, a corrupt file, a good file and the drawn sheet.
 */
#include "home/PetArtwork.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A sheet whose cells are filled with their own colour (red = cell number).
QImage numberedSheet(QSize size) {
    QImage sheet(size, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int cell = 0; cell < 10; ++cell) {
        // Painting uses the same cellRect as cutSheet, so the painted areas line up with the cuts.
        // Red runs 0, 20 and so on up to 180.
        painter.fillRect(PetArtwork::cellRect(cell, QSizeF(size)), QColor(cell * 20, 100, 50));
    }
    return sheet;
}

// A 4 x 2 portrait whose pixel alphas are given row by row from the top.
PetArtworkPtr alphaPortrait(const std::vector<int>& alphas) {
    QImage image(4, 2, QImage::Format_RGBA8888_Premultiplied);
    for (int i = 0; i < 8; ++i) {
        const int a = alphas[std::size_t(i)];
        // Red equal to alpha is a full red in premultiplied form. Pixel i goes to column i % 4 and
        // row i / 4.
        image.setPixelColor(i % 4, i / 4, QColor(a, 0, 0, a));
    }
    return PetArtwork::fromImage(image);
}

} // namespace

TEST(PetArtworkTest, ASheetIsCutIntoTenCellsInReadingOrder) {
    // A 1000 by 400 sheet splits into 5 columns and 2 rows of 200-pixel cells, numbered left to
    // right and then downward.
    const std::vector<PetArtworkPtr> cut = PetArtwork::cutSheet(numberedSheet(QSize(1000, 400)));
    ASSERT_EQ(cut.size(), 10u);
    for (int cell = 0; cell < 10; ++cell) {
        const PetArtwork& art = *cut[std::size_t(cell)];
        EXPECT_EQ(art.width(), 200);
        EXPECT_EQ(art.height(), 200);
        EXPECT_EQ(art.image().size(), QSize(200, 200));
        EXPECT_EQ(art.pixels().size(), 200u * 200u * 4u);
        EXPECT_EQ(art.pixels()[0], cell * 20) << cell; // red, premultiplied at alpha 255
        EXPECT_EQ(art.pixels()[3], 255);
    }
    // Cell 7 is in column 7 % 5 = 2 and row 1, hence x 400 and y 200.
    EXPECT_EQ(PetArtwork::cellRect(7, QSizeF(1000, 400)), QRectF(400, 200, 200, 200));
}

TEST(PetArtworkTest, FractionalCellsTakeEveryPixelTheyTouch) {
    const QSizeF size(1003, 401);
    // Cells are 1003 / 5 = 200.6 wide and 401 / 2 = 200.5 high, and cell 6 is in column 1, row 1.
    EXPECT_EQ(PetArtwork::cellRect(6, size), QRectF(200.6, 200.5, 200.6, 200.5));
    const std::vector<PetArtworkPtr> cut = PetArtwork::cutSheet(numberedSheet(size.toSize()));
    ASSERT_EQ(cut.size(), 10u);
    EXPECT_EQ(cut[6]->width(), 202); // x 200 ... 401
    // The span y 200.5 to 401 touches rows 200 through 400, which is 201 pixels.
    EXPECT_EQ(cut[6]->height(), 201);
    // Cell 9 spans x 802.4 to 1003, so only pixels 802 through 1002 exist.
    EXPECT_EQ(cut[9]->width(), 201); // clipped at the sheet's edge
}

TEST(PetArtworkTest, PixelsArePremultipliedRgbaFromTheTop) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    image.setPixelColor(0, 1, QColor(10, 20, 30, 255));
    image.setPixelColor(1, 1, QColor(0, 0, 255, 255));
    const PetArtworkPtr art = PetArtwork::fromImage(image);
    ASSERT_TRUE(art);
    const std::vector<std::uint8_t>& p = art->pixels();
    // Alpha 128 scales 200, 100, 50 to about 100, 50, 25, with one unit allowed for rounding.
    EXPECT_NEAR(p[0], 100, 1);
    EXPECT_NEAR(p[1], 50, 1);
    EXPECT_NEAR(p[2], 25, 1);
    EXPECT_EQ(p[3], 128);
    // Bytes 8 onward are the bottom row, which shows the buffer starts at the top; opaque pixels
    // keep their colour unchanged.
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 8, p.end()),
              (std::vector<std::uint8_t>{10, 20, 30, 255, 0, 0, 255, 255}));
    // A null image gives no artwork.
    EXPECT_FALSE(PetArtwork::fromImage(QImage()));
}

TEST(PetArtworkTest, HitTestsReadAlphaAbove30InAnUpwardSpace) {
    // Top row: 30, 31, 0, 255; bottom row: 255, 0, 0, 31.
    const PetArtworkPtr art = alphaPortrait({30, 31, 0, 255, 255, 0, 0, 31});
    ASSERT_TRUE(art);
    const QRectF rect(100, 50, 40, 20); // y up: the top row lies at y 60 ... 70
    struct Case {
        QPointF point;
        bool opaque;
    };
    // Each pixel covers 10 by 10 units. A point maps to a column from x and to a row counted
    // upward from y 50. Only alpha above 30 counts, and the right and top edges lie outside the
    // rectangle.
    const Case cases[] = {
        {{100, 50}, true},                           // minimum corner: the bottom-left pixel (255)
        {{105, 65}, false},                          // top row, alpha 30
        {{115, 65}, true},                           // top row, alpha 31
        {{139.99, 69.99}, true}, {{140, 65}, false}, // on the right edge: outside
        {{135, 70}, false},                          // on the top edge: outside
        {{99.99, 55}, false},                        // left of the rectangle
        {{135, 55}, true},                           // bottom row, alpha 31
        {{125, 55}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(art->isOpaque(c.point, rect), c.opaque) << c.point.x() << ", " << c.point.y();
    }
    // An empty rectangle contains no point.
    EXPECT_FALSE(art->isOpaque(QPointF(0, 0), QRectF()));
}

TEST(PetArtworkTest, AMissingOrUnreadableSheetGivesNoPortraits) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty folder gives an empty list, and so does a sheet file that does not decode as an
    // image.
    EXPECT_TRUE(PetArtwork::loadPortraitSheet(folder.path()).empty());
    QFile broken(folder.filePath("PetPortraits-v2.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(PetArtwork::loadPortraitSheet(folder.path()).empty());
    // Any decodable sheet works: 500 by 200 yields ten cells of 100 by 100.
    ASSERT_TRUE(numberedSheet(QSize(500, 200)).save(folder.filePath("PetPortraits-v2.png")));
    EXPECT_EQ(PetArtwork::loadPortraitSheet(folder.path()).size(), 10u);
}

TEST(PetArtworkTest, TheDrawnSheetHasAPetInEveryCell) {
    const std::vector<PetArtworkPtr> portraits =
        PetArtwork::loadPortraitSheet(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    ASSERT_EQ(portraits.size(), 10u);
    for (const PetArtworkPtr& art : portraits) {
        const QRectF rect(0, 0, art->width(), art->height());
        // Each cell's centre must fall on the pet, and a point one unit inside the top-left
        // corner, in y-up terms, must be transparent.
        EXPECT_TRUE(art->isOpaque(rect.center(), rect));
        EXPECT_FALSE(art->isOpaque(QPointF(1, art->height() - 1), rect)); // a top corner
    }
}
