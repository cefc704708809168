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
QPainterPath headShape() {
    return Puppet::blob({{QPointF(8, 4), 46},
                         {QPointF(-30, -14), 22},
                         {QPointF(-44, -10), 16},
                         {QPointF(-18, -34), 16}});
}
QPainterPath earShape() {
    return Puppet::blob({{QPointF(0, 0), 12}, {QPointF(3, -30), 15}});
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
        pup.fill(q, Puppet::blob({{QPointF(8, 4), 46}, {QPointF(-18, -34), 16}}), style.coat, pen);
        pup.fill(q,
                 Puppet::blob(
                     {{QPointF(-30, -14), 22}, {QPointF(-44, -10), 16}, {QPointF(-18, -34), 16}}),
                 style.cream, pen);
        // Cheek, eye, nose and mouth.
        q.setPen(Qt::NoPen);
        q.setBrush(QColor(255, 130, 130, 60));
        q.drawPath(ellipse(QPointF(4, -14), 12, 8));
        q.setPen(QPen(style.outline, pen * 0.8));
        q.setBrush(QColor(38, 24, 18));
        q.drawPath(ellipse(QPointF(-14, 12), 8.5, 9.5));
        q.setPen(Qt::NoPen);
        q.setBrush(style.iris);
        q.drawPath(ellipse(QPointF(-15, 11), 6, 6.8));
        q.setBrush(QColor(18, 12, 10));
        q.drawPath(ellipse(QPointF(-15.5, 11), 3.8, 4.4));
        q.setBrush(QColor(255, 255, 255, 240));
        q.drawPath(ellipse(QPointF(-17.5, 14), 2.4, 2.4));
        pup.fill(q, Puppet::blob({{QPointF(-56, -6), 7}, {QPointF(-50, -2), 6}}), style.nose,
                 pen * 0.6);
        QPainterPath mouth;
        mouth.moveTo(-52, -16);
        mouth.quadTo(-44, -26, -30, -24);
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(style.outline, pen * 0.8, Qt::SolidLine, Qt::RoundCap));
        q.drawPath(mouth);
    });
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
