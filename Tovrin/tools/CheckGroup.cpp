/*
 * Records the outcome of each clause of one check group and prints the group's result. Every
 * expectation ends in expect(), which stores a failure with the expected and actual values already
 * turned into text by the text() overloads. Passing clauses leave no trace, so held() is just an
 * empty failure list, and report() prints either the PASS line or one FAIL line per stored
 * failure.
 */
#include "tools/CheckGroup.h"

#include "tools/NumberText.h"

#include <cmath>
#include <cstdio>

CheckGroup::CheckGroup(QString passLine) : passLine_(std::move(passLine)) {}

QString CheckGroup::sentence() const {
    static const QString prefix = QStringLiteral("PASS: ");
    // A line without the prefix comes back whole: "PASS: walks home" gives "walks home", "walks
    // home" stays as it is.
    return passLine_.startsWith(prefix) ? passLine_.mid(prefix.size()) : passLine_;
}

bool CheckGroup::expect(bool ok, const QString& scenario, const QString& expected,
                        const QString& actual) {
    if (!ok) {
        // Only failing clauses are stored, with their texts made at the moment of the check.
        failures_.push_back({scenario, expected, actual});
    }
    return ok;
}

bool CheckGroup::expectTrue(bool ok, const QString& scenario) {
    // The expected text is always "true"; the actual one is "false" whenever this records a
    // failure.
    return expect(ok, scenario, text(true), text(ok));
}

bool CheckGroup::expectNear(const QString& scenario, double expected, double actual,
                            double tolerance) {
    // Any NaN makes the comparison false, so the clause fails; a tolerance of 0 asks for exact
    // equality.
    const bool ok = std::abs(expected - actual) <= tolerance;
    QString wanted = text(expected);
    // A zero tolerance shows just the value; expected 1.5 with tolerance 0.01 shows "1.5 ± 0.01".
    if (tolerance > 0) {
        wanted += QStringLiteral(" ± ") + text(tolerance);
    }
    return expect(ok, scenario, wanted, text(actual));
}

bool CheckGroup::report() const {
    if (held()) {
        std::printf("%s\n", passLine_.toUtf8().constData());
        // Flushed at once so the PASS line is not held back behind FAIL lines of other groups
        // written to standard error.
        std::fflush(stdout);
        return true;
    }
    // The sentence is encoded once and reused for every failure line.
    const QByteArray what = sentence().toUtf8();
    for (const Failure& failure : failures_) {
        std::fprintf(stderr, "FAIL: %s [%s] expected %s, actual %s\n", what.constData(),
                     failure.scenario.toUtf8().constData(), failure.expected.toUtf8().constData(),
                     failure.actual.toUtf8().constData());
    }
    std::fflush(stderr);
    return false;
}

QString CheckGroup::text(double value) {
    return NumberText::shortest(value);
}

QString CheckGroup::text(float value) {
    return NumberText::shortest(value);
}

QString CheckGroup::text(long long value) {
    return QString::number(value);
}

QString CheckGroup::text(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString CheckGroup::text(const QString& value) {
    // Quoted so that an empty or space-padded text stays visible in a failure line.
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString CheckGroup::text(QPointF value) {
    return QStringLiteral("(%1, %2)").arg(text(value.x()), text(value.y()));
}

QString CheckGroup::text(QSizeF value) {
    return QStringLiteral("%1 × %2").arg(text(value.width()), text(value.height()));
}

QString CheckGroup::text(const QRectF& value) {
    // A rectangle at 1, 2 of size 3 by 4 reads "(1, 2) 3 × 4".
    return QStringLiteral("(%1, %2) %3").arg(text(value.x()), text(value.y()), text(value.size()));
}
