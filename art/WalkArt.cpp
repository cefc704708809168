#include "WalkArt.h"

#include "Motion.h"
#include "PetStyle.h"
#include "Puppet.h"
#include "PuppyClips.h"

#include <QPainter>
#include <QPainterPath>

using namespace motion;

namespace {

constexpr double kPen = 3.0; // outline, in points like the puppet's

// The rig's rump patch: its radius (points), and the arc of its edge, in degrees
// counter-clockwise from the back, that stands out past the torso.
constexpr double kRumpRadius = 31;
constexpr double kRumpArc[2] = {-58, 82};

QPainterPath ellipse(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// The box of the pixels with alpha above `above`.
QRect visibleBox(const QImage& img, int above = 20) {
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(row[x]) > above) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// Draws `paint` (shapes in points, y up) into `box` on the sheet so that the part's visible
// box (alpha above 20, as the studio cuts it) is the box itself: the shapes' outline
// (`outline`) is first mapped onto the box less half the pen, then the drawn part is
// measured and the mapping corrected for what its pens and details add.
void drawPart(QPainter& p, const QRectF& box, const QPainterPath& outline,
              const std::function<void(QPainter&)>& paint) {
    const QRectF r = outline.boundingRect();
    const double pen = kPen * WalkArt::kPixelsPerPoint;
    const QRectF inner = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QTransform fit;
    fit.translate(inner.left(), inner.bottom());
    fit.scale(inner.width() / r.width(), -inner.height() / r.height());
    fit.translate(-r.left(), -r.top());

    const QRect area = box.toAlignedRect().adjusted(-80, -80, 80, 80);
    auto render = [&](const QTransform& t) {
        QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setTransform(t * QTransform::fromTranslate(-area.left(), -area.top()));
        paint(q);
        q.end();
        return img;
    };
    const QRectF drawn =
        QRectF(visibleBox(render(fit))).adjusted(0, 0, 1, 1).translated(area.topLeft());
    const QRectF want = box.toAlignedRect();
    QTransform correct;
    correct.translate(want.left(), want.top());
    correct.scale(want.width() / drawn.width(), want.height() / drawn.height());
    correct.translate(-drawn.left(), -drawn.top());
    p.drawImage(area.topLeft(), render(fit * correct));
}

// The parts' shapes, side on and facing left, in points with y up.
QPainterPath torsoShape() {
    return Puppet::blob({{QPointF(-38, 0), 40}, {QPointF(34, 4), 42}});
}
// The head in profile, drawn at about the size of its sprite (points, centred). The skull
// reaches far enough forward and up to hide the far ear, which the rig hangs behind the
// head on the face's side; the muzzle hides the ear's lower end.
QPainterPath skullShape() {
    return Puppet::blob({{QPointF(4, 6), 49},
                         {QPointF(-14, 14), 40},
                         {QPointF(-30, 0), 24},
                         {QPointF(8, -24), 30}});
}
QPainterPath muzzleShape() {
    return Puppet::blob(
        {{QPointF(-38, -20), 17}, {QPointF(-20, -28), 22}, {QPointF(-47, -14), 11}});
}
// The crown's little tuft, tucked behind the skull's outline, as on the clips' puppy.
QPainterPath crownTuft() {
    QPainterPath tuft;
    tuft.moveTo(-6, 44);
    tuft.quadTo(-5, 60, 4, 58);
    tuft.quadTo(7, 66, 13, 57);
    tuft.quadTo(22, 58, 19, 44);
    tuft.closeSubpath();
    return tuft;
}
QPainterPath headShape() {
    return skullShape().united(muzzleShape()).united(crownTuft()).simplified();
}
// The clips' floppy ear: a round root and a wider lobe hanging toward the back.
QPainterPath earShape() {
    return Puppet::blob({{QPointF(0, -2), 17}, {QPointF(4, -44), 22}});
}
// Rooted at the origin in a fur tuft; the tail rises behind the rump.
QPainterPath tailShape() {
    // A round root: drawn this large, the taper's own end shows its corners.
    return Puppet::tapered(QPointF(0, 0), QPointF(14, 26), QPointF(46, 48), 34, 14)
        .united(ellipse(QPointF(0, 0), 17, 17))
        .simplified();
}
QPainterPath legShape() {
    QPainterPath leg;
    leg.moveTo(-18, 0);
    leg.lineTo(18, 0);
    leg.lineTo(15, -68);
    leg.lineTo(-15, -68);
    leg.closeSubpath();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(-18, -68, 36, 68), 14, 14);
    return rounded.intersected(leg.united(rounded)).simplified();
}
QPainterPath pawShape() {
    return Puppet::blob({{QPointF(-6, 0), 12}, {QPointF(6, 1), 11}});
}

} // namespace

