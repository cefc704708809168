/*
 * Paints the app's fixed pictures with QPainter: a room backdrop for the puppy or kitten, by day
 * or night and with or without the pet, plus the logo, an eight-item product sheet, a water bowl,
 * a ten-breed portrait sheet and a round avatar. Small helpers fill shapes with a vertical
 * gradient and a darker outline, build rounded and elliptical paths, draw a paw print, and place a
 * breed's seated idle pose at a root point with y flipped. The room caches each pet's measured box
 * in function statics, so the first room call with a pet also renders it offscreen. freeRoomArea
 * maps the window's layout back onto the same 2360 × 1700 room.
 */
#include "Scenery.h"

#include "KittenClips.h"
#include "PetStyle.h"
#include "PropPainter.h"
#include "Puppet.h"
#include "PuppyClips.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Used to space the adventure ball's patches around its centre.
constexpr double kPi = 3.14159265358979323846;

// Round caps and joins keep stroke ends and corners soft.
QPen line(const QColor& c, double w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The fill runs from 10% lighter at the path's top to 10% darker at its bottom; the outline is the
// colour darkened to 230. A pen of zero or less gives no outline. The brush and pen stay set on
// the painter afterwards, so each later draw sets its own.
void shaded(QPainter& p, const QPainterPath& path, const QColor& c, double pen = 3) {
    QRectF r = path.boundingRect();
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, c.lighter(110));
    g.setColorAt(1, c.darker(110));
    p.setBrush(g);
    p.setPen(pen > 0 ? line(c.darker(230), pen) : QPen(Qt::NoPen));
    p.drawPath(path);
}

QPainterPath rounded(QRectF r, double rad) {
    QPainterPath p;
    p.addRoundedRect(r, rad, rad);
    return p;
}

