/*
 * Draws the props as QPainterPaths around a given centre or tip, each scaled from a base size,
 * most of them filled by shaded: a vertical gradient plus an outline darkened from the fill. Pairs
 * such as bowlBack/bowlFront and bed with front false/true draw behind and in front of whatever is
 * painted between the two calls, so those calls must bracket it. Functions that clip or transform
 * wrap that in save/restore, but pen and brush are left as last set, and fadingBowl leaves opacity
 * at 1.
 */
#include "PropPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// The outline is the fill colour with its value divided by 2.4, so every prop's edge tracks its
// own colour.
QPen outline(const QColor& c, double w) {
    return QPen(c.darker(240), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void shaded(QPainter& p, const QPainterPath& path, const QColor& c, double pen) {
    QRectF r = path.boundingRect();
    // The gradient runs from the box's largest y (12% lighter) to its smallest y (darker), on the
    // path's own bounding box, so every shape gets the full range whatever its size; a pen of zero
    // or less draws the fill alone.
    QLinearGradient g(0, r.bottom(), 0, r.top());
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, c.darker(110));
    p.setBrush(g);
    p.setPen(pen > 0 ? outline(c, pen) : QPen(Qt::NoPen));
    p.drawPath(path);
}
} // namespace

void PropPainter::ball(QPainter& p, QPointF c, double r, double spin, bool tennis) {
    QPainterPath b;
    b.addEllipse(c, r, r);
    QColor col = tennis ? QColor(208, 232, 70) : QColor(222, 52, 48);
    shaded(p, b, col, 2.6);
    // The clip keeps the seams and spot inside the ball; restore drops it together with the pen
    // and brush changes below.
    p.save();
    p.setClipPath(b);
    if (tennis) {
        p.setPen(QPen(QColor(250, 250, 240), r * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(spin);
        QPainterPath s;
        // Two mirrored seam curves bow in from opposite edges; rotating them by spin degrees about
        // c turns the ball.
        s.moveTo(-r, -r * 0.5);
        s.cubicTo(-r * 0.2, -r * 0.2, -r * 0.2, r * 0.2, -r, r * 0.5);
        s.moveTo(r, -r * 0.5);
        s.cubicTo(r * 0.2, -r * 0.2, r * 0.2, r * 0.2, r, r * 0.5);
        p.drawPath(t.map(s));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 120));
        // Spin moves the spot round a circle of 0.45 r: spin 90 puts it at c + (0, 0.45 r).
        QPointF a(std::cos(spin * kPi / 180) * r * 0.45, std::sin(spin * kPi / 180) * r * 0.45);
        p.drawEllipse(c + a, r * 0.28, r * 0.28);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(c + QPointF(-r * 0.35, r * 0.4), r * 0.22, r * 0.15);
    p.restore();
}

// Draws the rim and the dark hollow, then the contents clipped to the hollow; bowlFront, drawn
// afterwards, covers part of it.
void PropPainter::bowlBack(QPainter& p, QPointF c, double s, bool water, double fill, double time) {
    QColor col = water ? QColor::fromRgbF(0.28f, 0.6f, 0.7f) : QColor::fromRgbF(0.8f, 0.41f, 0.23f);
    QPainterPath rim;
    rim.addEllipse(c, 50 * s, 15 * s);
    shaded(p, rim, col.lighter(135), 2.4);
    QPainterPath inside;
    inside.addEllipse(c + QPointF(0, 1 * s), 40 * s, 10 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(col.darker(170));
    p.drawPath(inside);
    if (fill <= 0.01) {
        return;
    }
    p.save();
    p.setClipPath(inside);
    if (water) {
        p.setBrush(QColor(97, 201, 240));
        // The surface ellipse shifts by (1 − fill) × 6 s: a full bowl sits at the hollow's centre,
        // a nearly empty one about 6 s toward negative y, partly clipped away.
        p.drawEllipse(c + QPointF(0, 1 * s - (1 - fill) * 6 * s), 39 * s, 9 * s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.4 * s));
        // Only time's fractional part matters, so the ripple repeats every unit: time 2.5 gives ph
        // 0.5 and a ring of 10.8 s by 2.7 s.
        double ph = std::fmod(time, 1.0);
        p.drawEllipse(c + QPointF(0, 1 * s), 12 * s * (0.4 + ph), 3 * s * (0.4 + ph));
    } else {
        // Kibble: a heap that sinks as the bowl empties.
        static const double pos[][2] = {{-24, 2}, {-12, 5}, {0, 6},   {12, 5},  {24, 2}, {-18, -3},
                                        {-6, -1}, {6, -1},  {18, -3}, {-10, 9}, {3, 11}, {14, 9}};
        // One kibble per twelfth of fill, taken in table order, so fill 0.5 draws the first six;
        // fill must stay below 12.5/12 so n never exceeds the table's 12 entries.
        int n = int(std::round(fill * 12));
        for (int i = 0; i < n; ++i) {
            QPointF k = c + QPointF(pos[i][0] * s, (pos[i][1] - 4) * s);
            QPainterPath m;
            m.addRoundedRect(QRectF(k.x() - 6 * s, k.y() - 4 * s, 12 * s, 8 * s), 3 * s, 3 * s);
            shaded(p, m, QColor(150, 88, 44), 1.2);
        }
    }
    p.restore();
}

// The outer shell runs from both rim ends out to 34 s from c and closes with a shallow curve back
// along the rim's front edge, so the part of the hollow beyond that curve stays visible.
void PropPainter::bowlFront(QPainter& p, QPointF c, double s, bool water) {
    QColor col = water ? QColor::fromRgbF(0.28f, 0.6f, 0.7f) : QColor::fromRgbF(0.8f, 0.41f, 0.23f);
    QPainterPath body;
    body.moveTo(c + QPointF(-50 * s, 0));
    body.cubicTo(c + QPointF(-48 * s, -26 * s), c + QPointF(-34 * s, -34 * s),
                 c + QPointF(0, -34 * s));
    body.cubicTo(c + QPointF(34 * s, -34 * s), c + QPointF(48 * s, -26 * s),
                 c + QPointF(50 * s, 0));
    body.cubicTo(c + QPointF(30 * s, -12 * s), c + QPointF(-30 * s, -12 * s),
                 c + QPointF(-50 * s, 0));
    body.closeSubpath();
    shaded(p, body, col, 2.4);
    p.setPen(QPen(QColor(255, 255, 255, 110), 3 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-30 * s, -18 * s), c + QPointF(-14 * s, -22 * s));
}

void PropPainter::fadingBowl(QPainter& p, bool front, double opacity, QPointF c, double scale,
                             bool water, double fill, double time) {
    // Opacity 0 or below draws nothing; otherwise the painter is left at opacity 1, not at
    // whatever it had before.
    if (opacity <= 0) {
        return;
    }
    p.setOpacity(opacity);
    if (front) {
        bowlFront(p, c, scale, water);
    } else {
        bowlBack(p, c, scale, water, fill, time);
    }
    p.setOpacity(1);
}

void PropPainter::treatBone(QPainter& p, QPointF c, double size, double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    // Measures are in fortieths of size: size 40 gives s 1 and a bone 44 wide, from knob edge −22
    // to 22.
    double s = size / 40;
    QPainterPath b;
    b.addRoundedRect(QRectF(-14 * s, -5 * s, 28 * s, 10 * s), 4 * s, 4 * s);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            QPainterPath k;
            k.addEllipse(QPointF(sx * 15 * s, sy * 5 * s), 7 * s, 7 * s);
            // Uniting the knobs with the bar gives one outline, so shaded strokes the silhouette
            // and not each overlap.
            b = b.united(k);
        }
    }
    shaded(p, b, QColor(222, 170, 104), 2.2);
    p.restore();
}

