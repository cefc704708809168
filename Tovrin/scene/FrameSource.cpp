/*
 * Runs the fill function once under std::call_once; concurrent first callers wait for it, and
 * every call returns the stored list.
 */
#include "scene/FrameSource.h"

#include <utility>

FrameSource::FrameSource(std::function<FrameList()> fill) : fill_(std::move(fill)) {}

const FrameList& FrameSource::frames() {
    std::call_once(once_, [this] {
        frames_ = fill_();
        // Dropping the function releases whatever it captured, since it never runs again.
        fill_ = nullptr;
        filled_.store(true, std::memory_order_release);
    });
    return frames_;
}
