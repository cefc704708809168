#pragma once

#include "model/ShopItem.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

#include <optional>

// A shop item's picture, fitted inside the widget's frame (its contents
// rectangle) and scaled by 1.15 about the centre, so it may spill into the
// widget's margins; without a picture, the item's symbol at 52 in the ink
// colour.
class ProductPicture : public QWidget {
    Q_OBJECT
public:
    explicit ProductPicture(const ShopItem& item, QWidget* parent = nullptr);

    const ShopItem& item() const { return item_; }
    bool hasPicture() const { return picture_.has_value(); }

    static constexpr double scale = 1.15;
    // How far the scaled picture of a frame of `frame` may reach past each
    // of its edges: the margins a widget needs around the frame to draw it
    // whole.
    static QMargins bleed(QSize frame);
    static constexpr int symbolSize = 52;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopItem item_;
    std::optional<QImage> picture_;
};
