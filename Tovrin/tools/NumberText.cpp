/*
 * Prints a double or float as the shortest text std::to_chars gives for that type; decimal() then
 * marks whole values with ".0".
 */
#include "tools/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

template <typename T> QString shortestText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

template <typename T> QString decimalText(T value) {
    QString text = shortestText(value);
    // std::to_chars writes infinity and NaN as "inf" and "nan", with no point, so the isfinite
    // test keeps ".0" off them; "1e+20" has an exponent and stays as it is.
    const bool whole = std::isfinite(value) && !text.contains(QLatin1Char('.')) &&
                       !text.contains(QLatin1Char('e'));
    if (whole) {
        text += QStringLiteral(".0");
    }
    return text;
}

} // namespace

QString NumberText::shortest(double value) {
    return shortestText(value);
}

QString NumberText::shortest(float value) {
    return shortestText(value);
}

QString NumberText::decimal(double value) {
    return decimalText(value);
}

QString NumberText::decimal(float value) {
    return decimalText(value);
}
