#pragma once

#include <QImage>
#include <QWidget>

// A soft shadow under a pet drawn in a room. With s the smaller of
// width / 760 and height / 360: an ellipse of black at 0.26, 150 s by 14 s,
// blurred by 7 s, centred at (width / 2 - 6 s, height / 2 + 126 s).
class PuppyFloorShadow : public QWidget {
    Q_OBJECT
public:
    explicit PuppyFloorShadow(QWidget* parent = nullptr);

    // The ellipse (before blurring) for a space of `size`.
    static QRectF ellipse(QSizeF size);
    static double unit(QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage shadow_;
    QPointF shadowOrigin_;
};
