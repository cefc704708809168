/*
 * Tests the transition review sheet. It checks the row names, per-sample labels and time offsets,
 * then writes the sheet through the rig-check entry point and probes its layout by pixel. Each row
 * is a grey label band with dark text, followed by nine thumbnails that show the puppy over grey.
 * A failed write must leave nothing behind and, through the entry point, exit with code 1.
 */
#include "tools/TransitionReview.h"
#include "tools/GoldenReferenceRigChecks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TransitionReview, RowsSamplesAndLabels) {
    const QStringList rows = TransitionReview::rowNames();
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows.front(), "bubbles");
    EXPECT_EQ(rows.back(), "water");
    // "-" sorts before "i".
    EXPECT_EQ(rows.indexOf("fetch-alternate") + 1, rows.indexOf("fetching"));

    // Nine samples per row. Labels show the time to two decimals after a middle dot.
    const char* petting[] = {"0.00s", "0.08s", "0.16s", "0.66s", "6.65s",
                             "6.75s", "6.92s", "7.10s", "7.12s"};
    const double food[] = {0, 0.2, 0.4, 0.9, 10.3, 10.4, 10.6, 10.8, 10.82};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(TransitionReview::label("petting", k),
                  QStringLiteral("petting \u00b7 ") + QString::fromLatin1(petting[k]));
        EXPECT_NEAR(TransitionReview::sampleOffset("food", k), food[k], 1e-9) << k;
    }
}

TEST(TransitionReview, WritesTheSheetAndSaysWhere) {
    QTemporaryDir dir;
    // The relative path below resolves against this temporary folder, and the printed message
    // repeats it as given.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    testing::internal::CaptureStdout();
    // A relative path in a folder that does not exist yet.
    GoldenReferenceRigChecks::exportTransitionReview("review/sheet.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Exported actual SpriteKit transition samples to review/sheet.png\n");
    const QImage sheet(dir.filePath("review/sheet.png"));
    // Nine thumbnails 196 px wide make 1764 px, and 13 rows 155 px high make 2015 px.
    ASSERT_EQ(sheet.size(), QSize(1764, 2015));
    const QRgb grey = qRgb(237, 237, 237); // 0.93
    // Only the first, middle and last rows are probed.
    for (int r : {0, 6, 12}) {
        const int top = r * 155;
        // The label band: grey, with dark label pixels from x 4 to the left.
        EXPECT_EQ(sheet.pixel(190, top + 2), grey) << r;
        int dark = 0;
        // A 96 × 16 patch of the label band must hold more than 20 pixels with grey level under
        // 100.
        for (int y = top + 8; y < top + 24; ++y) {
            for (int x = 4; x < 100; ++x) {
                dark += qGray(sheet.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 20) << r;
        // Each thumbnail shows the puppy in its middle over the grey of the
        // transparent corners.
        for (int k = 0; k < 9; ++k) {
            // The top-left pixel of thumbnail k, at x = k × 196, lies in a transparent corner and
            // shows the grey.
            EXPECT_EQ(sheet.pixel(k * 196 + 1, top + 25), grey) << r << "," << k;
            int puppy = 0;
            // A grid sampled every 3 px gives 30 rows by 39 columns, or 1170 points, of which more
            // than 100 must differ from the grey.
            for (int y = top + 60; y < top + 150; y += 3) {
                for (int x = k * 196 + 40; x < k * 196 + 156; x += 3) {
                    puppy += sheet.pixel(x, y) != grey ? 1 : 0;
                }
            }
            EXPECT_GT(puppy, 100) << r << "," << k;
        }
    }
}

TEST(TransitionReview, AFailedWriteLeavesNothing) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath("blocker/sheet.png");
    // The returned message reports the failure; the folder listing then shows only `blocker`.
    EXPECT_TRUE(TransitionReview::write(path).has_value());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
              1);
    // The entry point turns the failure into exit code 1, and its error output must mention
    // `blocker`.
    EXPECT_EXIT(GoldenReferenceRigChecks::exportTransitionReview(path), testing::ExitedWithCode(1),
                "blocker");
}
