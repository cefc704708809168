#pragma once

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A thread that runs an export's jobs one after another, in the order they
// were given: an encoder must see its frames in order, and the files come
// out the same as if one thread had made them. At most `capacity` jobs wait
// at a time, so a quick producer waits instead of piling up frames. Once a
// job fails, the jobs after it are dropped unrun.
class ExportWorker {
public:
    // A job returns its error, or nothing when it succeeded.
    using Job = std::function<std::optional<QString>()>;

    explicit ExportWorker(int capacity = 4);
    // Runs the jobs already given, then ends the thread.
    ~ExportWorker();
    ExportWorker(const ExportWorker&) = delete;
    ExportWorker& operator=(const ExportWorker&) = delete;

    // Queues `job`, waiting while `capacity` jobs wait already.
    void post(Job job);
    // Waits until every job given has run or been dropped; the first failure.
    std::optional<QString> finish();
    // Whether a job has failed so far (it does not wait).
    bool failed() const;

    // How many threads an export should keep busy: the cores this process
    // may run on, at least 1.
    static int usableCores();

private:
    void run();

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_running = false; // a job is being run
    bool m_stopping = false;
    std::optional<QString> m_error;
    std::thread m_thread; // last: it starts once the members above exist
};
