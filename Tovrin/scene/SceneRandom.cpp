/*
 * A 64-bit Mersenne Twister, created on first use, sits behind virtual draws that a subclass can
 * replace.
 */
#include "scene/SceneRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::mt19937_64& SceneRandom::engine() {
    // The engine is seeded on the first draw from four random_device words, and each instance has
    // its own engine.
    if (!engine_) {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        engine_ = std::make_unique<std::mt19937_64>(seed);
    }
    return *engine_;
}

double SceneRandom::uniform(double lo, double hi) {
    // Equal, reversed or NaN bounds return lo without drawing.
    if (!(hi > lo)) {
        return lo;
    }
    // A closed range: the upper end is reachable too.
    std::uniform_real_distribution<double> dist(
        lo, std::nextafter(hi, std::numeric_limits<double>::infinity()));
    return std::min(dist(engine()), hi);
}

std::uint64_t SceneRandom::word() {
    return engine()();
}

std::shared_ptr<SceneRandom> SceneRandom::system() {
    return std::make_shared<SceneRandom>();
}
