/*
 * Runs jobs on up to threads_ threads, the caller's own thread among them. Each worker claims the
 * next index from a shared atomic counter, so every job runs exactly once. Failures are recorded
 * per index and then gathered in job order.
 */
#include "WorkPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

WorkPool::WorkPool(int threads) : threads_(std::max(1, threads)) {}

std::vector<QString> WorkPool::run(const std::vector<Job>& jobs) const {
    std::vector<QString> errors(jobs.size());
    std::vector<char> failed(jobs.size(), 0);
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (;;) {
            size_t i = next.fetch_add(1);
            if (i >= jobs.size()) {
                return;
            }
            QString err;
            bool ok = false;
            try {
                ok = jobs[i](&err);
            } catch (const std::exception& e) {
                err = QString::fromUtf8(e.what());
            }
            if (!ok) {
                failed[i] = 1;
                // An empty message becomes "failed", so every failed job reports something.
                errors[i] = err.isEmpty() ? QStringLiteral("failed") : err;
            }
        }
    };
    // No more threads than jobs; with no jobs, the caller's worker returns at once.
    int n = std::min<int>(threads_, int(jobs.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < n; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (auto& t : pool) {
        t.join();
    }
    std::vector<QString> out;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (failed[i]) {
            out.push_back(errors[i]);
        }
    }
    return out;
}
