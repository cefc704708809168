/*
 * Draws the checks' random numbers from a 64-bit Mersenne Twister, with one process-wide seed that
 * every source made by make() starts from.
 */
#include "tools/CheckRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::uint64_t& currentSeed() {
    // A function-local static, so the seed exists on first use whatever the order of static
    // initialization.
    static std::uint64_t seed = CheckRandom::defaultSeed;
    return seed;
}

} // namespace

double CheckRandom::uniform(double lo, double hi) {
    // Equal, reversed or NaN bounds all fail this test and give lo.
    if (!(hi > lo)) {
        return lo;
    }
    // The distribution is half-open, so its upper bound is moved to the next double above hi to
    // make hi itself reachable; min() pulls any draw past hi back to hi.
    std::uniform_real_distribution<double> dist(
        lo, std::nextafter(hi, std::numeric_limits<double>::infinity()));
    return std::min(dist(engine_), hi);
}

std::shared_ptr<SceneRandom> CheckRandom::make() {
    // A seed set later affects only the sources made after it.
    return std::make_shared<CheckRandom>(currentSeed());
}

void CheckRandom::setSeed(std::uint64_t seed) {
    currentSeed() = seed;
}
