#pragma once

#include <QTimeZone>

#include <functional>

// The local time zone, as the store and the pages read it at each use: by
// default the system's zone, read afresh every time, so a laptop carried
// across zones or a changed system setting takes effect without a restart.
// Checks and tests give a fixed zone, or a source they change by hand.
class LocalTimeZone {
public:
    // The system's zone at each reading.
    LocalTimeZone() = default;
    // Always this zone (the system's when it is not valid).
    LocalTimeZone(QTimeZone fixed); // NOLINT(google-explicit-constructor): a zone reads as one
    explicit LocalTimeZone(std::function<QTimeZone()> source);

    // The zone now; the system's when the source gives no valid zone.
    QTimeZone current() const;

private:
    std::function<QTimeZone()> source_;
};
