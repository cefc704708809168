#pragma once

#include <QLabel>

// A label for text that holds a name: each line that does not fit the
// label's width ends in "…" instead of widening the page. text() stays the
// whole text. An ending kept with setKeptEnding() (the greeting's wave)
// stays whole after the shortened last line.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setKeptEnding(const QString& ending);
    // The lines as drawn at the label's width.
    QStringList shownLines() const;
    // Whether some line is shortened now.
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString keptEnding_;
};
