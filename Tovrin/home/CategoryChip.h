#pragma once

#include <QAbstractButton>

// A category chip of the Shop page: its title (12, semibold) on a capsule,
// on-ink on ink while selected, the text colour at 0.7 on the card fill
// otherwise.
class CategoryChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit CategoryChip(const QString& title, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_ = false;
};
