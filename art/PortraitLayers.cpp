#include "PortraitLayers.h"

#include "Puppet.h"
#include "PuppyClips.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kScale = 2.75; // picture pixels per puppet unit
const QPointF kRoot(PortraitLayers::kWidth / 4.0, PortraitLayers::kHeight - 40);

// The tail on its own: a slim plume rising to the right from its base at the origin,
// where the portrait pivots it (its anchor, 0.12 of the box from the left and the bottom).
void drawTail(QPainter& p, const Puppet& pup) {
    const QPointF base(0, 0);
    const QPointF ctrl(6, 58);
    const QPointF tip(66, 78);
    const QPainterPath tail = Puppet::tapered(base, ctrl, tip, 20, 15);
    pup.fill(p, tail, pup.style().coat);
    // Feathering: a lighter fringe along the underside.
    p.save();
    p.setClipPath(tail);
    pup.fill(
        p,
        Puppet::tapered(base + QPointF(8, 4), ctrl + QPointF(10, -6), tip + QPointF(2, -8), 8, 7),
        pup.style().coat.lighter(112), 0);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pup.style().outline, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tail);
}

} // namespace

PetStyle PortraitLayers::style() {
    PetStyle s = PetStyle::golden();
    s.collar = QColor(214, 58, 64);
    s.headScale = 0.75;
    s.eyeSize = 13.5;
    s.eyeSpread = 27;
    s.earSpread = 62;
    s.farEarBehind = true;
    s.flatFurRoundEyes = true; // the blink's lids are filled from the fur above the eyes
    s.eyeHeight = 6;
    return s;
}

Pose PortraitLayers::pose() {
    return with(PuppyClips::seated(), [](Pose& p) {
        p.facing = -1;
        p.headTurn = 0.25;
        p.headTilt = -8;
        p.hLx = -50;
        p.neckAng = 18;
        p.neckLen = 85.5;
        p.tongue = 0.3;
    });
}

QImage PortraitLayers::picture() {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Puppet pup(style());
    p.setTransform(QTransform(kScale, 0, 0, -kScale, kRoot.x(), kRoot.y()));
    pup.draw(p, pose(), false);
    p.setTransform(QTransform(kScale, 0, 0, -kScale, kWidth * 0.6, kHeight * 0.7));
    drawTail(p, pup);
    p.end();
    return img;
}
