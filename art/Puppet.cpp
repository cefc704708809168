/*
 * Draws an articulated pet from a Pose and answers where its parts land, so that props can be
 * placed on them. Every entry point first runs the pose through shown(), which blends it towards
 * an end-on view as the pet turns. joints() then places the hip, chest and head, and the root and
 * head transforms carry those joint-local shapes into the caller's frame. draw() paints the parts
 * back to front, choosing the order from how side-on the pose is and how much of the back shows.
 * mouthPoint, eyeCentre, headCentre and frontPaw repeat the same steps, so a prop put at their
 * result lands on the drawn part. The soft shapes come from blob (a convex hull around circles)
 * and tapered (a swept curve), filled through fill's gradient and outline.
 */
#include "Puppet.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double deg) {
    return deg * kPi / 180.0;
}

// Unit vector at an angle from vertical, positive towards +x.
QPointF dir(double deg) {
    // Angle 0 gives (0, 1), straight up in the y-up units, and 90 gives (1, 0). Joints, tail and
    // leg offsets all measure angles this way, so a bodyAng of 0 stands the body upright.
    return {std::sin(rad(deg)), std::cos(rad(deg))};
}

// Twice the signed area of the triangle o, a, b. It is positive when o→a→b turns counter-clockwise
// and zero when the three points are collinear; blob's hull scan pops on any value at or below
// zero.
double cross(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

QPainterPath ellipse(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// The area covered by drawing the line at this width with round caps and joins, returned as a
// fillable path. Legs are filled this way so they get the same gradient and outline as the other
// parts.
QPainterPath strokeOf(const QPainterPath& line, double width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line);
}

// How deep a pose is into a turn: 0 side on (facing +-1), 1 halfway round (facing 0).
double turnDepth(const Pose& pose) {
    // An inverted smoothstep of |facing|: facing ±1 gives 0, facing 0 gives 1, and facing 0.5
    // gives 1 - 0.5 = 0.5. Values beyond ±1 are clamped and count as side on.
    const double a = std::clamp(std::abs(pose.facing), 0.0, 1.0);
    return 1 - a * a * (3 - 2 * a);
}

// How much of the pet's back shows: a turn with `away` set passes behind the pet.
double backView(const Pose& pose) {
    // Only the part of the turn past 0.3 counts, and it reaches full at 0.7 before being smoothed.
    // With away 1, a depth of 0.5 gives t = 0.5 and a back view of 0.5, while a depth of 0.3 or
    // less gives 0. With away 0 the result is always 0.
    const double t = std::clamp((pose.away * turnDepth(pose) - 0.3) / 0.4, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

Puppet::Puppet(PetStyle style) : style_(std::move(style)) {}

// Builds the convex hull of 48 points sampled round each circle, using a monotone chain. The
// points are sorted by x then y; a lower chain is scanned forwards and an upper chain backwards,
// and a point is popped while the last two kept points and the new one fail to turn left. Two
// circles give 96 candidates, and h has room for both chains.
QPainterPath Puppet::blob(std::initializer_list<Circle> circles) {
    std::vector<QPointF> pts;
    const int n = 48;
    for (const Circle& c : circles) {
        for (int i = 0; i < n; ++i) {
            double a = 2 * kPi * i / n;
            pts.emplace_back(c.c.x() + c.r * std::cos(a), c.c.y() + c.r * std::sin(a));
        }
    }
    std::sort(pts.begin(), pts.end(), [](QPointF a, QPointF b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    std::vector<QPointF> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) {
            --k;
        }
        h[k++] = pts[i];
    }
    // The upper chain scans back from the last point. t marks the size at which it started, so the
    // pop loop never eats into the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) {
            --k;
        }
        h[k++] = pts[i - 1];
    }
    // The upper chain ends on the first point again, so that duplicate is dropped. A k of 1 or
    // less leaves h empty, and then the path is empty.
    h.resize(k > 0 ? k - 1 : 0);
    QPainterPath path;
    if (h.empty()) {
        return path;
    }
    path.moveTo(h[0]);
    for (size_t i = 1; i < h.size(); ++i) {
        path.lineTo(h[i]);
    }
    path.closeSubpath();
    return path;
}

// Samples the curve at 19 evenly spaced t values. Each point is offset both ways along the
// tangent's left-hand normal by half the width, which runs linearly from w0 to w1; w0 40 and w1 24
// give a half-width of 16 at t = 0.5. The outline runs up the left edge, round a half-circle at b,
// back down the right edge and round a half-circle at a.
QPainterPath Puppet::tapered(QPointF a, QPointF ctrl, QPointF b, double w0, double w1) {
    const int n = 18;
    std::vector<QPointF> left, right;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        QPointF p = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * ctrl + t * t * b;
        QPointF d = 2 * (1 - t) * (ctrl - a) + 2 * t * (b - ctrl);
        double len = std::hypot(d.x(), d.y());
        // The tangent is zero at an end where ctrl coincides with that end, so the normal falls
        // back to (1, 0) rather than dividing by zero.
        QPointF nrm = len > 1e-9 ? QPointF(-d.y() / len, d.x() / len) : QPointF(1, 0);
        double w = (w0 + (w1 - w0) * t) / 2;
        left.push_back(p + nrm * w);
        right.push_back(p - nrm * w);
    }
    QPainterPath path;
    path.moveTo(left[0]);
    for (size_t i = 1; i < left.size(); ++i) {
        path.lineTo(left[i]);
    }
    // Round tip.
    QPointF tipDir = b - ctrl;
    double tl = std::hypot(tipDir.x(), tipDir.y());
    if (tl > 1e-9) {
        tipDir /= tl;
    }
    QPointF nrm(-tipDir.y(), tipDir.x());
    // The tip cap follows the end tangent b - ctrl with radius w1/2. Its seven inner points sweep
    // from the left edge, at angle 0, through the tip direction to the right edge, at π; the last
    // sample points supply the two edges themselves.
    for (int i = 1; i < 8; ++i) {
        double a2 = kPi * i / 8;
        path.lineTo(b + (nrm * std::cos(a2) + tipDir * std::sin(a2)) * (w1 / 2));
    }
    for (size_t i = right.size(); i-- > 0;) {
        path.lineTo(right[i]);
    }
    // Round base.
    QPointF baseDir = ctrl - a;
    double bl = std::hypot(baseDir.x(), baseDir.y());
    if (bl > 1e-9) {
        baseDir /= bl;
    }
    QPointF baseNrm(-baseDir.y(), baseDir.x());
    for (int i = 1; i < 8; ++i) {
        double a2 = kPi * i / 8;
        // The base cap runs from the right edge, through the point behind a (minus the start
        // tangent ctrl - a), back to the left edge, where closeSubpath meets left[0].
        path.lineTo(a + (-baseNrm * std::cos(a2) - baseDir * std::sin(a2)) * (w0 / 2));
    }
    path.closeSubpath();
    return path;
}

