/*
 * Builds a Clock that reads the current UTC time on each call.
 */
#include "model/Clock.h"

Clock systemClock() {
    return [] { return Instant::fromDateTime(QDateTime::currentDateTimeUtc()); };
}