void PropPainter::fishTreat(QPainter& p, QPointF c, double size, double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    double s = size / 40;
    QPainterPath f;
    f.moveTo(-16 * s, 0);
    f.cubicTo(-8 * s, 10 * s, 8 * s, 10 * s, 14 * s, 0);
    f.lineTo(22 * s, 8 * s);
    f.lineTo(22 * s, -8 * s);
    f.lineTo(14 * s, 0);
    f.cubicTo(8 * s, -10 * s, -8 * s, -10 * s, -16 * s, 0);
    f.closeSubpath();
    shaded(p, f, QColor(236, 150, 90), 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 40));
    p.drawEllipse(QPointF(-9 * s, 2 * s), 1.8 * s, 1.8 * s);
    p.restore();
}

// pop 0 or less draws the whole bubble and 1 or more draws nothing; in between, eight strokes at
// 45° steps fly outward and fade.
void PropPainter::bubble(QPainter& p, QPointF c, double r, double pop) {
    if (pop <= 0) {
        QRadialGradient g(c + QPointF(-r * 0.3, r * 0.3), r * 1.3);
        g.setColorAt(0, QColor(255, 255, 255, 60));
        g.setColorAt(0.7, QColor(170, 215, 255, 110));
        g.setColorAt(1, QColor(200, 150, 255, 190));
        p.setBrush(g);
        p.setPen(QPen(QColor(110, 160, 230, 230), 2.2));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c + QPointF(-r * 0.4, r * 0.42), r * 0.2, r * 0.12);
        return;
    }
    if (pop >= 1) {
        return;
    }
    // At pop 0.5 the strokes run from 1.1 r to 1.5 r out of c, with alpha 110.
    p.setPen(QPen(QColor(150, 190, 240, int(220 * (1 - pop))), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * (r * (0.6 + pop)), c + d * (r * (0.9 + pop * 1.2)));
    }
}