QPainterPath ellipsePath(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// Draws the seated pet of a breed so that its root stands at `root` (y down picture
// pixels) at `scale` pixels per unit.
void drawPet(QPainter& p, const QString& breed, QPointF root, double scale) {
    PetStyle style = PetStyle::breed(breed);
    Puppet pet(style);
    p.save();
    // The flip makes the pet's units y up while root stays in picture pixels. Passing true
    // combines this with the painter's current transform rather than replacing it.
    p.setTransform(QTransform(scale, 0, 0, -scale, root.x(), root.y()), true);
    // Frame 0 of the idle loop; cats take the kitten clips, everything else the puppy clips.
    pet.draw(p, style.cat ? KittenClips::idle(0) : PuppyClips::idle(0));
    p.restore();
}

// The opaque box of a seated pet drawn at one pixel per unit, relative to its root.
QRectF seatedBox(bool kitten) {
    // With the root at (700, 1200), the pet has 700 pixels on each side, 1200 above and 200 below;
    // anything beyond that is lost from the box.
    QImage img(1400, 1400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawPet(p, kitten ? "tabby" : "golden", QPointF(700, 1200), 1.0);
    p.end();
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The alpha threshold of 40 keeps faint antialiased fringes from widening the box.
            if (qAlpha(row[x]) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Offsets are taken from the root. For example, opaque columns 560 to 839 give a left of −140
    // and a width of 280.
    return QRectF(left - 700, top - 1200, right - left + 1, bottom - top + 1);
}

// The companion sitting on the rug, with a soft shadow under it.
void drawRoomPet(QPainter& p, bool kitten) {
    // Each box is measured only once, on the first call, and then reused for every later room.
    static const QRectF puppyBox = seatedBox(false);
    static const QRectF kittenBox = seatedBox(true);
    const QRectF& box = kitten ? kittenBox : puppyBox;
    // Scales the pet so its opaque height equals kRoomPetHeight; for instance, a box 400 high and
    // a target of 300 gives 0.75 pixels per unit.
    const double scale = Scenery::kRoomPetHeight / box.height();
    const double width = box.width() * scale;
    // The root is shifted so the box's centre falls on kRoomPetCentre and its bottom on
    // kRoomPetFeet. A box centre of −10 at scale 0.75 puts the root 7.5 pixels right of the
    // centre.
    const QPointF root(Scenery::kRoomPetCentre - box.center().x() * scale,
                       Scenery::kRoomPetFeet - box.bottom() * scale);
    // A unit radial gradient that is later stretched into the shadow ellipse: 0.56 of the pet's
    // drawn width for each half-width, 34 tall in half-height, centred 6 pixels above the feet.
    QRadialGradient shade(QPointF(0, 0), 1);
    shade.setColorAt(0, QColor(30, 16, 10, 90));
    shade.setColorAt(1, QColor(30, 16, 10, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.translate(Scenery::kRoomPetCentre, Scenery::kRoomPetFeet - 6);
    p.scale(width * 0.56, 34);
    p.drawEllipse(QPointF(0, 0), 1, 1);
    p.restore();
    // The shadow is painted first, so the pet covers it.
    drawPet(p, kitten ? "tabby" : "golden", root, scale);
}

// A pad of three cubic curves around c, scaled by s, with four toes above it (negative y is up in
// y-down pixels). The outer toes are lower and slightly smaller, and every toe is 1.2 times taller
// than wide.
void paw(QPainter& p, QPointF c, double s, const QColor& col) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    QPainterPath pad;
    pad.moveTo(c + QPointF(-0.42 * s, 0.25 * s));
    pad.cubicTo(c + QPointF(-0.5 * s, -0.2 * s), c + QPointF(-0.15 * s, -0.28 * s),
                c + QPointF(0, -0.2 * s));
    pad.cubicTo(c + QPointF(0.15 * s, -0.28 * s), c + QPointF(0.5 * s, -0.2 * s),
                c + QPointF(0.42 * s, 0.25 * s));
    pad.cubicTo(c + QPointF(0.36 * s, 0.52 * s), c + QPointF(-0.36 * s, 0.52 * s),
                c + QPointF(-0.42 * s, 0.25 * s));
    p.drawPath(pad);
    const double toes[4][3] = {
        {-0.5, -0.42, 0.16}, {-0.19, -0.68, 0.17}, {0.19, -0.68, 0.17}, {0.5, -0.42, 0.16}};
    for (const auto& t : toes) {
        p.drawEllipse(c + QPointF(t[0] * s, t[1] * s), t[2] * s, t[2] * s * 1.2);
    }
}

} // namespace

// Drawn in row-major order into portraitSheet's grid of five columns and two rows.
const char* const Scenery::kPortraitBreeds[10] = {"golden",    "labrador", "beagle",  "corgi",
                                                  "shihtzu",   "persian",  "british", "siamese",
                                                  "mainecoon", "ragdoll"};

// Returns the part of the room picture, in room pixels, left uncovered by the page's sidebar,
// status column, greeting and message strip.
QRectF Scenery::freeRoomArea(QSizeF window) {
    const double W = 2360;
    const double H = 1700;
    // Room pixels to window points: scaled to fill, centred.
    const double s = std::max(window.width() / W, window.height() / H);
    const QPointF offset((window.width() - W * s) / 2, (window.height() - H * s) / 2);
    // Sidebar 220 and page padding 32 on the left; on the right the page padding 32,
    // the 320-wide status column with its 4 of padding and the 24 between the columns;
    // the greeting's two title lines and subtitle end near 250 from the top; the message
    // strip and the page's bottom padding take the last 60.
    const QRectF points(QPointF(220 + 32, 250),
                        QPointF(window.width() - 32 - 4 - 320 - 24, window.height() - 60));
    // Undoes the cover mapping: subtract the offset, then divide by s.
    return QRectF((points.topLeft() - offset) / s, (points.bottomRight() - offset) / s);
}

QImage Scenery::room(bool kitten, bool night, bool withPet) {
    const int W = 2360;
    const int H = 1700;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Fixed seeds give each kind the same plank joints and stars on every call. The draws are
    // taken in order, so adding a draw earlier on moves everything after it.
    std::mt19937 rng(kitten ? 7 : 3);

    // The upper wall, where the Home page sets its white greeting and welcome
    // text, is a deep, quiet colour by day as well as by night; the lighter
    // panelling below it and the bright window on the right keep the room
    // sunny. Nothing bright hangs where the text falls.
    QColor wall = kitten ? QColor(74, 64, 108) : QColor(46, 82, 80);
    QColor stripe = kitten ? QColor(80, 70, 116) : QColor(51, 88, 86);
    QColor panel = kitten ? QColor(214, 204, 232) : QColor(246, 226, 196);
    QColor floor = kitten ? QColor(196, 150, 112) : QColor(204, 146, 92);
    if (night) {
        wall = kitten ? QColor(42, 36, 66) : QColor(30, 48, 52);
        stripe = kitten ? QColor(46, 40, 72) : QColor(34, 53, 57);
        panel = kitten ? QColor(70, 66, 104) : QColor(92, 78, 96);
        floor = kitten ? QColor(86, 64, 62) : QColor(96, 66, 52);
    }
    const int floorY = 1180;
    const int railY = 780;
    // Upper wall with wide soft stripes.
    p.fillRect(0, 0, W, railY, wall);
    // Stripes 70 wide, repeating every 160 pixels.
    for (int x = 0; x < W; x += 160) {
        p.fillRect(x, 0, 70, railY, stripe);
    }
    // Panelling below the rail, framed in slightly darker lines.
    p.fillRect(0, railY, W, floorY - railY, panel);
    p.setPen(line(panel.darker(112), 5));
    p.setBrush(Qt::NoBrush);
    // Panels 300 wide are spaced 340 apart and placed only where a whole one fits. That gives six,
    // at x 40 to 1740, each 250 tall and starting 60 below the rail.
    for (int x = 40; x + 300 < W; x += 340) {
        p.drawRoundedRect(QRectF(x, railY + 60, 300, floorY - railY - 150), 10, 10);
    }
    // A dado rail 32 tall, centred on railY, drawn without an outline.
    shaded(p, rounded(QRectF(0, railY - 16, W, 32), 8),
           night ? panel.darker(130) : QColor(250, 246, 240), 0);
    // Skirting board.
    p.fillRect(0, floorY - 40, W, 40, night ? panel.darker(140) : QColor(250, 246, 240));
    // Floor planks.
    QLinearGradient fg(0, floorY, 0, H);
    fg.setColorAt(0, floor.darker(108));
    fg.setColorAt(1, floor.lighter(106));
    p.fillRect(0, floorY, W, H - floorY, fg);
    p.setPen(line(floor.darker(125), 4));
    // Each row gap grows by 12, so the lines fall at 1250, 1340, 1442, 1556 and 1682; the next, at
    // 1808, would be past H. Joints start at a random x and repeat every 520, each spanning the
    // row below its line.
    for (int y = floorY + 70, k = 0; y < H; y += 90 + k * 12, ++k) {
        p.drawLine(0, y, W, y);
        // A fresh distribution each row, but it draws from the shared rng, so the rows differ.
        std::uniform_int_distribution<int> off(0, 400);
        for (int x = off(rng); x < W; x += 520) {
            p.drawLine(x, y, x, y + 90 + k * 12);
        }
    }

    // Window with sky, on the right, away from the text.
    QRectF win(1700, 200, 520, 700);
    QLinearGradient sky(0, win.top(), 0, win.bottom());
    if (night) {
        sky.setColorAt(0, QColor(20, 28, 70));
        sky.setColorAt(1, QColor(56, 60, 120));
    } else {
        sky.setColorAt(0, QColor(120, 190, 245));
        sky.setColorAt(1, QColor(200, 232, 250));
    }
    p.setPen(line(night ? QColor(40, 36, 50) : QColor(150, 110, 80), 8));
    p.setBrush(sky);
    p.drawRect(win);
    // The clip keeps the moon, stars, clouds and hill inside the window pane.
    p.save();
    p.setClipRect(win);
    if (night) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 246, 200));
        p.drawEllipse(QPointF(2080, 360), 70, 70);
        // A disc in the night-sky colour, offset up and right over the moon, leaves a crescent.
        p.setBrush(QColor(36, 44, 92));
        p.drawEllipse(QPointF(2115, 335), 62, 62);
        std::uniform_real_distribution<double> sx(win.left(), win.right());
        // Stars stay out of the pane's lowest 120 pixels.
        std::uniform_real_distribution<double> sy(win.top(), win.bottom() - 120);
        for (int i = 0; i < 22; ++i) {
            // Star sizes cycle through 7, 10 and 13.
            PropPainter::sparkle(p, QPointF(sx(rng), sy(rng)), 7 + (i % 3) * 3,
                                 QColor(255, 250, 220));
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 230));
        for (auto c : {QPointF(1840, 380), QPointF(2080, 540)}) {
            p.drawEllipse(c, 90, 44);
            p.drawEllipse(c + QPointF(-60, 10), 60, 34);
            p.drawEllipse(c + QPointF(70, 14), 56, 30);
        }
        p.setBrush(QColor(120, 190, 110));
        // The hill's top is at y 800 and the pane ends at 900, so the clip shows only its upper
        // 100 pixels.
        p.drawEllipse(QPointF(1960, 1000), 420, 200);
    }
    p.restore();
    // The cross bars are drawn after the clip is restored, so they lie over the frame as well.
    p.setPen(line(night ? QColor(40, 36, 50) : QColor(150, 110, 80), 12));
    p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
    p.drawLine(QPointF(win.left(), win.center().y()), QPointF(win.right(), win.center().y()));
    // Sill and curtains.
    shaded(p, rounded(QRectF(win.left() - 30, 890, win.width() + 60, 40), 14),
           night ? QColor(120, 96, 84) : QColor(250, 244, 236));
    QColor curtain = kitten ? QColor(140, 190, 170) : QColor(232, 120, 110);
    if (night) {
        curtain = curtain.darker(170);
    }
    // One curtain on each side, mirrored by side. x0 sits 80 outside the window edge, and the
    // inner edge swings out to 70 past x0 at the bottom.
    for (int side : {-1, 1}) {
        double x0 = side < 0 ? win.left() - 80 : win.right() + 80;
        QPainterPath c;
        c.moveTo(x0 - 60 * side, 150);
        c.lineTo(x0 + 110 * side, 150);
        c.cubicTo(x0 + 40 * side, 500, x0 + 130 * side, 800, x0 + 70 * side, 1000);
        c.lineTo(x0 - 60 * side, 1000);
        c.closeSubpath();
        shaded(p, c, curtain);
    }
    // The rod is drawn after the curtains so it covers their tops.
    shaded(p, rounded(QRectF(win.left() - 140, 130, win.width() + 280, 30), 15),
           night ? QColor(90, 70, 60) : QColor(160, 112, 76));

    // A framed picture and a shelf on the left, where the sidebar blurs them.
    shaded(p, rounded(QRectF(90, 230, 300, 230), 10),
           night ? QColor(110, 84, 70) : QColor(176, 124, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(night ? QColor(120, 140, 170) : QColor(190, 226, 240));
    p.drawRect(QRectF(120, 260, 240, 170));
    p.setBrush(night ? QColor(90, 120, 90) : QColor(130, 200, 120));
    QPainterPath hill;
    hill.moveTo(120, 430);
    hill.cubicTo(180, 330, 260, 350, 360, 400);
    hill.lineTo(360, 430);
    hill.closeSubpath();
    p.drawPath(hill);
    paw(p, QPointF(240, 330), 60, night ? QColor(200, 180, 140) : QColor(250, 200, 90));
    shaded(p, rounded(QRectF(40, 640, 420, 34), 10),
           night ? QColor(110, 84, 70) : QColor(176, 124, 84));
    // Book heights follow 120 + (i·37) mod 50: 120, 157, 144, 131 and 168. Books are 42 wide, 50
    // apart, and stand on the shelf top at y 640.
    const QColor books[] = {QColor(220, 100, 90), QColor(90, 150, 210), QColor(240, 190, 80),
                            QColor(120, 180, 120), QColor(180, 120, 200)};
    double bx = 70;
    for (int i = 0; i < 5; ++i) {
        double h = 120 + (i * 37) % 50;
        QColor b = night ? books[i].darker(170) : books[i];
        shaded(p, rounded(QRectF(bx, 640 - h, 42, h), 6), b);
        bx += 50;
    }
    // The plant's disc goes first, so the pot drawn next hides its lower part.
    shaded(p, ellipsePath(QPointF(400, 590), 50, 50),
           night ? QColor(90, 120, 90) : QColor(120, 190, 110));
    shaded(p, rounded(QRectF(365, 590, 70, 50), 10),
           night ? QColor(140, 90, 70) : QColor(220, 130, 90));

    // A lamp beside the window; it glows at night, below the text.
    const QPointF lamp(1520, 820);
    if (night) {
        // The glow is centred 60 below the lamp point with radius 380 and is painted before the
        // lamp, so the lamp sits on top of it.
        QRadialGradient glow(lamp + QPointF(0, 60), 380);
        glow.setColorAt(0, QColor(255, 210, 130, 110));
        glow.setColorAt(1, QColor(255, 210, 130, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(lamp + QPointF(0, 60), 380, 380);
    }
    // The stand runs 380 down from the lamp point, to the base ellipse.
    shaded(p, rounded(QRectF(lamp.x() - 10, lamp.y(), 20, 380), 8),
           night ? QColor(90, 80, 70) : QColor(120, 100, 80));
    QPainterPath shade;
    shade.moveTo(lamp + QPointF(-90, 20));
    shade.lineTo(lamp + QPointF(-50, -120));
    shade.lineTo(lamp + QPointF(50, -120));
    shade.lineTo(lamp + QPointF(90, 20));
    shade.closeSubpath();
    shaded(p, shade, night ? QColor(255, 220, 150) : QColor(250, 232, 200));
    shaded(p, ellipsePath(lamp + QPointF(0, 380), 90, 22),
           night ? QColor(90, 80, 70) : QColor(120, 100, 80));

    // Rug in the middle of the floor, and a pet corner.
    QColor rug = kitten ? QColor(236, 170, 190) : QColor(120, 170, 210);
    if (night) {
        rug = rug.darker(160);
    }
    // The rug, then a lighter ring inset 100 by 40 as its border.
    shaded(p, ellipsePath(QPointF(1180, 1420), 720, 170), rug, 4);
    p.setPen(line(rug.lighter(125), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(1180, 1420), 620, 130);
    if (kitten) {
        // Scratching post.
        QColor post = night ? QColor(140, 120, 96) : QColor(214, 186, 140);
        shaded(p, rounded(QRectF(360, 1260, 300, 60), 20),
               night ? QColor(100, 80, 110) : QColor(170, 130, 190));
        shaded(p, rounded(QRectF(470, 820, 80, 450), 18), post);
        p.setPen(line(post.darker(130), 4));
        // Rope lines slant 10 pixels down across the post, every 30 pixels.
        for (int y = 850; y < 1260; y += 30) {
            p.drawLine(472, y, 548, y + 10);
        }
        shaded(p, rounded(QRectF(380, 780, 260, 60), 24),
               night ? QColor(100, 80, 110) : QColor(170, 130, 190));
        PropPainter::yarn(p, QPointF(760, 1320), 44, 20, QPointF(880, 1350));
    } else {
        // A basket of toys.
        shaded(p, rounded(QRectF(320, 1230, 320, 130), 40),
               night ? QColor(120, 90, 60) : QColor(200, 150, 90));
        p.save();
        // Flips about y = 1230, mapping y to 2460 − y, so the ball centres given at 1240 and 1250
        // land at 1220 and 1210. Sitting between the basket's back and front, they look as if they
        // rest inside it.
        p.translate(0, 2 * 1230);
        p.scale(1, -1);
        PropPainter::ball(p, QPointF(420, 1240), 44, 30, true);
        PropPainter::ball(p, QPointF(530, 1250), 40, 10, false);
        p.restore();
        // The basket's front is drawn after the balls to hide their lower halves.
        shaded(p, rounded(QRectF(300, 1260, 360, 120), 40),
               night ? QColor(120, 90, 60) : QColor(200, 150, 90));
    }
    if (withPet) {
        drawRoomPet(p, kitten);
    }
    // A translucent blue-black wash over the whole room comes last, so it dims the pet too.
    if (night) {
        // Evening dimming keeps the room calm in the dark appearance.
        p.fillRect(0, 0, W, H, QColor(10, 10, 40, 50));
    }
    p.end();
    // The wall, panelling and floor fills cover every pixel, so dropping alpha loses nothing.
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage Scenery::logo(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Everything is laid out on a 512 grid and scaled by size/512. At size 128, s is 0.25, the
    // square is 120 wide with a corner radius of 28.
    const double s = size / 512.0;
    QRectF r(16 * s, 16 * s, 480 * s, 480 * s);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(255, 186, 92));
    g.setColorAt(1, QColor(240, 110, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 112 * s, 112 * s);
    // The paw is centred a little below the middle, with the heart then set into its pad.
    paw(p, QPointF(256 * s, 292 * s), 250 * s, QColor(255, 255, 255));
    // A small heart in the pad.
    QPainterPath heart;
    QPointF c(256 * s, 318 * s);
    double h = 46 * s;
    heart.moveTo(c + QPointF(0, h * 0.55));
    heart.cubicTo(c + QPointF(-h * 1.1, -h * 0.1), c + QPointF(-h * 0.5, -h * 0.9),
                  c + QPointF(0, -h * 0.35));
    heart.cubicTo(c + QPointF(h * 0.5, -h * 0.9), c + QPointF(h * 1.1, -h * 0.1),
                  c + QPointF(0, h * 0.55));
    // The heart takes the gradient's end colour, so it reads as a cut-out.
    p.setBrush(QColor(240, 110, 120));
    p.drawPath(heart);
    p.end();
    return img;
}

QImage Scenery::productSheet() {
    const int cell = 256;
    // Four cells across and two down; at(i) gives a cell centre in row-major order, so at(5) is
    // (384, 384).
    QImage img(4 * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    auto at = [&](int i) {
        return QPointF((i % 4) * cell + cell / 2.0, (i / 4) * cell + cell / 2.0);
    };

    // 0 kibble: a food bag with a bowl of kibble on its label.
    {
        QPointF c = at(0);
        QPainterPath bag;
        bag.moveTo(c + QPointF(-70, -80));
        bag.lineTo(c + QPointF(70, -80));
        bag.cubicTo(c + QPointF(84, 0), c + QPointF(84, 60), c + QPointF(76, 96));
        bag.lineTo(c + QPointF(-76, 96));
        bag.cubicTo(c + QPointF(-84, 60), c + QPointF(-84, 0), c + QPointF(-70, -80));
        bag.closeSubpath();
        shaded(p, bag, QColor(236, 150, 70), 4);
        shaded(p, rounded(QRectF(c.x() - 74, c.y() - 100, 148, 30), 8), QColor(214, 112, 52), 4);
        shaded(p, ellipsePath(c + QPointF(0, 20), 48, 44), QColor(255, 240, 210), 3);
        p.save();
        // Flips about c.y() + 34, so the bowl given at c.y() + 38 lands at c.y() + 30, inside the
        // label.
        p.translate(0, 2 * (c.y() + 34));
        p.scale(1, -1);
        PropPainter::bowlBack(p, c + QPointF(0, 38), 0.5, false, 1, 0);
        PropPainter::bowlFront(p, c + QPointF(0, 38), 0.5, false);
        p.restore();
    }
    // 1 treats: a big biscuit bone.
    {
        p.save();
        // The bone is drawn around the cell centre, inside a y flip.
        p.translate(at(1));
        p.scale(1, -1);
        PropPainter::treatBone(p, QPointF(0, 0), 150, 20);
        p.restore();
    }
    // 2 cloud ball: a soft pastel ball.
    {
        QPointF c = at(2);
        QPainterPath b = ellipsePath(c, 88, 88);
        shaded(p, b, QColor(168, 206, 250), 4);
        p.save();
        // The clip keeps the white puffs inside the ball.
        p.setClipPath(b);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        for (auto q : {QPointF(-30, -20), QPointF(10, -34), QPointF(40, -10), QPointF(-10, 10),
                       QPointF(30, 30)}) {
            p.drawEllipse(c + q, 30, 20);
        }
        p.restore();
    }
    // 3 pocket mouse: a plush mouse with a curly tail.
    {
        QPointF c = at(3) + QPointF(10, 10);
        QPainterPath tail;
        tail.moveTo(c + QPointF(-60, 30));
        tail.cubicTo(c + QPointF(-120, 40), c + QPointF(-110, -40), c + QPointF(-80, -30));
        // The stroker turns the tail curve into a 10-wide outline shape, which shaded fills as a
        // tube.
        QPainterPathStroker st;
        st.setWidth(10);
        st.setCapStyle(Qt::RoundCap);
        shaded(p, st.createStroke(tail), QColor(236, 150, 170), 3);
        QPainterPath body;
        body.moveTo(c + QPointF(90, 30));
        body.cubicTo(c + QPointF(40, -70), c + QPointF(-80, -60), c + QPointF(-70, 40));
        body.closeSubpath();
        shaded(p, body, QColor(190, 190, 200), 4);
        shaded(p, ellipsePath(c + QPointF(20, -50), 30, 30), QColor(190, 190, 200), 4);
        shaded(p, ellipsePath(c + QPointF(20, -50), 16, 16), QColor(246, 170, 186), 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 30, 30));
        p.drawEllipse(c + QPointF(54, 0), 6, 6);
        p.setBrush(QColor(240, 120, 150));
        p.drawEllipse(c + QPointF(88, 28), 9, 8);
    }
    // 4 adventure ball: a bright patched ball.
    {
        QPointF c = at(4);
        QPainterPath b = ellipsePath(c, 90, 90);
        shaded(p, b, QColor(255, 170, 60), 4);
        p.save();
        p.setClipPath(b);
        p.setPen(line(QColor(150, 80, 30), 4));
        p.setBrush(QColor(60, 120, 210));
        for (int i = 0; i < 5; ++i) {
            // Five patches 72° apart, starting straight up (−π/2 in y-down pixels) and 78 from the
            // centre, plus one in the middle. The outline is redrawn after the clip over the cut
            // patch edges.
            double a = i * 2 * kPi / 5 - kPi / 2;
            QPointF q = c + QPointF(std::cos(a), std::sin(a)) * 78;
            p.drawEllipse(q, 30, 30);
        }
        p.drawEllipse(c, 30, 30);
        p.restore();
        p.setPen(line(QColor(150, 80, 30), 4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(b);
    }
    // 5 meadow flyer: a disc seen at an angle.
    {
        QPointF c = at(5);
        // The darker underside is shifted 10 pixels down, and the top face covers all but its
        // lower rim.
        shaded(p, ellipsePath(c + QPointF(0, 10), 100, 44), QColor(90, 190, 130), 4);
        shaded(p, ellipsePath(c, 100, 44), QColor(120, 220, 150), 4);
        p.setPen(line(QColor(60, 150, 100), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 62, 26);
        p.drawEllipse(c, 30, 12);
    }
    // 6 peachy nest and 7 dream cloud: beds, wider than tall.
    {
        QPointF c = at(6) + QPointF(0, 20);
        shaded(p, ellipsePath(c + QPointF(0, 10), 116, 56), QColor(246, 170, 130), 4);
        shaded(p, ellipsePath(c, 86, 32), QColor(255, 214, 186), 3);
        shaded(p, ellipsePath(c + QPointF(0, 4), 62, 18), QColor(250, 196, 164), 0);
    }
    {
        QPointF c = at(7) + QPointF(0, 20);
        QPainterPath cloud;
        for (auto q : {QPointF(-70, 8), QPointF(-30, -22), QPointF(20, -26), QPointF(66, 4),
                       QPointF(0, 18)}) {
            // Uniting the ellipses gives a single outline, so shaded strokes only the cloud's
            // outer edge.
            cloud = cloud.united(ellipsePath(c + q, 56, 44));
        }
        shaded(p, cloud, QColor(196, 176, 240), 4);
        shaded(p, ellipsePath(c + QPointF(0, 0), 70, 22), QColor(222, 210, 252), 3);
        PropPainter::sparkle(p, c + QPointF(40, -40), 12, QColor(255, 255, 255));
    }
    p.end();
    return img;
}

QImage Scenery::freshWater() {
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // 2.6 pixels per unit, origin at the image centre, y up. The drop's unit y range of 12 to 48
    // maps to pixel y 118.8 up to 25.2.
    p.setTransform(QTransform(2.6, 0, 0, -2.6, 200, 150));
    PropPainter::bowlBack(p, QPointF(0, 0), 1.2, true, 1, 0.3);
    PropPainter::bowlFront(p, QPointF(0, 0), 1.2, true);
    // A drop above the bowl.
    QPainterPath drop;
    drop.moveTo(0, 48);
    drop.cubicTo(6, 38, 12, 30, 12, 24);
    drop.cubicTo(12, 16, 6, 12, 0, 12);
    drop.cubicTo(-6, 12, -12, 16, -12, 24);
    drop.cubicTo(-12, 30, -6, 38, 0, 48);
    QLinearGradient g(0, 12, 0, 48);
    g.setColorAt(0, QColor(60, 160, 230));
    g.setColorAt(1, QColor(150, 220, 250));
    p.setBrush(g);
    p.setPen(line(QColor(40, 110, 170), 1.2));
    p.drawPath(drop);
    p.end();
    return img;
}

QImage Scenery::portraitSheet() {
    const int cell = 256;
    QImage img(5 * cell, 2 * cell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 10; ++i) {
        // Each pet's root sits 14 pixels above its cell's bottom, at 0.68 pixels per unit.
        QPointF root((i % 5) * cell + cell / 2.0, (i / 5) * cell + cell - 14);
        drawPet(p, kPortraitBreeds[i], root, 0.68);
    }
    p.end();
    return img;
}

QImage Scenery::avatar(bool kitten) {
    const int n = 92;
    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath circle;
    // The circle is inset by one pixel so its antialiased edge is not cut by the image border.
    circle.addEllipse(QRectF(1, 1, n - 2, n - 2));
    QLinearGradient g(0, 0, 0, n);
    g.setColorAt(0, kitten ? QColor(206, 196, 240) : QColor(255, 222, 170));
    g.setColorAt(1, kitten ? QColor(160, 150, 210) : QColor(250, 180, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(circle);
    p.setClipPath(circle);
    // A close-up of the head: the seated pet, large, with its head in the middle.
    const double scale = 0.4;
    Puppet pet(kitten ? PetStyle::tabby() : PetStyle::golden());
    // The head centre is in y-up puppet units. With the flip, the head lands at pixel (n/2,
    // 0.56·n), which is (46, 51.52) for n = 92.
    QPointF head = pet.headCentre(kitten ? KittenClips::idle(0) : PuppyClips::idle(0));
    drawPet(p, kitten ? "tabby" : "golden",
            QPointF(n / 2.0 - head.x() * scale, n * 0.56 + head.y() * scale), scale);
    p.end();
    return img;
}
