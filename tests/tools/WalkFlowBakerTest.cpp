/*
 * Tests the walk flow baker with an injected flow function. `frames` makes eight flat images.
 * `syntheticFlow` returns fields whose values encode the pair index, counting calls through a
 * shared counter and failing on request. The tests check the forward and backward atlas layout and
 * pixel encoding, readback through `loadFlowAtlas`, and the `FLOW` sample lines printed for the
 * first pair. They also check that any failure writes neither atlas. A final test rebakes the
 * bundled atlases and compares bytes.
 */
#include "tools/WalkFlowBaker.h"

#include "scene/FrameSources.h"
#include "studio/GoldenWalkArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Eight frames of one size, each a distinct flat colour, as the baker expects for eight pairs.
std::vector<QImage> frames(QSize size) {
    std::vector<QImage> list;
    for (int i = 0; i < 8; ++i) {
        QImage frame(size, QImage::Format_RGBA8888_Premultiplied);
        frame.fill(QColor(20 * i, 100, 50, 200));
        list.push_back(frame);
    }
    return list;
}

// Pair u's field: every vector (u + 1, −192), except a NaN and a huge one in
// the first row.
FlowAtlas::FlowFunction syntheticFlow(int* calls, int failAt = -1) {
    return [calls, failAt](const QImage& from, const QImage&,
                           QString* why) -> std::optional<media::FlowField> {
        // The pair index is the call count modulo 8. Calls 0 to 7 are forward and 8 to 15
        // backward, so u restarts at 0 for the backward atlas.
        const int u = (*calls)++ % 8;
        // `failAt` is the zero-based call index. With 11 it fails the fourth backward pair.
        if (*calls - 1 == failAt) {
            *why = QStringLiteral("the flow failed");
            return std::nullopt;
        }
        media::FlowField field;
        field.width = from.width();
        field.height = from.height();
        field.dx.assign(std::size_t(field.width * field.height), float(u + 1));
        field.dy.assign(std::size_t(field.width * field.height), -192.0f);
        // The NaN and the huge value sit at field indices 0 and 1, which are the first two pixels
        // of the top row.
        field.dx[0] = std::numeric_limits<float>::quiet_NaN();
        field.dx[1] = 1e30f;
        return field;
    };
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(WalkFlowBaker, WritesBothAtlasesInTheCellLayout) {
    QTemporaryDir dir;
    int calls = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(WalkFlowBaker::bake(frames(QSize(40, 30)), dir.path(), syntheticFlow(&calls)),
              std::nullopt);
    const std::string out = testing::internal::GetCapturedStdout();
    // Eight pairs in each of two directions make 16 calls.
    EXPECT_EQ(calls, 16);
    // Frames smaller than the sample points: the points are left out.
    EXPECT_EQ(out.find("FLOW"), std::string::npos);
    EXPECT_EQ(out.rfind("Baked Forward pair 1/8\n", 0), 0u);
    EXPECT_NE(out.find("Baked Backward pair 8/8\n"), std::string::npos);

    for (const char* name : {"GoldenWalkFlowForward.png", "GoldenWalkFlowBackward.png"}) {
        const QImage atlas(dir.filePath(name));
        // Four 40 × 30 cells across and two down.
        ASSERT_EQ(atlas.size(), QSize(160, 60)) << name;
        for (int u = 0; u < 8; ++u) {
            const int x = 40 * (u % 4);
            const int y = 30 * (u / 4); // cell 4 starts at (0, H)
            // (u + 1, −192): R = int(((u + 1) / 384 + 0.5) × 255), G saturates.
            const QRgb p = atlas.pixel(x + 5, y + 5);
            // For u = 0: (1/384 + 0.5) × 255 = 128.16, which truncates to 128.
            EXPECT_EQ(qRed(p), int(((u + 1) / 384.0f + 0.5f) * 255.0f)) << name << u;
            EXPECT_EQ(qGreen(p), 255);
            EXPECT_EQ(qBlue(p), 128);
            EXPECT_EQ(qAlpha(p), 255);
            // NaN counts as 0, a huge value saturates.
            EXPECT_EQ(qRed(atlas.pixel(x, y)), 127);
            EXPECT_EQ(qRed(atlas.pixel(x + 1, y)), 255);
        }
    }

    // The reader gives the eight cells back in pair order.
    const QString folder = FrameSources::resourceFolder();
    FrameSources::setResourceFolder(dir.path());
    const FrameList cells = loadFlowAtlas(QStringLiteral("GoldenWalkFlowForward"));
    // The folder is restored before any assertion can return early and leave it pointed at the
    // temporary folder.
    FrameSources::setResourceFolder(folder);
    ASSERT_EQ(cells.size(), 8u);
    for (int u = 0; u < 8; ++u) {
        const QImage cell = cells[std::size_t(u)]->image();
        EXPECT_EQ(cell.size(), QSize(40, 30));
        EXPECT_EQ(qRed(cell.pixel(5, 5)), int(((u + 1) / 384.0f + 0.5f) * 255.0f)) << u;
    }
}

TEST(WalkFlowBaker, SampleLinesReadTheFlowsOwnFloats) {
    QTemporaryDir dir;
    int calls = 0;
    testing::internal::CaptureStdout();
    ASSERT_EQ(WalkFlowBaker::bake(frames(QSize(251, 381)), dir.path(), syntheticFlow(&calls)),
              std::nullopt);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout())
                                  .split('\n', Qt::SkipEmptyParts);
    // Per direction: four `FLOW` lines, then eight `Baked` lines, for 12 each.
    ASSERT_EQ(lines.size(), 24);
    // All values come from the first pair's field, where dx = 1 and dy = −192.
    EXPECT_EQ(lines[0], "FLOW Forward (220, 380) 1.0 -192.0");
    EXPECT_EQ(lines[3], "FLOW Forward (140, 150) 1.0 -192.0");
    EXPECT_EQ(lines[4], "Baked Forward pair 1/8");
    EXPECT_EQ(lines[12], "FLOW Backward (220, 380) 1.0 -192.0");
    // The values print with as few decimals as they need, keeping at least one.
    EXPECT_EQ(WalkFlowBaker::sampleLine("Forward", QPoint(1, 2), 0.1f, -3.25f),
              "FLOW Forward (1, 2) 0.1 -3.25");
    // One pixel short of the first point: its line is left out.
    testing::internal::CaptureStdout();
    // A height of 380 leaves y = 380 outside the frame, so that point's line is dropped.
    WalkFlowBaker::bake(frames(QSize(251, 380)), dir.path(), syntheticFlow(&calls));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("(220, 380)"), std::string::npos);
}