void PropPainter::butterfly(QPainter& p, QPointF c, double size, double flap, double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    double s = size / 40;
    // Flap is in radians: the width factor w goes from 1 at flap 0 to 0.25 at flap π/2 and back,
    // so a steadily rising flap beats twice per turn.
    double w = 0.25 + 0.75 * std::abs(std::cos(flap));
    for (int side : {-1, 1}) {
        p.save();
        // Scaling x by side × w mirrors the one drawn wing pair onto the other side for side −1
        // and narrows both by the flap.
        p.scale(side * w, 1);
        QPainterPath up;
        up.moveTo(0, 0);
        up.cubicTo(8 * s, 22 * s, 26 * s, 22 * s, 22 * s, 4 * s);
        up.cubicTo(20 * s, -2 * s, 8 * s, -2 * s, 0, 0);
        shaded(p, up, QColor(255, 150, 60), 1.8);
        QPainterPath lo;
        lo.moveTo(0, 0);
        lo.cubicTo(14 * s, -4 * s, 18 * s, -18 * s, 8 * s, -18 * s);
        lo.cubicTo(2 * s, -16 * s, 0, -6 * s, 0, 0);
        shaded(p, lo, QColor(255, 200, 80), 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(15 * s, 10 * s), 3.5 * s, 3.5 * s);
        p.restore();
    }
    p.setPen(QPen(QColor(60, 40, 30), 3.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -10 * s), QPointF(0, 10 * s));
    p.setPen(QPen(QColor(60, 40, 30), 1.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 10 * s), QPointF(-5 * s, 18 * s));
    p.drawLine(QPointF(0, 10 * s), QPointF(5 * s, 18 * s));
    p.restore();
}

void PropPainter::hand(QPainter& p, QPointF tip, double angle, double size, double curl) {
    p.save();
    p.translate(tip);
    p.rotate(angle);
    // s is size / 100, so every measure below is in hundredths of size.
    double s = size / 100;
    // The hand points along -y (fingers at the origin), the arm goes off along +y: a
    // sleeve with a cuff at the wrist that fades out, so the hand needs no frame edge to
    // come from.
    QColor skin(246, 204, 170);
    QColor sleeve(120, 150, 220);
    const double fadeFrom = 80 * s;
    const double fadeTo = 124 * s;
    auto fading = [&](const QColor& c) {
        QLinearGradient fade(0, fadeFrom, 0, fadeTo);
        QColor clear = c;
        clear.setAlpha(0);
        fade.setColorAt(0, c);
        fade.setColorAt(1, clear);
        return QBrush(fade);
    };
    QPainterPath arm;
    // The sleeve reaches from 50 s to 174 s, past fadeTo at 124 s where its gradient is already
    // clear, so its far end never shows an edge.
    arm.addRoundedRect(QRectF(-26 * s, 50 * s, 52 * s, fadeTo), 22 * s, 22 * s);
    p.setBrush(fading(sleeve));
    p.setPen(QPen(fading(sleeve.darker(240)), 2.6));
    p.drawPath(arm);
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(-28 * s, 52 * s, 56 * s, 18 * s), 8 * s, 8 * s);
    shaded(p, cuff, sleeve.lighter(125), 2.4);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(-30 * s, 0, 60 * s, 62 * s), 26 * s, 26 * s);
    for (int i = 0; i < 4; ++i) {
        double x = -22 * s + i * 14.7 * s;
        QPainterPath fgr;
        // The outer fingers are 30 s long and the inner two 38 s, all shortened by up to 35% as
        // curl reaches 1: an inner finger at curl 1 is 24.7 s.
        double len = (i == 0 || i == 3 ? 30 : 38) * s * (1 - 0.35 * curl);
        fgr.addRoundedRect(QRectF(x - 7 * s, -len + 8 * s, 14 * s, len + 10 * s), 7 * s, 7 * s);
        palm = palm.united(fgr);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(26 * s, 16 * s, 14 * s, 36 * s), 7 * s, 7 * s);
    QTransform tt;
    tt.translate(30 * s, 40 * s);
    tt.rotate(-30);
    tt.translate(-30 * s, -40 * s);
    palm = palm.united(tt.map(thumb));
    shaded(p, palm, skin, 2.4);
    p.restore();
}

