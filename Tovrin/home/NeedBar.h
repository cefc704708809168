#pragma once

#include <QColor>
#include <QWidget>

// A progress bar of a value out of 100: a thin capsule track with the part
// done in the tint.
class NeedBar : public QWidget {
    Q_OBJECT
public:
    explicit NeedBar(const QColor& tint, QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    double value_ = 0;
};
