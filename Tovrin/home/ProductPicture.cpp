/*
 * Draws a shop item's artwork fitted to the contents rectangle and scaled about its centre, or the
 * item's symbol when the artwork lookup gave no image; bleed() gives the margins that scaled
 * drawing needs.
 */
#include "home/ProductPicture.h"

#include "home/FittedPicture.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"
#include "model/ShopArtwork.h"

#include <QPainter>

#include <cmath>

ProductPicture::ProductPicture(const ShopItem& item, QWidget* parent)
    : QWidget(parent), item_(item), picture_(ShopArtwork::image(item.id)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QMargins ProductPicture::bleed(QSize frame) {
    // Half the growth, rounded up: a frame 100 wide gives ceil(100 × 0.15 / 2) = 8 on each side.
    const int x = int(std::ceil(frame.width() * (scale - 1) / 2));
    const int y = int(std::ceil(frame.height() * (scale - 1) / 2));
    return {x, y, x, y};
}

void ProductPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF frame = contentsRect();
    if (picture_) {
        FittedPicture::draw(painter, FittedPicture::fit(picture_->size(), frame, scale), *picture_);
        return;
    }
    HomeSymbol::paint(painter, frame, item_.icon, symbolSize,
                      HomePalette::color(HomePalette::Color::ink, this));
}
