#pragma once

#include "app/Scheduler.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

// A scheduler whose clock the test moves: advance() runs the work that has
// come due, in order of its due time, then of scheduling.
class ManualScheduler : public Scheduler {
public:
    double now = 0;

    HandlePtr schedule(double seconds, std::function<void()> work) override {
        auto entry = std::make_shared<Entry>(Entry{std::move(work)});
        queue_.emplace(std::make_pair(now + std::max(0.0, seconds), next_++), entry);
        return std::make_unique<EntryHandle>(entry);
    }

    // Moves the clock by `seconds`, running due work at its due time.
    void advance(double seconds) {
        const double end = now + seconds;
        while (!queue_.empty() && queue_.begin()->first.first <= end + 1e-9) {
            auto node = queue_.extract(queue_.begin());
            now = std::max(now, node.key().first);
            if (auto work = std::move(node.mapped()->work)) {
                node.mapped()->work = nullptr;
                work();
            }
        }
        now = end;
    }

    int pending() const {
        return static_cast<int>(std::count_if(queue_.begin(), queue_.end(),
                                              [](const auto& e) { return bool(e.second->work); }));
    }

private:
    struct Entry {
        std::function<void()> work;
    };
    class EntryHandle : public Handle {
    public:
        explicit EntryHandle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        ~EntryHandle() override { cancel(); }
        void cancel() override { entry_->work = nullptr; }
        bool isPending() const override { return bool(entry_->work); }

    private:
        std::shared_ptr<Entry> entry_;
    };

    std::multimap<std::pair<double, long>, std::shared_ptr<Entry>> queue_;
    long next_ = 0;
};
