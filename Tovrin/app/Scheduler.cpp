#include "app/Scheduler.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The timer keeps only a shared record of the work, so a handle may be
// dropped at any time, even by the work it runs.
struct PendingWork {
    std::function<void()> work;
};

class TimerHandle : public Scheduler::Handle {
public:
    explicit TimerHandle(std::shared_ptr<PendingWork> pending) : pending_(std::move(pending)) {}
    ~TimerHandle() override { cancel(); }
    void cancel() override { pending_->work = nullptr; }
    bool isPending() const override { return static_cast<bool>(pending_->work); }

private:
    std::shared_ptr<PendingWork> pending_;
};

class MainQueueScheduler : public Scheduler {
public:
    HandlePtr schedule(double seconds, std::function<void()> work) override {
        auto pending = std::make_shared<PendingWork>(PendingWork{std::move(work)});
        const int ms = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000));
        QTimer::singleShot(ms, Qt::PreciseTimer, [pending] {
            auto work = std::move(pending->work);
            pending->work = nullptr;
            if (work) {
                work();
            }
        });
        return std::make_unique<TimerHandle>(std::move(pending));
    }
};

} // namespace

std::shared_ptr<Scheduler> Scheduler::mainQueue() {
    static const auto scheduler = std::make_shared<MainQueueScheduler>();
    return scheduler;
}
