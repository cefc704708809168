#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class HomeSymbol;
class NeedBar;
class QLabel;

// One of the Home page's need rows: the need's symbol in its tint on a circle
// of the tint at 0.2, the label and the status text by band, and a bar of the
// value out of 100.
class NeedRow : public QWidget {
    Q_OBJECT
public:
    // `bands`: the four status texts, for >= 90, > 60, > 30 and the rest.
    NeedRow(const QString& symbol, const QString& title, const QStringList& bands,
            const QColor& tint, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const;
    QString status() const;

    // The band's text for a value: >= 90 the first, > 60 the second, > 30
    // the third, else the fourth.
    static QString status(double value, const QStringList& bands);

private:
    QStringList bands_;
    QLabel* status_;
    NeedBar* bar_;
};
