#pragma once

#include <QString>

// The rule every pet name passes: trimmed of white space and line breaks at
// both ends, then cut to its first 24 user-perceived characters.
class PetName {
public:
    static constexpr int maximumLength = 24;

    static QString normalized(const QString& name);
    // Number of user-perceived characters (grapheme clusters).
    static int length(const QString& text);
};
