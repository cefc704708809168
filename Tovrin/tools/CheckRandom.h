#pragma once

#include "scene/SceneRandom.h"

#include <cstdint>
#include <memory>
#include <random>

// The random source of the checks' scenes: a generator with a fixed seed, so
// that a check's run can be repeated. The checks' claims hold for any draws;
// tests run them with other seeds through setSeed().
class CheckRandom : public SceneRandom {
public:
    explicit CheckRandom(std::uint64_t seed) : engine_(seed) {}

    double uniform(double lo, double hi) override;
    std::uint64_t word() override { return engine_(); }

    static constexpr std::uint64_t defaultSeed = 20261014;
    // A new source with the current seed.
    static std::shared_ptr<SceneRandom> make();
    static void setSeed(std::uint64_t seed);

private:
    std::mt19937_64 engine_;
};