// The gradient's stop 0 (10 percent lighter) sits at the shape's largest y and stop 1 (9 percent
// darker) at its smallest. In the y-up puppet units that puts the light end at the top, whatever
// the shape's size. A pen of 0 or less draws no outline.
void Puppet::fill(QPainter& p, const QPainterPath& path, const QColor& c, double pen) const {
    QRectF r = path.boundingRect();
    QLinearGradient g(0, r.bottom(), 0, r.top());
    g.setColorAt(0, c.lighter(110));
    g.setColorAt(1, c.darker(109));
    p.setBrush(g);
    if (pen > 0) {
        QPen line(style_.outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(line);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
}

// Sums only the sine parts of the joint directions, which are the x offsets that joints()
// computes, taken before the facing mirror. For example, hipX 0, bodyAng 30, bodyLen 60 and
// neckAng 0 put the hip at 0 and the chest and head at 30, so the centre is 20.
double Puppet::bodyCentre(const Pose& pose) {
    const double hip = pose.hipX;
    const double chest = hip + std::sin(rad(pose.bodyAng)) * pose.bodyLen;
    const double head = chest + std::sin(rad(pose.neckAng)) * pose.neckLen;
    return (hip + chest + head) / 3;
}

Pose Puppet::shown(const Pose& pose) {
    // w is the turn depth. Side on it is 0 and the pose comes back untouched; at facing 0 it is 1,
    // so every blended field reaches its end-on target.
    const double w = turnDepth(pose);
    if (w <= 0) {
        return pose;
    }
    // Turning, the pet comes round through the view end on: body upright and short,
    // head straight, paws either side of the middle.
    Pose q = pose;
    // toward moves a field the fraction w of the way to its target: at w = 0.5 a bodyAng of 40
    // becomes 20.
    auto toward = [w](double& v, double target) { v += (target - v) * w; };
    // The paws spread to at least 28 (front) or 52 (hind) either side of the middle, or to half
    // their present spread if that is wider. fLx 0 and fRx 44 give max(28, 22) = 28, so at full
    // depth the front paws go to -28 and 28.
    const double front = std::max(28.0, std::abs(pose.fRx - pose.fLx) / 2);
    const double hind = std::max(52.0, std::abs(pose.hRx - pose.hLx) / 2);
    toward(q.side, 0);
    toward(q.headTurn, 0);
    toward(q.lookX, 0);
    toward(q.hipX, 0);
    toward(q.bodyAng, 0);
    // The body can only shorten here, to at most 16, because end on its length points at the
    // viewer.
    toward(q.bodyLen, std::min(q.bodyLen, 16.0));
    toward(q.neckAng, 0);
    toward(q.fLx, -front);
    toward(q.fRx, front);
    toward(q.hLx, -hind);
    toward(q.hRx, hind);
    toward(q.roll, 0);
    return q;
}

Puppet::Joints Puppet::joints(const Pose& pose) const {
    Joints j;
    j.bodyAng = pose.bodyAng;
    // The chest lies bodyLen along dir(bodyAng) from the hip, and the head lies neckLen along
    // dir(neckAng) from the chest. All three are in root units, before the root transform.
    j.hip = {pose.hipX, pose.hipY};
    j.chest = j.hip + dir(pose.bodyAng) * pose.bodyLen;
    j.head = j.chest + dir(pose.neckAng) * pose.neckLen;
    return j;
}

// A point goes through these steps in reverse order. It is first rotated by -roll about the
// midpoint of hip and chest, then mirrored in x when facing is negative and scaled in y by squash,
// and finally moved to (x, y). Rotating about the body's middle lets a roll spin the pet where it
// lies.
QTransform Puppet::rootTransform(const Pose& pose, const Joints& j) const {
    QTransform t;
    t.translate(pose.x, pose.y);
    // Halfway through a turn the pet faces the viewer, where the mirror does not show.
    t.scale(pose.facing < 0 ? -1 : 1, pose.squash);
    QPointF bc = (j.hip + j.chest) / 2;
    t.translate(bc.x(), bc.y());
    t.rotate(-pose.roll);
    t.translate(-bc.x(), -bc.y());
    return t;
}

// Head-local points are scaled by headScale, turned by -headTilt and then placed at the head
// joint. Composed as head * root they go on through the root transform, which is how draw,
// mouthPoint and eyeCentre all reach the same spot.
QTransform Puppet::headTransform(const Pose& pose, const Joints& j) const {
    QTransform t;
    t.translate(j.head.x(), j.head.y());
    t.rotate(-pose.headTilt);
    t.scale(style_.headScale, style_.headScale);
    return t;
}

QPointF Puppet::headCentre(const Pose& posed) const {
    // Every point query applies shown() and the same transforms as draw, so the returned point
    // stays on the drawn part even in the middle of a turn.
    const Pose pose = shown(posed);
    Joints j = joints(pose);
    return rootTransform(pose, j).map(j.head);
}

QPointF Puppet::mouthPoint(const Pose& posed) const {
    const Pose pose = shown(posed);
    Joints j = joints(pose);
    // The head-local mouth sits at x = headTurn * 16 + 2, where drawFace hangs the tongue. Its y
    // of -30 (cat) or -40 (dog) is near the tongue's root at ty + 4, which is -30 for a cat and
    // -38 for a dog.
    double t = pose.headTurn * 16;
    QPointF local(t + 2, style_.cat ? -30 : -40);
    return (headTransform(pose, j) * rootTransform(pose, j)).map(local);
}

QPointF Puppet::eyeCentre(const Pose& posed, bool plus) const {
    const Pose pose = shown(posed);
    Joints j = joints(pose);
    const double t = pose.headTurn * 16;
    // Uses the same head-local eye centres that drawFace uses, so the point follows headTurn,
    // headTilt and headScale.
    QPointF local(t + (plus ? 1 : -1) * style_.eyeSpread, style_.eyeHeight);
    return (headTransform(pose, j) * rootTransform(pose, j)).map(local);
}

QPointF Puppet::frontPaw(const Pose& posed, bool right) const {
    const Pose pose = shown(posed);
    Joints j = joints(pose);
    // The point is 14 above the pose's paw y, close to where drawFrontLeg centres the paw ellipse:
    // ry + 1.5 above it, which is 15.5 for a dog and 12.5 for a cat. Only the root transform
    // applies, not the head transform.
    QPointF paw = right ? QPointF(pose.fRx, pose.fRy + 14) : QPointF(pose.fLx, pose.fLy + 14);
    return rootTransform(pose, j).map(paw);
}

void Puppet::draw(QPainter& p, const Pose& posed, bool withTail) const {
    const Pose pose = shown(posed);
    Joints j = joints(pose);
    // The caller's transform is kept, composed under the root transform and restored at the end,
    // so puppet units stay relative to whatever frame the caller set.
    const QTransform base = p.transform();
    p.setTransform(rootTransform(pose, j) * base);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Lying down, a tail swept forward curls round in front of the body; seen from
    // behind, the tail and the hind legs are in front and the front legs behind.
    const bool back = backView(pose) > 0.5;
    const bool tailInFront = (pose.lieDown > 0.5 && pose.tailAng < 0) || back;
    if (withTail && !tailInFront) {
        drawTail(p, pose, j);
    }
    // The far hind leg is behind the body in the three-quarter view.
    drawHindLeg(p, pose, j, -1);
    // Seen side on, or from behind, the far front leg (side -1) is painted before the body. From
    // behind the near front leg is painted there too, while the hind legs and the tail end up in
    // front of the body.
    if (pose.side > 0.5 || back) {
        drawFrontLeg(p, pose, j, -1);
    }
    if (back) {
        drawFrontLeg(p, pose, j, 1);
    }
    drawBody(p, pose, j);
    drawHindLeg(p, pose, j, 1);
    if (withTail && tailInFront) {
        drawTail(p, pose, j);
    }
    // Otherwise the front legs come after the body and the near hind leg, so they overlap both.
    if (pose.side <= 0.5 && !back) {
        drawFrontLeg(p, pose, j, -1);
    }
    if (!back) {
        drawFrontLeg(p, pose, j, 1);
    }

    const QTransform root = p.transform();
    // The head layer draws the ears that stand behind the head first, then the collar, the head
    // with its face, and last the ears that hang over it.
    p.setTransform(headTransform(pose, j) * root);
    drawEars(p, pose, true);
    if (style_.collar.isValid()) {
        drawCollar(p, pose);
    }
    drawHead(p, pose);
    drawEars(p, pose, false);
    p.setTransform(base);
}

void Puppet::drawCollar(QPainter& p, const Pose& pose) const {
    // A band round the neck: the head covers its back half, its front shows under the chin.
    const double t = pose.headTurn * 16;
    QPainterPath band;
    // The band is the ring between a 50 x 24 ellipse and a 43 x 15 ellipse set two units higher.
    // It follows the head turn at 0.3 of the face's sideways offset.
    band.addEllipse(QPointF(t * 0.3, -40), 50, 24);
    QPainterPath inner;
    inner.addEllipse(QPointF(t * 0.3, -38), 43, 15);
    fill(p, band.subtracted(inner), style_.collar, 2.4);
    // The tag hangs from the front of the band.
    if (backView(pose) < 0.5) {
        const QPointF tag(t * 0.6, -70);
        fill(p, ellipse(tag, 9, 10), QColor(246, 198, 72), 2.0);
    }
}

void Puppet::drawTail(QPainter& p, const Pose& pose, const Joints& j) const {
    const bool cat = style_.cat;
    // Turning end on, the tail comes round to the middle of the back and stands up.
    const double side = 1 - turnDepth(pose);
    QPointF b = j.hip + QPointF(-0.55 * pose.hipR * side, -0.5 * pose.hipR);
    double len = cat ? 118 : 92;
    double a = -pose.tailAng * side; // leaning away to the back side
    QPointF d0 = dir(a);
    // The curve leaves the base along dir(a) with its control 0.6 of the length out, then bends by
    // 70 degrees times tailCurl for the last 0.55. A dog's length of 92 puts the control 55.2 from
    // the base and the tip 50.6 beyond it.
    QPointF ctrl = b + d0 * (len * 0.6);
    QPointF tip = ctrl + dir(a + 70 * pose.tailCurl) * (len * 0.55);
    double w0 = cat ? 20 : 40;
    double w1 = cat ? 15 : 24;
    if (style_.fluffy) {
        w0 += 8;
        w1 += 10;
    }
    QPainterPath tail = tapered(b, ctrl, tip, w0, w1);
    QColor c = style_.pointed ? style_.coatShade : style_.coat;
    fill(p, tail, c);
    if (style_.stripes) {
        // Stripes are flat bars 28 long, drawn across the tail at four points along the curve and
        // clipped to the tail. Because they paint over the first outline, the outline is stroked
        // again afterwards.
        p.save();
        p.setClipPath(tail);
        QPen sp(style_.coatShade, 7, Qt::SolidLine, Qt::FlatCap);
        p.setPen(sp);
        for (double t : {0.35, 0.55, 0.75, 0.93}) {
            QPointF q = (1 - t) * (1 - t) * b + 2 * (1 - t) * t * ctrl + t * t * tip;
            QPointF dd = 2 * (1 - t) * (ctrl - b) + 2 * t * (tip - ctrl);
            double l = std::hypot(dd.x(), dd.y());
            QPointF n(-dd.y() / l, dd.x() / l);
            p.drawLine(q - n * 14, q + n * 14);
        }
        p.restore();
        p.setPen(QPen(style_.outline, 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tail);
    }
}

void Puppet::drawBody(QPainter& p, const Pose& pose, const Joints& j) const {
    // The chest radius alone grows by 2.5 percent per unit of breath, so a breath of 1 turns a
    // chestR of 48 into 49.2; the hip radius stays fixed.
    double breathe = 1 + 0.025 * pose.breath;
    QPainterPath body = blob({{j.hip, pose.hipR}, {j.chest, pose.chestR * breathe}});
    fill(p, body, style_.coat);
    p.save();
    p.setClipPath(body);
    if (style_.stripes) {
        QPen sp(style_.coatShade, 9, Qt::SolidLine, Qt::RoundCap);
        p.setPen(sp);
        p.setBrush(Qt::NoBrush);
        // bt is the body's own frame, upright from the hip along bodyAng, so the four stripe rows
        // at local y -10, 18, 46 and 74 follow the body as it tips. Each stripe starts 6 outside
        // the hip radius and curves inward to 0.42 of that distance, and the body clip trims the
        // part outside the body.
        QTransform bt;
        bt.translate(j.hip.x(), j.hip.y());
        bt.rotate(-j.bodyAng);
        for (int i = 0; i < 4; ++i) {
            double y = -10 + i * 28.0;
            double r = pose.hipR + 6;
            for (int s : {-1, 1}) {
                QPainterPath st;
                st.moveTo(bt.map(QPointF(s * r, y)));
                st.quadTo(bt.map(QPointF(s * r * 0.7, y + 6)),
                          bt.map(QPointF(s * r * 0.42, y + 16)));
                p.drawPath(st);
            }
        }
    }
    if (style_.creamChest && backView(pose) < 0.5) {
        // The bib is pushed towards the front of the chest by side * 0.45 * chestR, so end on
        // (side 0) it sits centred. Its two circles run down the body from 0.15 to 0.9 chest radii
        // below the chest joint.
        QPointF front = dir(j.bodyAng + 90) * (pose.side * 0.45 * pose.chestR);
        QPointF c1 = j.chest + front + dir(j.bodyAng) * (-0.15 * pose.chestR);
        QPointF c2 = j.chest + front + dir(j.bodyAng) * (-0.9 * pose.chestR);
        QPainterPath bib = blob({{c1, pose.chestR * 0.62 * breathe}, {c2, pose.chestR * 0.5}});
        fill(p, bib, style_.cream, 0);
    }
    p.restore();
}

void Puppet::drawHindLeg(QPainter& p, const Pose& pose, const Joints& j, int side) const {
    // L blends a seated haunch (L 0) with a flat lying one (L 1), for the position and for both
    // radii.
    const double L = std::clamp(pose.lieDown, 0.0, 1.0);
    // Seen from the front the haunches sit either side of the hip; from the side both
    // sit at its back.
    const double sv = std::clamp(pose.side, 0.0, 1.0);
    // Seen from the front, the near haunch (side 1) spreads a little wider than the far one, 0.64
    // of the hip radius against 0.56. Side on, sv 1 removes that spread, and both haunches sit
    // 0.22 hipR towards the back and 0.36 hipR down the body.
    const double spread = side < 0 ? 0.56 : 0.64;
    QPointF seat = j.hip + dir(j.bodyAng + 90) * (side * spread * pose.hipR * (1 - sv)) +
                   dir(j.bodyAng + 90) * (-0.22 * pose.hipR * sv) +
                   dir(j.bodyAng) * (-0.36 * pose.hipR);
    QPointF flat = j.hip + QPointF(-0.15 * pose.hipR + side * 6, -0.32 * pose.hipR);
    QPointF hc = seat * (1 - L) + flat * L;
    // Seated radii are 0.46 x 0.6 of the hip radius and lying radii are 0.62 x 0.4, so a hipR of
    // 56 seated gives 25.76 x 33.6.
    double rx = (0.46 * (1 - L) + 0.62 * L) * pose.hipR;
    double ry = (0.6 * (1 - L) + 0.4 * L) * pose.hipR;
    const double hry = style_.cat ? 11 : 13;
    // The foot's centre is hry + 1.5 above the pose's paw y, so a paw y of 0 puts the bottom of
    // the foot 1.5 above the ground line.
    QPointF paw(side < 0 ? pose.hLx : pose.hRx, (side < 0 ? pose.hLy : pose.hRy) + hry + 1.5);
    // Side on (side above 0.5), the far leg takes the shade colour.
    QColor c = (pose.side > 0.5 && side < 0) ? style_.coatShade : style_.coat;
    QColor pc = style_.pointed ? style_.coatShade : c;
    double w = style_.cat ? 26 : 32;
    QPainterPath leg;
    // The leg is a round-capped band from the haunch centre to 4 above the foot centre. It is
    // painted before the haunch and the foot so that both cover its ends.
    leg.moveTo(hc);
    leg.lineTo(paw + QPointF(0, 4));
    fill(p, strokeOf(leg, w), c);
    fill(p, ellipse(hc, rx, ry), c);
    QPainterPath foot = ellipse(paw, style_.cat ? 20 : 25, hry);
    fill(p, foot, style_.cat && !style_.pointed ? style_.cream : pc);
}

void Puppet::drawFrontLeg(QPainter& p, const Pose& pose, const Joints& j, int side) const {
    const double sv = std::clamp(pose.side, 0.0, 1.0);
    // The shoulder's sideways offset of 0.48 chestR shrinks to 30 percent of that when side on,
    // where both legs hang almost together.
    QPointF shoulder = j.chest +
                       dir(j.bodyAng + 90) * (side * 0.48 * pose.chestR * (1 - 0.7 * sv)) +
                       dir(j.bodyAng) * (-0.25 * pose.chestR);
    double rx = style_.cat ? 18 : 24;
    double ry = style_.cat ? 11 : 14;
    QPointF paw(side < 0 ? pose.fLx : pose.fRx, (side < 0 ? pose.fLy : pose.fRy) + ry + 1.5);
    QColor c = (pose.side > 0.5 && side < 0) ? style_.coatShade : style_.coat;
    double w = style_.cat ? 27 : 37;
    // A leg that widens a little towards the paw.
    QPointF foot = paw + QPointF(0, 6);
    // The leg runs from the shoulder to 6 above the paw centre, with a straight control at the
    // midpoint, widening from 0.92 to 1.08 of w. A dog's w of 37 gives 34.04 at the shoulder and
    // 39.96 at the foot.
    fill(p, tapered(shoulder, (shoulder + foot) / 2, foot, w * 0.92, w * 1.08), c);
    // The paw is shade-coloured on pointed coats and cream on cats. Dogs get cream paws only when
    // cream differs from the coat and both creamChest and earSpot are set.
    QColor pc = style_.pointed ? style_.coatShade : (style_.cat ? style_.cream : c);
    if (!style_.cat && style_.cream != style_.coat && style_.creamChest && style_.earSpot) {
        pc = style_.cream;
    }
    fill(p, ellipse(paw, rx, ry), pc);
    p.setPen(QPen(style_.outline, 2.0, Qt::SolidLine, Qt::RoundCap));
    // Two short toe lines, 0.3 rx either side of the paw's centre, mark its toes.
    p.drawLine(paw + QPointF(-rx * 0.3, -ry * 0.9), paw + QPointF(-rx * 0.3, -ry * 0.3));
    p.drawLine(paw + QPointF(rx * 0.3, -ry * 0.9), paw + QPointF(rx * 0.3, -ry * 0.3));
}

void Puppet::drawEars(QPainter& p, const Pose& pose, bool behind) const {
    const bool floppy = style_.floppyEars;
    // Floppy ears hang over the head, pointed ears stand behind it. Turned three-quarter,
    // the far floppy ear may hang behind the head instead.
    const int far = pose.headTurn > 0 ? 1 : -1;
    for (int side : {-1, 1}) {
        const bool farBehind = floppy && style_.farEarBehind && side == far;
        // Each call draws only the ears whose layer matches behind. Floppy ears not marked
        // far-behind are drawn when behind is false; every other ear is drawn when behind is true.
        if ((floppy && !farBehind) == behind) {
            continue;
        }
        double lift = side < 0 ? pose.earL : pose.earR;
        QTransform saved = p.transform();
        QTransform t;
        if (floppy) {
            // A floppy ear hangs from a hinge at (±earSpread, 36), swung by 10 degrees plus its
            // lift and mirrored per side. Its blob reaches about 66 below the hinge.
            t.translate(side * style_.earSpread, 36);
            t.rotate(side * (10 + lift));
            p.setTransform(t * saved);
            QPainterPath ear = blob({{QPointF(0, -2), 17}, {QPointF(side * 4, -44), 22}});
            fill(p, ear, style_.pointed ? style_.coatShade : style_.coatShade);
        } else {
            double cat = style_.cat ? 1.0 : 0.9;
            // A pointed ear stands on a base 50 wide at x = ±40 for a cat and ±36 for a dog,
            // tilted by 16 degrees plus lift and mirrored per side, with its tip 56 up. The inner
            // ear is the same outline scaled to 58 x 62 percent and moved 6 up.
            t.translate(side * 40 * cat, 38);
            t.rotate(side * (-16 - lift));
            p.setTransform(t * saved);
            QPainterPath ear;
            ear.moveTo(-25, -6);
            ear.quadTo(-20, 26, side * 4, 56);
            ear.quadTo(20, 26, 25, -6);
            ear.closeSubpath();
            fill(p, ear, style_.pointed ? style_.coatShade : style_.coat);
            QTransform inner;
            inner.translate(0, 6);
            inner.scale(0.58, 0.62);
            fill(p, inner.map(ear), style_.innerEar, 0);
        }
        // Each ear sets its own transform on top of the head's, so the saved one is put back
        // before the next ear.
        p.setTransform(saved);
    }
}

void Puppet::drawEye(QPainter& p, const Pose& pose, QPointF c, double size) const {
    const double open = std::clamp(pose.eyeOpen, 0.0, 1.0);
    // Below 0.18 open, only a lid line is drawn. With happyEyes the curve's control point lies
    // above its ends; otherwise it lies below them.
    if (open < 0.18) {
        QPainterPath lid;
        double w = size * 1.05;
        if (pose.happyEyes > 0.5) {
            lid.moveTo(c + QPointF(-w, -size * 0.2));
            lid.quadTo(c + QPointF(0, size * 0.75), c + QPointF(w, -size * 0.2));
        } else {
            lid.moveTo(c + QPointF(-w, size * 0.1));
            lid.quadTo(c + QPointF(0, -size * 0.55), c + QPointF(w, size * 0.1));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style_.outline, size * 0.26, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(lid);
        return;
    }
    const double ryFull = size * style_.eyeAspect;
    QPainterPath eye = ellipse(c, size, ryFull);
    p.save();
    p.setPen(QPen(style_.outline, 2.4));
    // A cat's eye is pale with a tall slit pupil over a gradient iris; a dog's is dark with a
    // round iris and pupil.
    p.setBrush(style_.cat ? QColor(250, 250, 240) : QColor(38, 24, 18));
    p.drawPath(eye);
    p.setClipPath(eye);
    // lookX and lookY, each about ±1, shift the iris and pupil by up to 0.28 of the eye's width,
    // and the eye clip hides whatever crosses the edge.
    QPointF look(pose.lookX * size * 0.28, pose.lookY * size * 0.28);
    if (style_.cat) {
        QRadialGradient g(c + look, size * 0.95);
        g.setColorAt(0, style_.iris.lighter(120));
        g.setColorAt(1, style_.iris.darker(115));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c + look, size * 0.9, size * 0.98);
        p.setBrush(QColor(24, 24, 28));
        p.drawEllipse(c + look, size * 0.34, size * 0.72);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(style_.iris);
        p.drawEllipse(c + look, size * 0.78, size * 0.86);
        p.setBrush(QColor(18, 12, 10));
        p.drawEllipse(c + look, size * 0.5, size * 0.55);
    }
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawEllipse(c + look + QPointF(-size * 0.3, size * 0.36), size * 0.3, size * 0.3);
    p.drawEllipse(c + look + QPointF(size * 0.32, -size * 0.3), size * 0.14, size * 0.14);
    if (open < 0.97) {
        // The upper lid comes down over the eye.
        double edge = c.y() + ryFull - 2 * ryFull * (1 - open);
        p.setBrush(style_.coat);
        p.drawRect(QRectF(c.x() - size - 2, edge, 2 * size + 4, ryFull * 2 + 4));
        p.setPen(QPen(style_.outline, 2.4));
        p.drawLine(QPointF(c.x() - size, edge), QPointF(c.x() + size, edge));
    }
    p.restore();
    p.setPen(QPen(style_.outline, 2.4));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked again after the clip is lifted, since the clipped iris and lid
    // painted over its inner half.
    p.drawPath(eye);
}

void Puppet::drawHead(QPainter& p, const Pose& pose) const {
    const bool cat = style_.cat;
    const double t = pose.headTurn * 16;
    // Both heads are hulls of one round crown circle and two cheek circles, with a cat's cheeks
    // set wider and smaller than a dog's.
    QPainterPath head =
        cat ? blob({{QPointF(0, 8), 56}, {QPointF(-44, -16), 34}, {QPointF(44, -16), 34}})
            : blob({{QPointF(0, 10), 58}, {QPointF(-38, -14), 38}, {QPointF(38, -14), 38}});
    if (style_.fluffy) {
        // The cheek tufts are painted before the head so that the head covers their inner ends.
        for (int side : {-1, 1}) {
            QPainterPath tuft;
            tuft.moveTo(side * 56, 6);
            tuft.lineTo(side * 84, -16);
            tuft.lineTo(side * 62, -18);
            tuft.lineTo(side * 80, -38);
            tuft.lineTo(side * 44, -40);
            tuft.closeSubpath();
            fill(p, tuft, style_.coat);
        }
    }
    if (!cat && !style_.fluffy) {
        // A little tuft of fur on the crown, tucked behind the head's outline.
        QPainterPath tuft;
        tuft.moveTo(t * 0.4 - 16, 56);
        tuft.quadTo(t * 0.4 - 14, 80, t * 0.4 - 2, 78);
        tuft.quadTo(t * 0.4 + 2, 88, t * 0.4 + 10, 76);
        tuft.quadTo(t * 0.4 + 22, 78, t * 0.4 + 18, 56);
        tuft.closeSubpath();
        fill(p, tuft, style_.coat);
    }
    fill(p, head, style_.coat);

    p.save();
    p.setClipPath(head);
    // The markings are clipped to the head: a pale mask on pointed coats, a dark crown with a
    // cream blaze where earSpot is set, and forehead and cheek stripes on striped coats.
    if (style_.pointed) {
        fill(p, blob({{QPointF(t, -22), 40}, {QPointF(t, 4), 26}}), style_.coatShade.lighter(130),
             0);
    }
    if (style_.earSpot) {
        fill(p, blob({{QPointF(0, 58), 52}}), style_.coatShade, 0);
        fill(p, blob({{QPointF(t, 10), 12}, {QPointF(t, -30), 22}}), style_.cream, 0);
    }
    if (style_.stripes) {
        QPen sp(style_.coatShade, 6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(sp);
        p.drawLine(QPointF(t, 64), QPointF(t, 40));
        p.drawLine(QPointF(t - 16, 62), QPointF(t - 12, 38));
        p.drawLine(QPointF(t + 16, 62), QPointF(t + 12, 38));
        for (int side : {-1, 1}) {
            QPainterPath s1;
            s1.moveTo(side * 80, -6);
            s1.quadTo(side * 66, -8, side * 56, -2);
            QPainterPath s2;
            s2.moveTo(side * 80, -22);
            s2.quadTo(side * 68, -22, side * 58, -16);
            p.setBrush(Qt::NoBrush);
            p.drawPath(s1);
            p.drawPath(s2);
        }
    }
    p.restore();

    // Seen from behind the face fades out as the head comes round.
    const double face = 1 - backView(pose);
    // At face 1 the face is drawn directly. Between 0 and 1, each of its strokes and fills is
    // drawn at that fraction of the painter's opacity.
    if (face <= 0) {
        return;
    }
    if (face >= 1) {
        drawFace(p, pose, head);
        return;
    }
    p.save();
    p.setOpacity(p.opacity() * face);
    drawFace(p, pose, head);
    p.restore();
}

void Puppet::drawFace(QPainter& p, const Pose& pose, const QPainterPath& head) const {
    const bool cat = style_.cat;
    const double t = pose.headTurn * 16;
    if (style_.flatFurRoundEyes) {
        // Inside the head's outline, which stays as it was drawn.
        p.save();
        // Clipping to the head minus a 3-wide band along its outline keeps the soft coat-coloured
        // discs off the outline.
        p.setClipPath(head.subtracted(strokeOf(head, 3.0)));
        p.setPen(Qt::NoPen);
        for (int side : {-1, 1}) {
            const QPointF c(t + side * style_.eyeSpread, style_.eyeHeight);
            // The disc's radius is 3.8 eye sizes: solid coat out to 62 percent of it, then fading
            // to clear at the edge.
            const double r = style_.eyeSize * 3.8;
            QRadialGradient g(c, r);
            QColor clear = style_.coat;
            clear.setAlpha(0);
            g.setColorAt(0, style_.coat);
            g.setColorAt(0.62, style_.coat);
            g.setColorAt(1, clear);
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        }
        p.restore();
    }
    // Cheek blush.
    p.save();
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 130, 60));
    p.drawEllipse(QPointF(t - 48, -18), 12, 8);
    p.drawEllipse(QPointF(t + 48, -18), 12, 8);
    p.restore();

    // Eyes: the near one a little larger in the three-quarter view.
    const double es = style_.eyeSize;
    const double spread = style_.eyeSpread;
    const double ey = style_.eyeHeight;
    // headTurn 1 draws the eye at +spread 8 percent larger and the other 8 percent smaller, so the
    // near eye reads bigger.
    drawEye(p, pose, QPointF(t - spread, ey), es * (1 - 0.08 * pose.headTurn));
    drawEye(p, pose, QPointF(t + spread, ey), es * (1 + 0.08 * pose.headTurn));

    // Muzzle.
    QPainterPath muzzle =
        cat ? blob({{QPointF(t - 11, -25), 15}, {QPointF(t + 11, -25), 15}})
            : blob({{QPointF(t - 14, -30), 22}, {QPointF(t + 14, -30), 22}, {QPointF(t, -16), 20}});
    // Only a dog's muzzle gets an outline.
    fill(p, muzzle, style_.cream, cat ? 0 : 2.4);

    // The mouth ellipse is lowered 4 units and made 12 (dog) or 8 (cat) taller in half-height per
    // unit of mouthOpen, plus 2. A dog at 0.5 gets a half-height of 8, centred 2 below ty.
    const double mo = std::clamp(pose.mouthOpen, 0.0, 2.0);
    const double ty = cat ? -34 : -42;
    if (mo > 0.02) {
        QPainterPath mouth =
            ellipse(QPointF(t, ty - 4 * mo), cat ? 9 : 13, (cat ? 8 : 12) * mo + 2);
        p.setPen(QPen(style_.outline, 2.2));
        p.setBrush(QColor(120, 40, 48));
        p.drawPath(mouth);
    }
    const double tg = std::clamp(pose.tongue, 0.0, 1.0);
    if (tg > 0.02) {
        // The tongue hangs from ty + 4, 2 to the side like mouthPoint, for len with a rounded end:
        // 20 for a dog and 10 for a cat at full tongue. A centre crease runs down 60 percent of
        // it.
        double len = (cat ? 10 : 20) * tg;
        double w = cat ? 7 : 10;
        QPainterPath tongue;
        tongue.moveTo(t + 2 - w, ty + 4);
        tongue.lineTo(t + 2 - w, ty - len + w * 0.5);
        tongue.quadTo(t + 2 - w, ty - len - w * 0.6, t + 2, ty - len - w * 0.6);
        tongue.quadTo(t + 2 + w, ty - len - w * 0.6, t + 2 + w, ty - len + w * 0.5);
        tongue.lineTo(t + 2 + w, ty + 4);
        tongue.closeSubpath();
        fill(p, tongue, style_.tongue, 2.0);
        p.setPen(QPen(style_.tongue.darker(130), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(t + 2, ty + 2), QPointF(t + 2, ty - len * 0.6));
    }
    // Mouth line.
    QPainterPath m;
    const double ny = cat ? -18 : -22;
    // The mouth line runs from the nose base down the middle to ty + 4, then splits into two
    // curves out to the sides.
    m.moveTo(t, ny - 4);
    m.lineTo(t, ty + 4);
    m.moveTo(t - (cat ? 10 : 14), ty + 6);
    m.quadTo(t - 5, ty, t, ty + 4);
    m.quadTo(t + 5, ty, t + (cat ? 10 : 14), ty + 6);
    p.setPen(QPen(style_.outline, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);

    // Nose.
    QPainterPath nose =
        cat ? blob({{QPointF(t - 5, -14), 4}, {QPointF(t + 5, -14), 4}, {QPointF(t, -20), 3}})
            : blob({{QPointF(t - 9, -13), 7}, {QPointF(t + 9, -13), 7}, {QPointF(t, -21), 6}});
    fill(p, nose, style_.nose, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(t - 3, -10), cat ? 2 : 4, cat ? 1.4 : 2.5);

    if (cat) {
        // Three whiskers a side run from 20 to 84 out from the face's middle; their roots sit 4
        // apart and their outer ends 14 apart.
        p.setPen(QPen(QColor(250, 250, 250, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1}) {
            for (int k = -1; k <= 1; ++k) {
                QPainterPath w;
                w.moveTo(t + side * 20, -26 + k * 4);
                w.quadTo(t + side * 52, -22 + k * 9, t + side * 84, -26 + k * 14);
                p.drawPath(w);
            }
        }
    }
}