TEST(WalkFlowBaker, FailuresWriteNeitherAtlas) {
    QTemporaryDir dir;
    int calls = 0;
    // No such folder: the baker does not make one.
    EXPECT_TRUE(
        WalkFlowBaker::bake(frames(QSize(40, 30)), dir.filePath("missing"), syntheticFlow(&calls))
            .has_value());
    // The folder still does not exist after the failed bake.
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
    // A flow that fails in the backward direction leaves the older pair alone.
    const QString forward = dir.filePath("GoldenWalkFlowForward.png");
    QFile older(forward);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    // The counter is reset so that `failAt` 11 lands on the fourth backward call.
    calls = 0;
    testing::internal::CaptureStdout();
    const auto error =
        WalkFlowBaker::bake(frames(QSize(40, 30)), dir.path(), syntheticFlow(&calls, 11));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains("the flow failed"));
    // The forward atlas was already computable, yet the older file keeps its bytes, so nothing is
    // written until both directions succeed.
    EXPECT_EQ(readFile(forward), "older");
    EXPECT_FALSE(QFile::exists(dir.filePath("GoldenWalkFlowBackward.png")));
    // Fewer than eight frames.
    std::vector<QImage> seven = frames(QSize(40, 30));
    seven.pop_back();
    // Seven frames are rejected, and the older forward file again stays as it was.
    EXPECT_TRUE(WalkFlowBaker::bake(seven, dir.path(), syntheticFlow(&calls)).has_value());
    EXPECT_EQ(readFile(forward), "older");
}

// Skipped when the resource folder holds no forward atlas.
TEST(WalkFlowBaker, BakesTheBundledAtlasesAgain) {
    const QDir resources(FrameSources::resourceFolder());
    if (!resources.exists("GoldenWalkFlowForward.png")) {
        GTEST_SKIP() << "the art holds no walk flow atlases";
    }
    QTemporaryDir dir;
    testing::internal::CaptureStdout();
    bakeWalkFlow(dir.path());
    testing::internal::GetCapturedStdout();
    for (const char* name : {"GoldenWalkFlowForward.png", "GoldenWalkFlowBackward.png"}) {
        // The bake must reproduce the bundled PNG files byte for byte.
        EXPECT_EQ(readFile(dir.filePath(name)), readFile(resources.filePath(name))) << name;
    }
}
