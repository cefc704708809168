/*
 * Draws a fixed round portrait: a faint white disc, the breed's picture covering the circle, and a
 * thin white rim. setBreedID picks the resource path from the id, reads it at once and repaints.
 * Without an id, or when the read fails, paintEvent draws a heart instead.
 */
#include "home/CompanionAvatar.h"

#include "home/FittedPicture.h"
#include "home/HomePalette.h"
#include "home/HomeSymbol.h"

#include <QPainter>
#include <QPainterPath>

CompanionAvatar::CompanionAvatar(std::optional<QString> breedID, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Selected pet portrait"));
    setBreedID(std::move(breedID));
}

QString CompanionAvatar::picturePath(const QString& breedID) {
    // Only the exact id "tabby" maps to the kitten picture; any other id gets the puppy one.
    return breedID == QStringLiteral("tabby") ? QStringLiteral("Rooms/kitten-avatar.png")
                                              : QStringLiteral("Rooms/puppy-avatar.png");
}

void CompanionAvatar::setBreedID(std::optional<QString> breedID) {
    breedID_ = std::move(breedID);
    picture_ = breedID_ ? FittedPicture::readResource(picturePath(*breedID_)) : QImage();
    update();
}

void CompanionAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(0, 0, side, side);
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter.fillPath(circle, QColor::fromRgbF(1, 1, 1, 0.14f));
    if (!picture_.isNull()) {
        painter.save();
        // The clip is needed because fill() scales the picture to cover the whole square, and its
        // corners would otherwise spill past the disc.
        painter.setClipPath(circle);
        FittedPicture::draw(painter, FittedPicture::fill(picture_.size(), bounds), picture_);
        painter.restore();
    } else {
        HomeSymbol::paint(painter, bounds, QStringLiteral("heart"), 20,
                          QColor::fromRgbF(1, 1, 1, 0.8f));
    }
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.25f), 1.0));
    // The half-pixel inset keeps the 1-wide rim inside the widget.
    painter.drawEllipse(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
}
