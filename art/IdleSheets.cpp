#include "IdleSheets.h"

#include "Motion.h"
#include "PoseTrack.h"
#include "Puppet.h"
#include "PuppyClips.h"

#include "studio/cutting/FrameAlignment.h"

#include <QPainter>

#include <cmath>

using namespace motion;

namespace {

using Ease = PoseTrack::Ease;

// How a sheet's puppy stands in its cells: scale (pixels per puppet unit) and the root's
// pixel in every cell (y down).
struct Framing {
    double scale;
    QPointF root;
};

QImage drawCell(const Framing& f, const Pose& pose, bool withTail = true) {
    QImage img(IdleSheets::kCell, IdleSheets::kCell, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(QTransform(f.scale, 0, 0, -f.scale, f.root.x(), f.root.y()));
    Puppet(PetStyle::golden()).draw(p, pose, withTail);
    p.end();
    return img;
}

QImage drawSheet(const Framing& f, const std::function<Pose(int)>& pose, bool withTail = true) {
    const int n = IdleSheets::kCell;
    QImage sheet(4 * n, 6 * n, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    for (int i = 0; i < IdleSheets::kFrames; ++i) {
        p.drawImage((i % 4) * n, (i / 4) * n, drawCell(f, pose(i), withTail));
    }
    p.end();
    return sheet;
}

// Visible box of a cell: pixels with alpha above `alpha`.
QRect box(const QImage& img, int alpha) {
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(row[x]) > alpha) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// The idle trio's framing: the front paws' band centred at 0.405 of the cell, the lowest
// paw row at 0.965 of it (measured on the rest pose, then moved there).
constexpr double kIdleScale = 0.62;
const Framing& idleFraming() {
    static const Framing framing = [] {
        Framing f{kIdleScale, QPointF(104, 248)};
        const QImage first = drawCell(f, IdleSheets::restPose(0));
        const FrameAlignment::PawBand band = FrameAlignment::pawBand(first);
        f.root += QPointF(0.405 * IdleSheets::kCell - (band.left + band.right) / 2.0,
                          0.965 * IdleSheets::kCell - band.bottom);
        return f;
    }();
    return framing;
}

Pose restBase() {
    return with(PuppyClips::seated(), [](Pose& p) {
        // A rounder, smaller seat with the hind paws tucked behind the front ones: at the
        // ground only the front paws stand out.
        p.hipR = 62;
        p.fLx = -46;
        p.fRx = 46;
        p.hLx = -44;
        p.hRx = 44;
        p.hLy = 7;
        p.hRy = 7;
        p.tailAng = 40; // high enough to stay clear of the paws' band while it wags
        p.tongue = 0.3;
    });
}

// One wag in 16 frames: out to one side by frame 6 (back where it started), then to the
// other and home; small, so that any frame hands over to frame 0 without a jump.
double restWag(int f) {
    constexpr double a = 10;
    if (f <= 6) {
        return a * std::sin(kPi * f / 6.0);
    }
    return -a * std::sin(kPi * (f - 6) / 10.0);
}

} // namespace

Pose IdleSheets::restPose(int frame) {
    Pose p = restBase();
    if (frame < 16) {
        p.tailAng += restWag(frame);
        return p;
    }
    if (frame <= 20) {
        static const double lids[5] = {0.82, 0.6, 0.4, 0.2, 0.0};
        p.eyeOpen = lids[frame - 16];
    }
    return p;
}

Pose IdleSheets::scratchPose(int frame) {
    static const PoseTrack track = [] {
        const Pose lean = with(restBase(), [](Pose& p) {
            p.bodyAng = 12;
            p.neckAng = 30;
            p.headTilt = 16;
            p.eyeOpen = 0.5;
            p.hRx = 50;
            p.hRy = 60;
        });
        // The head tips towards the raised hind paw, which scratches behind the ear.
        const Pose reach = with(lean, [](Pose& p) {
            p.bodyAng = 16;
            p.neckAng = 50;
            p.neckLen = 76;
            p.headTilt = 28;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.tongue = 0.8;
            p.mouthOpen = 0.2;
            p.hRx = 166;
            p.hRy = 104;
        });
        PoseTrack t;
        t.key(0, IdleSheets::restPose(3)).key(4, lean).key(7, reach).key(18, reach);
        t.key(21, lean).key(23, IdleSheets::restPose(0));
        return t;
    }();
    Pose p = track.at(frame);
    if (frame > 0 && frame < 23) {
        const double w = window(frame, 6, 8, 17, 19);
        p.hRy += 9 * wave(frame, 3) * w;
        p.hRx += 3 * wave(frame, 3, 0.25) * w;
        p.tailAng += 12 * wave(frame, 6) * window(frame, 2, 5, 19, 22);
    }
    return p;
}

Pose IdleSheets::stretchPose(int frame) {
    static const PoseTrack track = [] {
        // The play bow: front legs stretched forward along the ground, chest low, rump and
        // tail up on straight hind legs, head up looking out.
        const Pose bow = with(restBase(), [](Pose& p) {
            p.side = 0.7;
            p.hipY = 122;
            p.bodyAng = 120;
            p.bodyLen = 64;
            p.chestR = 52;
            p.neckAng = 58;
            p.neckLen = 66;
            p.headTilt = -6;
            p.headTurn = 0.6;
            p.fLx = 118;
            p.fRx = 146;
            p.hLx = -34;
            p.hRx = -6;
            p.hLy = 0;
            p.hRy = 0;
            p.tailAng = 34;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.mouthOpen = 0.5;
            p.tongue = 0.7;
        });
        PoseTrack t;
        t.key(0, IdleSheets::restPose(7))
            .key(11, bow, Ease::Smooth)
            .key(19, IdleSheets::restPose(0));
        return t;
    }();
    return frame >= 19 ? restPose(0) : track.at(frame);
}

QImage IdleSheets::rest() {
    return drawSheet(idleFraming(), restPose);
}

QImage IdleSheets::scratch() {
    return drawSheet(idleFraming(), scratchPose);
}

QImage IdleSheets::stretch() {
    return drawSheet(idleFraming(), stretchPose);
}

namespace {

// The seated loop stands in the default three-quarter pose, its box centred where the
// player puts the middle of the preview.
constexpr double kSeatedScale = 0.64;
const Framing& seatedFraming() {
    static const Framing framing = [] {
        Framing f{kSeatedScale, QPointF(IdleSheets::kSeatedCentre, 248)};
        const QImage first = drawCell(f, IdleSheets::seatedPose(0));
        const QRect b = box(first, 128);
        f.root += QPointF(IdleSheets::kSeatedCentre - (b.left() + b.right() + 1) / 2.0,
                          IdleSheets::kGroundRow - FrameAlignment::lowestOpaqueRow(first));
        return f;
    }();
    return framing;
}

// The greeting faces the viewer square on, so each frame's box is centred on the body's
// axis; the player trims the frames and stands them on their bottom centre.
constexpr double kGreetingScale = 0.62;
const Framing& greetingFraming() {
    static const Framing framing = [] {
        Framing f{kGreetingScale, QPointF(128, 246)};
        const QRect b = box(drawCell(f, IdleSheets::greetingPose(0)), 24);
        f.root.rx() += 128 - (b.left() + b.right() + 1) / 2.0;
        return f;
    }();
    return framing;
}

Pose greetingBase() {
    return with(PuppyClips::seated(), [](Pose& p) {
        p.bodyAng = 0;
        p.neckAng = 0;
        p.headTurn = 0;
        p.fLx = -34;
        p.fRx = 34;
        p.tailAng = 30;
    });
}

} // namespace

Pose IdleSheets::seatedPose(int frame) {
    const double ph = 2 * kPi * frame / kFrames;
    return with(PuppyClips::seated(), [ph](Pose& p) {
        p.mouthOpen = 0.45;
        p.tongue = 0.85;
        // The tail sweeps out beside the haunch, where the body does not hide it.
        p.tailAng = 64 + 16 * std::sin(2 * ph);
        p.tailCurl = 0.5 + 0.15 * std::sin(2 * ph + 1);
        p.headTilt = 3 * std::sin(ph);
        p.earL = 3 * std::sin(2 * ph + 0.3);
        p.earR = 3 * std::sin(2 * ph + 1.1);
        p.breath = 0.5 * std::sin(ph);
    });
}

Pose IdleSheets::greetingPose(int frame) {
    static const PoseTrack track = [] {
        const Pose sit = greetingBase();
        const Pose smile = with(sit, [](Pose& p) {
            p.mouthOpen = 0.6;
            p.tongue = 0.9;
            p.eyeOpen = 0;
            p.happyEyes = 1;
            p.earL = 10;
            p.earR = 10;
        });
        const Pose crouch = with(smile, [](Pose& p) {
            p.squash = 0.9;
            p.neckLen = 78;
            p.earL = 4;
            p.earR = 4;
        });
        const Pose leap = with(smile, [](Pose& p) {
            p.hipY = 84;
            p.squash = 1.04;
            p.fLx = -44;
            p.fRx = 44;
            p.fLy = 56;
            p.fRy = 56;
            p.hLx = -58;
            p.hRx = 58;
            p.mouthOpen = 0.9;
            p.earL = 34;
            p.earR = 34;
        });
        PoseTrack t;
        t.key(0, sit).key(5, smile).key(7, crouch).key(10, leap, Ease::Out).key(13, leap);
        t.key(15, crouch, Ease::In).key(19, smile).key(23, sit);
        return t;
    }();
    Pose p = frame >= 23 ? greetingBase() : track.at(frame);
    if (frame > 0 && frame < 23) {
        p.tailAng += 14 * wave(frame, 4);
    }
    return p;
}

QImage IdleSheets::seated(bool withTail) {
    return drawSheet(seatedFraming(), seatedPose, withTail);
}

QImage IdleSheets::greeting() {
    return drawSheet(greetingFraming(), greetingPose);
}

QRectF IdleSheets::restEye(int which) {
    const Framing& f = idleFraming();
    const Puppet pup(PetStyle::golden());
    const QPointF c = pup.eyeCentre(restPose(0), which == 1);
    const QPointF px(f.root.x() + c.x() * f.scale, f.root.y() - c.y() * f.scale);
    // The lid and its line reach a little past the eye.
    const double half = 1.3 * 1.16 * 14.5 * f.scale;
    return QRectF(px - QPointF(half, half), px + QPointF(half, half));
}
