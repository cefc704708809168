#include "tools/ExportWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Jobs run in the order given, on a thread of their own, even when the
// queue is shorter than the run; once one fails the rest are dropped, and
// finish() reports that first failure.
TEST(ExportWorker, RunsJobsInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        int jobs;
        int failingJob; // -1: none fails
        int capacity;
    };
    for (const Case& c : {Case{40, -1, 1}, Case{40, 7, 2}, Case{40, 0, 4}, Case{40, 39, 4}}) {
        SCOPED_TRACE(testing::Message()
                     << "fail at " << c.failingJob << ", capacity " << c.capacity);
        std::vector<int> ran; // only the worker's thread touches it until finish()
        std::optional<QString> error;
        {
            ExportWorker worker(c.capacity);
            for (int i = 0; i < c.jobs; ++i) {
                worker.post([&ran, i, fail = i == c.failingJob]() -> std::optional<QString> {
                    ran.push_back(i);
                    if (fail) {
                        return QStringLiteral("job %1 failed").arg(i);
                    }
                    return std::nullopt;
                });
            }
            error = worker.finish();
            EXPECT_EQ(worker.failed(), c.failingJob >= 0);
        }
        const int expectedRuns = c.failingJob >= 0 ? c.failingJob + 1 : c.jobs;
        ASSERT_EQ(int(ran.size()), expectedRuns);
        for (int i = 0; i < expectedRuns; ++i) {
            EXPECT_EQ(ran[std::size_t(i)], i);
        }
        if (c.failingJob >= 0) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(*error, QStringLiteral("job %1 failed").arg(c.failingJob));
        } else {
            EXPECT_FALSE(error.has_value());
        }
    }
}

// A worker that ends without finish() still runs what it was given.
TEST(ExportWorker, EndingRunsTheJobsAlreadyGiven) {
    std::atomic<int> ran = 0;
    {
        ExportWorker worker(8);
        for (int i = 0; i < 8; ++i) {
            worker.post([&ran]() -> std::optional<QString> {
                ++ran;
                return std::nullopt;
            });
        }
    }
    EXPECT_EQ(ran.load(), 8);
}

} // namespace
