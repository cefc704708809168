#pragma once

#include <QWidget>

class QLayout;

// The card look of the Home page's status column: its content with 22 of
// padding, on the regular material in a rounded rectangle of radius 24,
// outlined in white at 0.35.
class GlassCard : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(QWidget* parent = nullptr);

    // Puts `content` into the card (the card owns it), replacing the previous one.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    static constexpr double radius = 24;
    static constexpr int padding = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
};
