#pragma once

#include <functional>
#include <memory>

// One-shot work run later on the main thread: the single-click decision, the
// butterfly chase's return, the bubble's hide. Tests substitute a scheduler
// whose time they move by hand.
class Scheduler {
public:
    // A piece of scheduled work. Dropping the handle cancels the work, so an
    // owner that keeps its handles never sees work run after it is gone.
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual void cancel() = 0;
        virtual bool isPending() const = 0;
    };
    using HandlePtr = std::unique_ptr<Handle>;

    virtual ~Scheduler() = default;
    // Runs `work` once, `seconds` from now (0: as soon as the loop is free).
    virtual HandlePtr schedule(double seconds, std::function<void()> work) = 0;

    // The application's event loop (QTimer).
    static std::shared_ptr<Scheduler> mainQueue();
};
