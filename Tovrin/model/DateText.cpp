#include "model/DateText.h"

#include <QRegularExpression>

QString DateText::abbreviated(const QDate& date, const QLocale& locale) {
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
    return locale.toString(date, format);
}

QString DateText::shortTime(const QTime& time, const QLocale& locale) {
    return locale.toString(time, QLocale::ShortFormat);
}
