#pragma once

#include "platform/solid/Scene.h"

#include <mutex>

namespace solid {

// A change to a scene that takes effect at once: changes made while a
// transaction is open are seen together by the next frame, never half made.
// Nothing in the solid animates implicitly, so a transaction has no duration;
// it holds the scene's lock from construction to destruction.
class Transaction {
public:
    explicit Transaction(const Scene& scene) : m_lock(scene.lock()) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

} // namespace solid
