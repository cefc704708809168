#pragma once

#include "home/HomeFill.h"

#include <QWidget>

// The card look that pages put behind their cards: the fill in a rounded
// rectangle of radius 22 over the thick material, outlined by the text colour
// at 0.035. The content's padding is the page's business (the widget's layout).
class CardBackground : public QWidget {
    Q_OBJECT
public:
    explicit CardBackground(HomeFill fill, QWidget* parent = nullptr);

    const HomeFill& fill() const { return fill_; }
    void setFill(HomeFill fill);

    static constexpr double radius = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeFill fill_;
};
