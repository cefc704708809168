#include "tools/ExportWorker.h"

#include <QThread>

#include <algorithm>

ExportWorker::ExportWorker(int capacity)
    : m_capacity(std::size_t(std::max(1, capacity))), m_thread([this] { run(); }) {}

ExportWorker::~ExportWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ExportWorker::post(Job job) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.size() < m_capacity; });
    if (m_error) {
        return; // dropped: an earlier job failed
    }
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
}

std::optional<QString> ExportWorker::finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
    return m_error;
}

bool ExportWorker::failed() const {
    std::lock_guard lock(m_mutex);
    return m_error.has_value();
}

int ExportWorker::usableCores() {
    // Qt counts the cores of the process's affinity mask, so a run pinned
    // with taskset gets as many threads as it has cores.
    return std::max(1, QThread::idealThreadCount());
}

void ExportWorker::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty()) {
            return; // stopping, with nothing left to run
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        std::optional<QString> error = job();
        job = nullptr; // releases what the job held (frames) before waiting again
        lock.lock();
        m_running = false;
        if (error && !m_error) {
            m_error = std::move(error);
            m_jobs.clear();
        }
        m_changed.notify_all();
    }
}
