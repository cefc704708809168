#pragma once

#include "platform/stage/Texture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// An ordered, read-only list of frames. Each frame holds its picture compactly
// and is decoded on use through the stage's shared cache.
using FrameList = std::vector<stage::TexturePtr>;

// A process-wide frame list that is filled once, by whoever touches it first
// (on any thread), and never refilled, trimmed or released afterwards. Every
// caller gets the same array.
class FrameSource {
public:
    explicit FrameSource(std::function<FrameList()> fill);
    FrameSource(const FrameSource&) = delete;
    FrameSource& operator=(const FrameSource&) = delete;

    const FrameList& frames();
    bool isFilled() const { return filled_.load(std::memory_order_acquire); }

private:
    std::function<FrameList()> fill_;
    std::once_flag once_;
    std::atomic<bool> filled_{false};
    FrameList frames_;
};
