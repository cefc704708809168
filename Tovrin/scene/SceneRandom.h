#pragma once

#include <cstdint>
#include <memory>
#include <random>

// The scene's one source of randomness (blink intervals, wander targets, idle
// waits). The default draws from an unseeded generator; tests substitute a
// source of their own so that a scene's run is reproducible.
class SceneRandom {
public:
    virtual ~SceneRandom() = default;
    // A uniform number in [lo, hi], both ends possible.
    virtual double uniform(double lo, double hi);
    // One random 64-bit word.
    virtual std::uint64_t word();

    static std::shared_ptr<SceneRandom> system();

private:
    std::mt19937_64& engine();
    std::unique_ptr<std::mt19937_64> engine_;
};
