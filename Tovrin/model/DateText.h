#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// Dates written for people.
class DateText {
public:
    // The abbreviated date without time in the locale: "Jan 5, 2027" in en_US.
    static QString abbreviated(const QDate& date, const QLocale& locale);
    // The abbreviated month and the day, without year: "Jan 8" in en_US.
    static QString monthAndDay(const QDate& date, const QLocale& locale);
    // The time of day in the locale's short style, without seconds: "3:42 PM"
    // in en_US, "15:42" in de_DE.
    static QString shortTime(const QTime& time, const QLocale& locale);

private:
    static QString abbreviatedFormat(const QLocale& locale);
};
