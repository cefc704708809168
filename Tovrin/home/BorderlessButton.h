#pragma once

#include <QAbstractButton>

// A button that is only its title, in the accent colour, brighter while
// hovered and dimmer while pressed.
class BorderlessButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BorderlessButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
};
