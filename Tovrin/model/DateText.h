#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Dates written for people.
class DateText {
public:
    // The abbreviated date without time in the locale: "Jan 5, 2027" in en_US.
    static QString abbreviated(const QDate& date, const QLocale& locale);
};