const std::array<WalkArt::Layout, WalkArt::PartCount>& WalkArt::layout() {
    static const std::array<Layout, PartCount> list = [] {
        const double k = kPixelsPerPoint;
        auto at = [k](double x, double y, QSizeF sprite) {
            return Layout{QRectF(QPointF(x, y), sprite * k), sprite};
        };
        return std::array<Layout, PartCount>{
            at(24, 40, {156, 91}),   // torso
            at(584, 10, {111, 111}), // head
            at(1000, 40, {31, 57}),  // ear
            at(1140, 40, {72, 68}),  // tail
            at(80, 480, {36, 68}),   // spare: the far leg
            at(320, 480, {36, 68}),  // leg segment
            at(560, 560, {34, 24}),  // paw
            at(760, 560, {34, 24}),  // spare: the far paw
        };
    }();
    return list;
}

QImage WalkArt::parts() {
    QImage sheet(kPartsWidth, kPartsHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    const PetStyle style = PetStyle::golden();
    const Puppet pup(style);
    const double pen = kPen;
    auto solid = [&](const QPainterPath& shape, const QColor& c) {
        return [&, shape, c](QPainter& q) { pup.fill(q, shape, c, pen); };
    };
    // The rig magnifies round patches of the torso and the leg over the hips and knees:
    // flat fur there, so a patch shows no edge against the fur around it.
    auto flat = [&](const QPainterPath& shape, const QColor& c) {
        return [&, shape, c](QPainter& q) {
            q.setBrush(c);
            q.setPen(QPen(style.outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            q.drawPath(shape);
        };
    };
    const auto& L = layout();

    drawPart(p, L[Torso].box, torsoShape(), [&](QPainter& q) {
        const QPainterPath body = torsoShape();
        flat(body, style.coat)(q);
        q.save();
        q.setClipPath(body);
        pup.fill(q, Puppet::blob({{QPointF(-52, -14), 26}, {QPointF(-30, -30), 20}}), style.cream,
                 0);
        q.restore();
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(style.outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        q.drawPath(body);
    });
    drawPart(p, L[Head].box, headShape(), [&](QPainter& q) {
        pup.fill(q, crownTuft(), style.coat, pen);
        pup.fill(q, skullShape(), style.coat, pen);
        // Cheek blush, eye, muzzle, nose, mouth and tongue, as the clips draw them.
        q.setPen(Qt::NoPen);
        q.setBrush(QColor(255, 130, 130, 60));
        q.drawPath(ellipse(QPointF(-4, -12), 12, 8));
        const QPointF eye(-24, 14);
        q.setPen(QPen(style.outline, pen * 0.8));
        q.setBrush(QColor(38, 24, 18));
        q.drawPath(ellipse(eye, 9, 10));
        q.setPen(Qt::NoPen);
        q.setBrush(style.iris);
        q.drawPath(ellipse(eye + QPointF(-1.5, 0), 6.6, 7.6));
        q.setBrush(QColor(18, 12, 10));
        q.drawPath(ellipse(eye + QPointF(-2, 0), 4.2, 4.8));
        q.setBrush(QColor(255, 255, 255, 240));
        q.drawPath(ellipse(eye + QPointF(-4.5, 3.5), 2.7, 2.7));
        q.drawPath(ellipse(eye + QPointF(1.5, -3), 1.3, 1.3));
        QPainterPath tongue;
        tongue.moveTo(-45, -30);
        tongue.quadTo(-47, -46, -40, -47);
        tongue.quadTo(-33, -46, -34, -30);
        tongue.closeSubpath();
        pup.fill(q, tongue, style.tongue, pen * 0.7);
        pup.fill(q, muzzleShape(), style.cream, pen * 0.8);
        pup.fill(q, Puppet::blob({{QPointF(-53, -8), 7}, {QPointF(-48, -4), 6}}), style.nose,
                 pen * 0.6);
        q.setPen(Qt::NoPen);
        q.setBrush(QColor(255, 255, 255, 150));
        q.drawPath(ellipse(QPointF(-52, -4), 2.6, 1.6));
        QPainterPath mouth;
        mouth.moveTo(-52, -17);
        mouth.quadTo(-44, -29, -27, -28);
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(style.outline, pen * 0.8, Qt::SolidLine, Qt::RoundCap));
        q.drawPath(mouth);
    });
    // The rig lays a round patch cut from the torso over the hips, magnified and moved back
    // so that it stands out past the rump: the haunch. Where it stands out, its edge is the
    // body's contour and needs the outline; that arc of the patch lies where the patch
    // itself covers the torso, so the torso never shows it.
    {
        const QRect box = L[Torso].box.toAlignedRect();
        const double side = 0.42 * box.height();
        const QPointF centre(box.left() + 0.55 * box.width() + side / 2,
                             box.top() + 0.25 * box.height() + side / 2);
        const double pointsPerPixel = 2 * kRumpRadius / side;
        const double width = kPen / pointsPerPixel;
        const double radius = side / 2 - width / 2 - 1.5;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                      kRumpArc[0]);
        arc.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                  kRumpArc[0], kRumpArc[1] - kRumpArc[0]);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style.outline, width, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arc);
    }
    drawPart(p, L[Ear].box, earShape(), solid(earShape(), style.coatShade));
    drawPart(p, L[Tail].box, tailShape(), solid(tailShape(), style.coat));
    drawPart(p, L[SpareLeg].box, legShape(), flat(legShape(), style.coatShade));
    drawPart(p, L[Leg].box, legShape(), flat(legShape(), style.coat));
    const auto paw = [&](const QColor& c) {
        return [&, c](QPainter& q) {
            pup.fill(q, pawShape(), c, pen);
            q.setPen(QPen(style.outline, pen * 0.6, Qt::SolidLine, Qt::RoundCap));
            for (double x : {-12.0, -6.0}) {
                q.drawLine(QPointF(x, -9), QPointF(x, -3));
            }
        };
    };
    drawPart(p, L[Paw].box, pawShape(), paw(style.coat));
    drawPart(p, L[SparePaw].box, pawShape(), paw(style.coatShade));
    p.end();
    return sheet;
}

