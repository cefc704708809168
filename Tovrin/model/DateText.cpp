#include "model/DateText.h"

#include <QRegularExpression>

QString DateText::abbreviatedFormat(const QLocale& locale) {
    // Qt has no medium date style: start from the long one, drop the weekday
    // and shorten the month name ("dddd, MMMM d, yyyy" -> "MMM d, yyyy").
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("\\s*dddd[,.]?\\s*"));
    format.replace(weekday, QStringLiteral(" "));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    format = format.trimmed();
    while (format.endsWith(QLatin1Char(','))) {
        format.chop(1);
    }
    return format;
}

QString DateText::abbreviated(const QDate& date, const QLocale& locale) {
    return locale.toString(date, abbreviatedFormat(locale));
}

QString DateText::monthAndDay(const QDate& date, const QLocale& locale) {
    // The abbreviated form without its year and the separators that led to it
    // ("MMM d, yyyy" -> "MMM d", "d. MMM yyyy" -> "d. MMM").
    QString format = abbreviatedFormat(locale);
    static const QRegularExpression trailingYear(
        QStringLiteral("(?:\\s*'[^']*')*[\\s,/.-]*y+[^dM]*$"));
    static const QRegularExpression leadingYear(QStringLiteral("^y+[^dM]*"));
    format.remove(trailingYear);
    format.remove(leadingYear);
    return locale.toString(date, format.trimmed());
}

QString DateText::shortTime(const QTime& time, const QLocale& locale) {
    return locale.toString(time, QLocale::ShortFormat);
}
