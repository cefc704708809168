#pragma once

#include "model/Instant.h"

#include <functional>

// Where the store reads the current instant; tests pass a clock they move by hand.
using Clock = std::function<Instant()>;

// The wall clock.
Clock systemClock();
