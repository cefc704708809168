#pragma once

#include <QAbstractButton>

// The Home window's everyday button: a label in the rounded font on a rounded
// rectangle, filled with the ink colour (label on-ink) or, soft, with the
// soft fill at 0.65 (label in the text colour). The whole button is drawn at
// 0.6 while disabled, else 0.75 while pressed.
class PawButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PawButton(const QString& text, bool soft = false, QWidget* parent = nullptr);

    bool soft() const { return soft_; }
    void setSoft(bool soft);
    // A title that holds a name: the button may be narrower than its title,
    // which then ends in "…"; it keeps at least its first word.
    void setElidesText(bool elides);
    bool elidesText() const { return elides_; }
    // The title as drawn at the button's width.
    QString shownText() const;
    // The opacity the button is drawn at now.
    double opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double radius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool soft_;
    bool elides_ = false;
};
