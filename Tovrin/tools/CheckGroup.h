#pragma once

#include "model/PetMotion.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <concepts>
#include <vector>

// One scenario group of a command-line check: the sentence it prints when it
// holds and every clause the drive observed against the value it must have.
// A group that holds prints its PASS line exactly on standard output; a group
// with any failed clause prints no PASS line but one "FAIL: " line per failed
// clause (the sentence, the scenario, the expected and the actual value) on
// standard error.
class CheckGroup {
public:
    struct Failure {
        QString scenario;
        QString expected;
        QString actual;
    };

    // `passLine` is the whole line, "PASS: " included.
    explicit CheckGroup(QString passLine);

    const QString& passLine() const { return passLine_; }
    // The line without its "PASS: " prefix.
    QString sentence() const;

    // Records a clause; returns `ok`.
    bool expect(bool ok, const QString& scenario, const QString& expected, const QString& actual);
    bool expectTrue(bool ok, const QString& scenario);
    // Exact equality of integers, texts and Booleans.
    template <typename A, typename B>
    requires(!std::floating_point<A> &&
             !std::floating_point<B>) bool expectEqual(const QString& scenario, const A& expected,
                                                       const B& actual) {
        return expect(expected == actual, scenario, text(expected), text(actual));
    }
    // |expected − actual| ≤ tolerance (a NaN never holds).
    bool expectNear(const QString& scenario, double expected, double actual, double tolerance);

    bool held() const { return failures_.empty(); }
    const std::vector<Failure>& failures() const { return failures_; }

    // Prints the group's outcome (PASS on standard output, FAIL lines on
    // standard error) and returns whether it held.
    bool report() const;

    // Values as the failure lines write them: numbers in their shortest
    // round-trip form.
    static QString text(double value);
    static QString text(float value);
    static QString text(long long value);
    static QString text(int value) { return text(static_cast<long long>(value)); }
    static QString text(long value) { return text(static_cast<long long>(value)); }
    static QString text(unsigned long value) { return text(static_cast<long long>(value)); }
    static QString text(unsigned long long value) { return text(static_cast<long long>(value)); }
    static QString text(bool value);
    static QString text(const QString& value);
    static QString text(const char* value) { return text(QString::fromUtf8(value)); }
    static QString text(QPointF value);
    static QString text(QSizeF value);
    static QString text(const QRectF& value);
    static QString text(PetMotion value) { return value.rawValue(); }

private:
    QString passLine_;
    std::vector<Failure> failures_;
};
