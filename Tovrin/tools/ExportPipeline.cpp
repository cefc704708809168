/*
 * Carries each drawn frame through a two-stage pipeline. Up to four frame workers, chosen
 * round-robin by frame index, run prepare and then afterPrepare; each ordered step has a worker of
 * its own that takes frames in the order add() was called. One promise per frame links the two
 * stages: it is set to the prepared frame, or to null when preparing failed, and every ordered
 * step waits on its shared future.
 */
#include "tools/ExportPipeline.h"

#include <algorithm>
#include <future>

namespace {
// A prepared frame, or nothing when preparing it failed.
using PreparedFrame = std::shared_ptr<const ExportPipeline::Frame>;
} // namespace

ExportPipeline::ExportPipeline(Prepare prepare, Step afterPrepare, std::vector<Step> orderedSteps)
    : m_prepare(std::move(prepare)), m_afterPrepare(std::move(afterPrepare)),
      m_orderedSteps(std::move(orderedSteps)) {
    // At most four frame workers, fewer when fewer cores are usable.
    const int workers = std::min(ExportWorker::usableCores(), 4);
    for (int w = 0; w < workers; ++w) {
        m_frameWorkers.push_back(std::make_unique<ExportWorker>(2));
    }
    // One worker per ordered step, so each step runs its frames one at a time in the order they
    // were added.
    for (std::size_t s = 0; s < m_orderedSteps.size(); ++s) {
        m_orderedWorkers.push_back(std::make_unique<ExportWorker>(4));
    }
}

ExportPipeline::~ExportPipeline() {
    // The ordered steps wait for frames the frame workers prepare: those
    // finish first.
    m_frameWorkers.clear();
    m_orderedWorkers.clear();
}

void ExportPipeline::add(int index, const QImage& picture) {
    // Shared so the jobs can be copied; a job dropped unrun breaks the
    // promise, which the ordered steps see as a frame that failed.
    auto promise = std::make_shared<std::promise<PreparedFrame>>();
    std::shared_future<PreparedFrame> prepared = promise->get_future().share();
    // Frame 5 with four workers goes to worker 1, frame 6 to worker 2.
    ExportWorker& worker = *m_frameWorkers[std::size_t(index) % m_frameWorkers.size()];
    // The picture is captured by value, so the caller's image may change or go once add() returns.
    worker.post([this, promise, index, picture]() -> std::optional<QString> {
        auto frame = std::make_shared<Frame>();
        frame->index = index;
        frame->picture = picture;
        if (m_prepare) {
            if (std::optional<QString> error = m_prepare(*frame)) {
                // Set before returning the error, so the ordered steps waiting on this frame see a
                // null frame instead of waiting forever.
                promise->set_value(nullptr);
                return error;
            }
        }
        // Set before afterPrepare runs, so the ordered steps may start on the frame while the PNG
        // is still being written.
        promise->set_value(frame);
        return m_afterPrepare ? m_afterPrepare(*frame) : std::nullopt;
    });
    for (std::size_t s = 0; s < m_orderedSteps.size(); ++s) {
        // Each step's job holds its own copy of the shared future and blocks in get() until the
        // frame worker has set it.
        m_orderedWorkers[s]->post([this, s, prepared, index]() -> std::optional<QString> {
            PreparedFrame frame;
            try {
                // A broken promise makes get() throw; the frame then stays null and counts as one
                // that failed.
                frame = prepared.get();
            } catch (const std::future_error&) {
            }
            if (!frame) {
                return QStringLiteral("frame %1 could not be prepared").arg(index);
            }
            // The shared pointer keeps the prepared frame alive until the last ordered step is
            // done with it.
            return m_orderedSteps[s](*frame);
        });
    }
}

bool ExportPipeline::failed() const {
    const auto hasFailed = [](const std::unique_ptr<ExportWorker>& worker) {
        return worker->failed();
    };
    return std::any_of(m_frameWorkers.begin(), m_frameWorkers.end(), hasFailed) ||
           std::any_of(m_orderedWorkers.begin(), m_orderedWorkers.end(), hasFailed);
}

std::optional<QString> ExportPipeline::finish() {
    std::optional<QString> first;
    // Every worker is finished, even after an error; the frame workers come first, then the
    // ordered steps in the order given, and only the first error is kept.
    for (const auto& workers : {&m_frameWorkers, &m_orderedWorkers}) {
        for (const std::unique_ptr<ExportWorker>& worker : *workers) {
            std::optional<QString> error = worker->finish();
            if (error && !first) {
                first = std::move(error);
            }
        }
    }
    return first;
}
