#pragma once

#include <QDateTime>

#include <compare>

// A moment in time: seconds since 1 January 2001 00:00:00 UTC, fractions kept.
// The household document stores exactly this number, so it is never rounded
// through a date type; calendar work converts to QDateTime only when needed.
struct Instant {
    // Seconds between the Unix epoch and 1 January 2001 00:00:00 UTC.
    static constexpr double unixEpochOffset = 978307200.0;

    double seconds = 0.0;

    constexpr Instant() = default;
    constexpr explicit Instant(double secondsSinceReference) : seconds(secondsSinceReference) {}

    static Instant fromUnixSeconds(double unixSeconds) {
        return Instant(unixSeconds - unixEpochOffset);
    }
    // Millisecond precision: the precision of QDateTime.
    static Instant fromDateTime(const QDateTime& dateTime);
    // 1 January 0001 00:00:00 UTC, the "long ago" used before the first petting.
    static constexpr Instant distantPast() { return Instant(-63113904000.0); }

    double unixSeconds() const { return seconds + unixEpochOffset; }
    // UTC date and time, rounded to the nearest millisecond.
    QDateTime toDateTime() const;

    constexpr Instant operator+(double s) const { return Instant(seconds + s); }
    constexpr Instant operator-(double s) const { return Instant(seconds - s); }
    // Elapsed seconds from `other` to this instant.
    constexpr double operator-(Instant other) const { return seconds - other.seconds; }

    constexpr auto operator<=>(const Instant&) const = default;
};
