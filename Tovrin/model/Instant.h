#pragma once

#include <QDateTime>

#include <compare>
#include <limits>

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
    // UTC date and time, rounded to the nearest millisecond. A document may
    // hold any finite number, so an instant beyond the dates QDateTime can
    // hold gives its earliest or latest date (not a number gives the
    // earliest): calendar rules then see a far past or far future day.
    QDateTime toDateTime() const;
    // The milliseconds since 1970 of those earliest and latest dates. QDateTime
    // counts in 64 bits; two days stay free on either side so that the date
    // still reads in every time zone and the minute or day around it can be
    // taken without leaving the range.
    static constexpr qint64 earliestDateMs = std::numeric_limits<qint64>::min() + 2 * 86400000LL;
    static constexpr qint64 latestDateMs = std::numeric_limits<qint64>::max() - 2 * 86400000LL;

    constexpr Instant operator+(double s) const { return Instant(seconds + s); }
    constexpr Instant operator-(double s) const { return Instant(seconds - s); }
    // Elapsed seconds from `other` to this instant.
    constexpr double operator-(Instant other) const { return seconds - other.seconds; }

    constexpr auto operator<=>(const Instant&) const = default;
};
