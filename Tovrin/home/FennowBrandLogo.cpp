/*
 * Paints the logo image stretched over the whole widget. The image is read once into a
 * function-local static shared by all instances, and mouse events pass through to the widgets
 * beneath.
 */
#include "home/FennowBrandLogo.h"

#include "home/FittedPicture.h"

#include <QPainter>

FennowBrandLogo::FennowBrandLogo(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QImage& FennowBrandLogo::picture() {
    static const QImage logo = FittedPicture::readResource(QStringLiteral("FennowLogo.png"));
    return logo;
}

void FennowBrandLogo::paintEvent(QPaintEvent*) {
    const QImage& logo = picture();
    if (logo.isNull()) {
        return;
    }
    QPainter painter(this);
    FittedPicture::draw(painter, rect(), logo);
}
