#pragma once

#include "home/HomeFill.h"

#include <QWidget>

// A rounded rectangle filled with a fill, behind the widget's children.
class RoundedFill : public QWidget {
    Q_OBJECT
public:
    RoundedFill(HomeFill fill, double radius, QWidget* parent = nullptr);

    const HomeFill& fill() const { return fill_; }
    double radius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeFill fill_;
    double radius_;
};
