#pragma once

#include "model/Household.h"

#include <QByteArray>

#include <optional>

// The household's saved JSON document: compact UTF-8 JSON, instants as seconds
// since 2001, upper-case UUIDs, absent optionals left out.
class HouseholdCodec {
public:
    // The whole household or nothing: a required key that is missing, null or
    // of the wrong type, a malformed UUID, a fractional integer or a
    // non-finite number anywhere makes the document unreadable.
    static std::optional<Household> decode(const QByteArray& json);
    // Nothing when a floating-point field is not finite.
    static std::optional<QByteArray> encode(const Household& household);
};
