#pragma once

#include <QString>

// Numbers as the checks and the baker print them: the shortest text that
// reads back as the same value of the value's own type.
class NumberText {
public:
    NumberText() = delete;

    static QString shortest(double value);
    static QString shortest(float value);
    // The same, with ".0" added to a whole finite value ("3.0", "-0.0"),
    // as decimal values are written beside integers.
    static QString decimal(double value);
    static QString decimal(float value);
};
