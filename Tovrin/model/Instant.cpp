#include "model/Instant.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

Instant Instant::fromDateTime(const QDateTime& dateTime) {
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Instant::toDateTime() const {
    const double ms = std::round(unixSeconds() * 1000.0);
    // Compared as doubles before any conversion: a double outside the 64-bit
    // range has no integer value at all.
    qint64 clamped = 0;
    if (!(ms > static_cast<double>(earliestDateMs))) {
        clamped = earliestDateMs;
    } else if (ms >= static_cast<double>(latestDateMs)) {
        clamped = latestDateMs;
    } else {
        // The bounds round when made doubles: clamp once more as integers.
        clamped = std::clamp(static_cast<qint64>(ms), earliestDateMs, latestDateMs);
    }
    return QDateTime::fromMSecsSinceEpoch(clamped, QTimeZone::utc());
}