void PropPainter::yarn(QPainter& p, QPointF c, double r, double spin, QPointF tail) {
    QColor col(230, 92, 140);
    // The string is drawn first so the ball covers its start. It arcs from 0.8 r off centre to
    // tail, with its control point 0.5 r beyond the smaller of the two y values.
    p.setPen(QPen(col.darker(130), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath str;
    str.moveTo(c + QPointF(0, -r * 0.8));
    str.quadTo(QPointF((c.x() + tail.x()) / 2, std::min(c.y(), tail.y()) - r * 0.5), tail);
    p.drawPath(str);
    QPainterPath b;
    b.addEllipse(c, r, r);
    shaded(p, b, col, 2.6);
    p.save();
    p.setClipPath(b);
    p.setPen(QPen(col.darker(135), 2.2));
    p.translate(c);
    p.rotate(spin);
    // Five wraps and three cross strands are rotated by spin and clipped to the ball, so changing
    // spin rolls the ball.
    for (int i = -2; i <= 2; ++i) {
        p.drawEllipse(QPointF(i * r * 0.35, 0), r * 0.35, r * 1.1);
    }
    p.rotate(70);
    for (int i = -1; i <= 1; ++i) {
        p.drawLine(QPointF(-r, i * r * 0.5), QPointF(r, i * r * 0.5));
    }
    p.restore();
}

void PropPainter::sparkle(QPainter& p, QPointF c, double size, QColor color) {
    // Each quarter is a quadratic curve pulled through c, which gives a four-pointed star with
    // concave sides and tips size away from c.
    QPainterPath s;
    s.moveTo(c + QPointF(0, size));
    s.quadTo(c, c + QPointF(size, 0));
    s.quadTo(c, c + QPointF(0, -size));
    s.quadTo(c, c + QPointF(-size, 0));
    s.quadTo(c, c + QPointF(0, size));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(s);
}

// Called twice around whatever lies in the bed: front false draws the inner cushion as an ellipse
// offset 0.62 h in y, and front true draws the rim over both.
void PropPainter::bed(QPainter& p, QPointF c, double w, double h, QColor color, bool front) {
    if (!front) {
        QPainterPath inner;
        inner.addEllipse(QPointF(c.x(), c.y() + h * 0.62), w * 0.4, h * 0.3);
        shaded(p, inner, color.darker(118), 2.6);
        return;
    }
    QPainterPath rim;
    rim.moveTo(c.x() - w / 2, c.y() + h * 0.55);
    rim.cubicTo(c.x() - w / 2, c.y() - h * 0.05, c.x() - w * 0.3, c.y(), c.x(), c.y());
    rim.cubicTo(c.x() + w * 0.3, c.y(), c.x() + w / 2, c.y() - h * 0.05, c.x() + w / 2,
                c.y() + h * 0.55);
    rim.cubicTo(c.x() + w / 2, c.y() + h * 0.75, c.x() + w * 0.38, c.y() + h * 0.8, c.x() + w * 0.3,
                c.y() + h * 0.6);
    rim.cubicTo(c.x() + w * 0.15, c.y() + h * 0.42, c.x() - w * 0.15, c.y() + h * 0.42,
                c.x() - w * 0.3, c.y() + h * 0.6);
    rim.cubicTo(c.x() - w * 0.38, c.y() + h * 0.8, c.x() - w / 2, c.y() + h * 0.75, c.x() - w / 2,
                c.y() + h * 0.55);
    rim.closeSubpath();
    shaded(p, rim, color, 2.8);
}
