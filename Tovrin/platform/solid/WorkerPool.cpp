/*
 * Runs a batch by publishing the caller's job, count and a new batch number under one mutex; the
 * caller and each woken worker then pull indices from the shared counter m_next until it passes
 * the count. The caller returns only once no job is still running, and workers sleep on m_wake
 * between batches until told to quit.
 */
#include "platform/solid/WorkerPool.h"

#include <algorithm>

namespace solid {

WorkerPool::WorkerPool(int threads) {
    // The caller is one of the threads, so threads = 4 starts 3 workers, while 0 or 1 starts none
    // and every batch then runs inline.
    const int extra = std::max(1, threads) - 1;
    m_workers.reserve(static_cast<size_t>(extra));
    for (int i = 0; i < extra; ++i) {
        m_workers.emplace_back([this] { workerLoop(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) {
        t.join();
    }
}

void WorkerPool::run(int count, const std::function<void(int index)>& job) {
    if (count <= 0) {
        return;
    }
    if (m_workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
    std::unique_lock lock(m_mutex);
    m_job = &job;
    m_count = count;
    m_next = 0;
    // A changed batch number, not a flag, is what wakes workers, so a worker that has already
    // joined this batch never joins it twice.
    ++m_batch;
    m_wake.notify_all();
    work(lock);
    // Indices running out is not enough, since a worker may still be inside its last job.
    m_done.wait(lock, [this] { return m_running == 0 && m_next >= m_count; });
    // A worker that wakes late finds no job and takes nothing from this batch, whose job reference
    // is gone once run returns.
    m_job = nullptr;
}

// Takes jobs of the current batch until none is left; called with the lock held.
void WorkerPool::work(std::unique_lock<std::mutex>& lock) {
    while (m_job && m_next < m_count) {
        const int index = m_next++;
        const auto* job = m_job;
        ++m_running;
        // The lock is let go during the job so that other threads can take indices at the same
        // time.
        lock.unlock();
        (*job)(index);
        lock.lock();
        --m_running;
    }
    if (m_running == 0) {
        m_done.notify_all();
    }
}

void WorkerPool::workerLoop() {
    std::unique_lock lock(m_mutex);
    unsigned seen = m_batch;
    for (;;) {
        m_wake.wait(lock, [&] { return m_quit || m_batch != seen; });
        if (m_quit) {
            return;
        }
        seen = m_batch;
        work(lock);
    }
}

} // namespace solid
