#pragma once

#include <QString>

#include <functional>
#include <vector>

// Runs independent jobs on a fixed number of threads, in the order given (put the
// longest first). A job reports failure by returning false with a message.
class WorkPool {
public:
    using Job = std::function<bool(QString* error)>;

    explicit WorkPool(int threads);
    // Runs every job; returns the messages of those that failed, in job order.
    std::vector<QString> run(const std::vector<Job>& jobs) const;

private:
    int threads_;
};
