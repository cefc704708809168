/*
 * Lays out a need row as a tinted badge beside a column of title, status label and NeedBar.
 * setValue() drives both the bar and the status text, so value() and status() read back the last
 * call; the constructor starts at 0, showing the fourth text.
 */
#include "home/NeedRow.h"

#include "home/HomeFont.h"
#include "home/HomeSymbol.h"
#include "home/HomeText.h"
#include "home/NeedBar.h"
#include "home/SymbolBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

NeedRow::NeedRow(const QString& symbol, const QString& title, const QStringList& bands,
                 const QColor& tint, QWidget* parent)
    : QWidget(parent), bands_(bands) {
    // The title becomes part of the object name, as in "need-Hunger".
    setObjectName(QStringLiteral("need-") + title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new SymbolBadge(symbol, 25, tint));

    auto* column = new QVBoxLayout();
    column->setSpacing(10);
    auto* labels = new QHBoxLayout();
    labels->setSpacing(8);
    labels->addWidget(
        HomeText::label(title, HomeFont::style(HomeFont::Style::subheadline, QFont::Bold)));
    labels->addStretch(1);
    status_ = HomeText::label(QString(), HomeFont::style(HomeFont::Style::caption));
    status_->setObjectName(QStringLiteral("needStatus"));
    labels->addWidget(status_);
    column->addLayout(labels);
    bar_ = new NeedBar(tint);
    column->addWidget(bar_);
    row->addLayout(column, 1);
    setValue(0);
}

QString NeedRow::status(double value, const QStringList& bands) {
    // At the boundaries, 90 gives the first text, 60 the third and 30 the fourth;
    // QStringList::value yields an empty string for a missing index, so a list of fewer than four
    // leaves the lower bands blank.
    if (value >= 90) {
        return bands.value(0);
    }
    if (value > 60) {
        return bands.value(1);
    }
    if (value > 30) {
        return bands.value(2);
    }
    return bands.value(3);
}

void NeedRow::setValue(double value) {
    bar_->setValue(value);
    status_->setText(status(value, bands_));
}

double NeedRow::value() const {
    return bar_->value();
}

QString NeedRow::status() const {
    return status_->text();
}