Pose WalkArt::walkPose(int frame) {
    const double f = double(frame) / kWalkFrames; // cycle fraction
    Pose p = PuppyClips::seated();
    p.side = 1;
    p.facing = 1;
    p.hipY = 92 + 2.5 * std::sin(4 * kPi * f);
    p.hipR = 58;
    p.bodyAng = 84;
    p.bodyLen = 84;
    p.chestR = 52;
    p.neckAng = 34;
    p.neckLen = 78;
    p.headTurn = 0.95;
    p.headTilt = 2 * std::sin(2 * kPi * f);
    p.tailAng = 36 + 12 * std::sin(2 * kPi * f);
    p.tongue = 0.5;
    p.earL = 4 * std::sin(2 * kPi * f + 0.5);
    p.earR = 4 * std::sin(2 * kPi * f + 1);
    // Four legs on the rig's gait: a quarter cycle apart, planted for 0.72 of it.
    struct Leg {
        double rest, phase;
        double* x;
        double* y;
    };
    const Leg legs[4] = {{92, 0.25, &p.fRx, &p.fRy}, // near front
                         {78, 0.75, &p.fLx, &p.fLy}, // far front
                         {6, 0.0, &p.hRx, &p.hRy},   // near hind
                         {-8, 0.5, &p.hLx, &p.hLy}}; // far hind
    constexpr double stride = 44;
    for (const Leg& leg : legs) {
        const double c = f + leg.phase;
        const double u = c - std::floor(c);
        double k, lift = 0;
        if (u < 0.72) {
            k = u - 0.36;
        } else {
            const double h = (u - 0.72) / 0.28;
            k = 0.36 - 0.72 * h * h * (3 - 2 * h);
            lift = 16 * std::pow(std::sin(kPi * h), 2);
        }
        *leg.x = leg.rest - stride * k;
        *leg.y = lift;
    }
    return p;
}

namespace {

// The walk's framing: one scale and one ground line for every frame, the cycle's
// combined box centred in the cell with a margin.
struct WalkFraming {
    double scale;
    QPointF root; // in the cell, pixels (y down)
};

const WalkFraming& walkFraming() {
    static const WalkFraming framing = [] {
        // Every frame at one pixel per unit on a large canvas, root at (1000, 1000).
        QRectF all;
        const Puppet pup(PetStyle::golden());
        for (int i = 0; i < WalkArt::kWalkFrames; ++i) {
            QImage img(2000, 1100, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setTransform(QTransform(-1, 0, 0, -1, 1000, 1000));
            pup.draw(p, WalkArt::walkPose(i));
            p.end();
            all = all.united(QRectF(visibleBox(img, 0)));
        }
        constexpr double margin = 10;
        constexpr double ground = WalkArt::kCell - 14; // the paws' line, as a pixel row
        const double scale = std::min((WalkArt::kCell - 2 * margin) / all.width(),
                                      (ground - margin) / (1000 - all.top()));
        const double rootX = WalkArt::kCell / 2.0 + (1000 - all.center().x()) * scale;
        return WalkFraming{scale, QPointF(rootX, ground)};
    }();
    return framing;
}

} // namespace

QImage WalkArt::walk() {
    QImage sheet(4 * kCell, 2 * kCell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Puppet pup(PetStyle::golden());
    const WalkFraming& f = walkFraming();
    for (int i = 0; i < kWalkFrames; ++i) {
        const QPoint cell((i % 4) * kCell, (i / 4) * kCell);
        p.save();
        p.setClipRect(QRect(cell, QSize(kCell, kCell)));
        // Facing left: the puppet's forward (+x) mirrored.
        p.setTransform(
            QTransform(-f.scale, 0, 0, -f.scale, cell.x() + f.root.x(), cell.y() + f.root.y()));
        pup.draw(p, walkPose(i));
        p.restore();
    }
    p.end();
    return sheet;
}
