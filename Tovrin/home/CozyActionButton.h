#pragma once

#include <QAbstractButton>
#include <QColor>

// The warm call-to-action button: a white label on the button's colour at
// 0.92 (0.75 while pressed) over the thick material, with a soft shadow of
// its colour. It has no look of its own while disabled.
class CozyActionButton : public QAbstractButton {
    Q_OBJECT
public:
    CozyActionButton(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double radius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QColor color_;
};
