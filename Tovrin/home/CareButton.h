#pragma once

#include <QAbstractButton>
#include <QColor>

// One of the Home page's care buttons: a tile 92 high, the symbol at 26 in
// its tint above the title (11, medium), on the regular material in a
// rounded rectangle of radius 34 (also its hit shape), outlined in white at
// 0.35 along a rectangle of radius 30.
class CareButton : public QAbstractButton {
    Q_OBJECT
public:
    CareButton(const QString& symbol, const QString& title, const QColor& tint,
               QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QColor tint() const { return tint_; }
    QSize sizeHint() const override { return {70, height}; }

    static constexpr int height = 92;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString symbol_;
    QColor tint_;
};
