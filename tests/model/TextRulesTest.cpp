/*
 * Checks the text rules applied before display. PetName trims a name and then cuts it to
 * twenty-four characters. DateText formats dates and times for a QLocale. Each test runs a table
 * of inputs through one static function and compares the results: exactly for a few fixed locales,
 * and by content checks for the rest.
 */
#include "model/DateText.h"
#include "model/PetName.h"

#include <gtest/gtest.h>

TEST(PetName, TrimsThenCutsToTwentyFourCharacters) {
    const QString thumbs = QString::fromUtf8("\U0001F44D\U0001F3FD"); // one character
    const QString accented = QString::fromUtf8("e\u0301");            // one character
    struct Case {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {" \t Biscuit \n", "Biscuit"},
        {"\n\u00A0Mochi\u2028", "Mochi"},
        {"   ", ""},
        {"", ""},
        {QString(30, 'a'), QString(24, 'a')},
        {QString(24, 'b'), QString(24, 'b')},
        {thumbs.repeated(25), thumbs.repeated(24)},
        {accented.repeated(30), accented.repeated(24)},
        // The cut follows the trim, so a trailing space inside the cut stays.
        {"  " + QString(23, 'c') + " tail", QString(23, 'c') + " "},
    };
    // The trim also removes a no-break space and a line separator. The thumbs and accented rows
    // pass only if each pair of code points counts as one character, so 25 or 30 repeats are cut
    // to 24 repeats, not to 24 UTF-16 units.
    for (const Case& c : cases) {
        EXPECT_EQ(PetName::normalized(c.input), c.expected) << c.input.toStdString();
    }
    // length counts the same way as the cut: three repeats of the two-code-point thumb give 3.
    EXPECT_EQ(PetName::length(thumbs.repeated(3)), 3);
}

TEST(DateText, AbbreviatedDateWithoutTime) {
    const QDate date(2027, 1, 5);
    EXPECT_EQ(DateText::abbreviated(date, QLocale("en_US")), "Jan 5, 2027");
    EXPECT_EQ(DateText::abbreviated(QDate(2026, 12, 31), QLocale("en_US")), "Dec 31, 2026");
    EXPECT_EQ(DateText::abbreviated(date, QLocale("en_GB")), "5 Jan 2027");
    // Every locale keeps the day, the year and no weekday.
    for (const char* name : {"de_DE", "fr_FR", "ja_JP", "es_ES"}) {
        const QLocale locale(name);
        const QString text = DateText::abbreviated(date, locale);
        EXPECT_TRUE(text.contains("2027")) << name << " " << text.toStdString();
        EXPECT_TRUE(text.contains('5')) << name;
        // In Qt's Monday-first numbering, dayName(2) is Tuesday, the weekday of 5 January 2027, so
        // this catches a weekday slipping into the text.
        EXPECT_FALSE(text.contains(locale.dayName(2, QLocale::LongFormat))) << name;
    }
}

TEST(DateText, MonthAndDayWithoutYear) {
    struct Case {
        const char* locale;
        const char* monthAndDay;
    };
    const QDate date(2027, 1, 8);
    for (const Case& c : {Case{"en_US", "Jan 8"}, Case{"en_GB", "8 Jan"}, Case{"de_DE", "8. Jan."},
                          Case{"ja_JP", "1月8日"}, Case{"es_ES", "8 de ene"}}) {
        const QString text = DateText::monthAndDay(date, QLocale(c.locale));
        // startsWith lets a locale add text after the month and day, and the next check rules out
        // the year.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.monthAndDay)))
            << c.locale << " " << text.toStdString();
        EXPECT_FALSE(text.contains("2027")) << c.locale;
    }
}

TEST(DateText, ShortTimeWithoutSeconds) {
    const QTime time(15, 42, 31);
    const QString english = DateText::shortTime(time, QLocale("en_US"));
    // Qt may put a narrow no-break space before the day period.
    EXPECT_EQ(QString(english).replace(QChar(0x202F), ' '), "3:42 PM");
    EXPECT_EQ(DateText::shortTime(time, QLocale("de_DE")), "15:42");
    // en_GB pads the hour to two digits, and no locale shown keeps the seconds.
    EXPECT_EQ(DateText::shortTime(QTime(9, 5), QLocale("en_GB")), "09:05");
}
