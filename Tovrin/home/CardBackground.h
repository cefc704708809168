#pragma once

#include "home/HomeFill.h"

#include <QImage>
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

    // How many times the card was drawn anew (tests and benchmarks).
    int drawCount() const { return drawCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the card's picture depends on. A moving picture over the card
    // (a pet's portrait) repaints the card under it at every frame: the card
    // is drawn once into a picture and copied while none of this changes.
    struct Look {
        QSize size;
        qreal dpr = 0;
        QPoint offset;
        QSize host;
        const void* backdrop = nullptr;
        quint64 generation = 0;
        QRgb fill = 0;
        QRgb text = 0;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void draw(QPainter& painter);

    HomeFill fill_;
    QImage drawn_;
    Look drawnLook_;
    int drawCount_ = 0;
};
