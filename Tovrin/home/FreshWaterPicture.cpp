/*
 * Paints the fresh-water bowl picture fitted into the contents rectangle and enlarged about its
 * centre. When the picture could not be read, it paints a drop symbol in the panel fill colour
 * instead. The image is read once into a function-local static that every instance shares.
 */
#include "home/FreshWaterPicture.h"

#include "home/FittedPicture.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"

#include <QPainter>

FreshWaterPicture::FreshWaterPicture(QWidget* parent) : QWidget(parent) {
    // The picture is decorative only: clicks pass through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QImage& FreshWaterPicture::picture() {
    // C++ initialises a function-local static once, even across threads, so whichever caller comes
    // first reads the file and all later calls share that image, null or not.
    static const QImage water = FittedPicture::readResource(QStringLiteral("FreshWater.png"));
    return water;
}

void FreshWaterPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF frame = contentsRect();
    const QImage& water = picture();
    if (!water.isNull()) {
        FittedPicture::draw(painter, FittedPicture::fit(water.size(), frame, scale), water);
        return;
    }
    HomeSymbol::paint(painter, frame, QStringLiteral("drop.fill"), symbolSize,
                      HomePalette::color(HomePalette::Color::panelFill, this));
}
