#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace solid {

// A small fixed pool of threads that runs one batch of independent jobs at a
// time. The calling thread works on the batch too, so a pool of one thread
// starts no thread at all. Jobs are taken in index order but may finish in
// any order; a job must write only what its index owns, so the result of a
// batch never depends on the number of threads.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return static_cast<int>(m_workers.size()) + 1; }

    // Runs job(0) ... job(count - 1) and returns when all have finished.
    // Not reentrant: one batch at a time, from one calling thread.
    void run(int count, const std::function<void(int index)>& job);

private:
    void workerLoop();
    void work(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_job = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_running = 0;
    unsigned m_batch = 0;
    bool m_quit = false;
};

} // namespace solid
