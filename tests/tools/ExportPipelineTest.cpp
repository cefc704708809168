/*
 * Drives ExportPipeline with a prepare step that inverts a copy of each picture, an after step,
 * and two ordered steps that check each frame was prepared and record its index. Three cases run:
 * nothing fails, preparing fails at frame 17, and the after step fails at frame 0. Frames are
 * added until 60 are in or failed() turns true, then finish() supplies the error. The test checks
 * that both ordered steps saw the same frames, in index order, and none past a failed prepare.
 */
#include "tools/ExportPipeline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each ordered step sees the frames in order, prepared, whatever worker
// prepared them; a failure while preparing or after it is reported by
// finish(), and no ordered step sees that frame.
TEST(ExportPipeline, OrderedStepsGetPreparedFramesInOrderUntilAFailure) {
    // An index of -1 never equals a frame index, so that step never fails.
    struct Case {
        int failPrepareAt; // -1: never
        int failAfterAt;   // -1: never
    };
    constexpr int frames = 60;
    for (const Case& c : {Case{-1, -1}, Case{17, -1}, Case{-1, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "prepare fails at " << c.failPrepareAt << ", after at " << c.failAfterAt);
        std::vector<int> first;
        std::vector<int> second;
        std::optional<QString> error;
        {
            // Makes an ordered step that writes into its own vector; the returned lambda holds a
            // reference, so seen must outlive the pipeline.
            const auto record = [](std::vector<int>& seen) {
                return [&seen](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                    // The prepared picture is the drawn one, inverted.
                    if (frame.composed.pixel(0, 0) != qRgb(255 - frame.index, 255, 255)) {
                        return QStringLiteral("frame %1 not prepared").arg(frame.index);
                    }
                    seen.push_back(frame.index);
                    return std::nullopt;
                };
            };
            // The pipeline lives only inside this block, so it is gone before first and second are
            // read below.
            ExportPipeline pipeline(
                [&](ExportPipeline::Frame& frame) -> std::optional<QString> {
                    if (frame.index == c.failPrepareAt) {
                        return QStringLiteral("cannot prepare %1").arg(frame.index);
                    }
                    // The picture is copied before inverting, so the picture that was added stays
                    // as drawn.
                    frame.composed = frame.picture.copy();
                    frame.composed.invertPixels();
                    return std::nullopt;
                },
                [&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                    if (frame.index == c.failAfterAt) {
                        return QStringLiteral("cannot write %1").arg(frame.index);
                    }
                    return std::nullopt;
                },
                {record(first), record(second)});
            // Adding stops as soon as the pipeline reports a failure, so a failed run may add
            // fewer than 60 frames.
            for (int i = 0; i < frames && !pipeline.failed(); ++i) {
                QImage picture(4, 4, QImage::Format_RGB32);
                // Frame i is filled with (i, 0, 0); for example, frame 5 prepared becomes (250,
                // 255, 255), the value the ordered steps check.
                picture.fill(qRgb(i, 0, 0));
                pipeline.add(i, picture);
            }
            error = pipeline.finish();
        }
        // Each case sets at most one index, so the larger one is the failing frame, or -1 when
        // nothing fails.
        const int failedAt = std::max(c.failPrepareAt, c.failAfterAt);
        if (failedAt < 0) {
            EXPECT_FALSE(error.has_value());
            ASSERT_EQ(int(first.size()), frames);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->endsWith(QStringLiteral(" %1").arg(failedAt)))
                << error->toStdString();
        }
        EXPECT_EQ(first, second);
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i], int(i));
        }
        if (c.failPrepareAt >= 0) {
            // When preparing frame 17 fails, only frames 0 to 16 can reach the ordered steps.
            EXPECT_LT(int(first.size()), c.failPrepareAt + 1);
        }
    }
}

} // namespace
