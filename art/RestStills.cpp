#include "RestStills.h"

#include "Motion.h"
#include "Puppet.h"
#include "PuppyClips.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The seated still's size: 0.98 pixels per puppet unit on its 528 × 352 picture, whose
// 384 × 256 units make 1.375 pixels each.
constexpr double kUnitsPerPuppet = 0.98 / 1.375;
constexpr double kScale = kUnitsPerPuppet * RestStills::kPixelsPerUnit; // pixels per puppet unit
const QPointF kRoot(192, RestStills::kGround);                          // units

QTransform puppetTransform() {
    const QPointF root = RestStills::pixelOf(kRoot);
    return QTransform(kScale, 0, 0, -kScale, root.x(), root.y());
}

// The tail, drawn in units (y up) behind the body: a fur tuft at its root, inside the
// ellipse that the shader never moves, and the tail itself rising out of the tuft into its
// region, clear of the haunch and the ear. Swung, the tail passes behind the tuft.
void drawTail(QPainter& p, const Puppet& pup) {
    p.save();
    const double s = RestStills::kPixelsPerUnit;
    p.setTransform(QTransform(s, 0, 0, -s, 0, RestStills::kHeight));
    // The puppet's pen widths are in puppet units; here a unit is larger by 1 / 0.71.
    const double pen = 3.0 * kUnitsPerPuppet;
    const QColor coat = pup.style().coat;
    pup.fill(p, Puppet::tapered(QPointF(254, 70), QPointF(270, 100), QPointF(281, 134), 18, 13),
             coat, pen);
    // The tuft reaches along the tail to where the shader starts moving it.
    pup.fill(p, Puppet::tapered(QPointF(247, 58), QPointF(251, 65), QPointF(255, 72), 27, 24), coat,
             pen);
    p.restore();
}

QImage render(bool eyesOpen) {
    QImage img(RestStills::kWidth, RestStills::kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Puppet pup(RestStills::style());
    drawTail(p, pup);
    p.setTransform(puppetTransform());
    pup.draw(p, RestStills::pose(eyesOpen), false);
    p.end();
    return img;
}

} // namespace

double RestStills::tailEdge(double y) {
    return motion::lerp(249, 260, motion::smooth((y - 88) / (120 - 88)));
}

bool RestStills::inTailShape(QPointF u) {
    return u.x() >= tailEdge(u.y()) && u.y() >= kTailBottom && u.y() < kTailTop;
}

bool RestStills::inTailRoot(QPointF u) {
    const QPointF j = u - kTailRoot;
    return std::pow(j.x() / kTailRootRadii.x(), 2) + std::pow(j.y() / kTailRootRadii.y(), 2) <= 1;
}

QPointF RestStills::unitOf(QPointF px) {
    return {(px.x() + 0.5) / kPixelsPerUnit,
            kHeight / kPixelsPerUnit - (px.y() + 0.5) / kPixelsPerUnit};
}

QPointF RestStills::pixelOf(QPointF u) {
    return {u.x() * kPixelsPerUnit, kHeight - u.y() * kPixelsPerUnit};
}

PetStyle RestStills::style() {
    PetStyle s = PetStyle::golden();
    // Smaller, closer eyes that open and shut inside the shader's lids.
    s.eyeSpread = 19.35;
    s.eyeSize = 10.8;
    s.eyeAspect = 0.92;
    s.eyeHeight = 16.0;
    return s;
}

Pose RestStills::pose(bool eyesOpen) {
    return with(PuppyClips::seated(), [eyesOpen](Pose& p) {
        p.facing = -1;
        p.headTurn = 0.443;
        p.eyeOpen = eyesOpen ? 1 : 0;
    });
}

QImage RestStills::master() {
    return render(true);
}

QImage RestStills::blink() {
    // The shader reads the shut eyes a little apart from the open ones (at p − open centre +
    // shut centre), so around each shut centre this picture holds the shut-eyed puppy moved by
    // that much: the shader reads the shut-eyed puppy itself. The move fades out smoothly
    // beyond what the shader reads, a gentle warp rather than a cut through the fur and ears.
    const QImage shut = render(false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage img(shut.size(), QImage::Format_ARGB32_Premultiplied);
    auto texel = [&shut](int x, int y) {
        return x < 0 || y < 0 || x >= shut.width() || y >= shut.height()
                   ? QRgb(0)
                   : reinterpret_cast<const QRgb*>(shut.constScanLine(y))[x];
    };
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QPointF u = unitOf(QPointF(x, y));
            QPointF move;
            for (int k = 0; k < 2; ++k) {
                const QPointF q((u.x() - kClosedEyes[k].x()) / kEyeRadii.x(),
                                (u.y() - kClosedEyes[k].y()) / kEyeRadii.y());
                const double w = 1 - motion::ramp(q.x() * q.x() + q.y() * q.y(), 1.2, 2.8);
                move += w * (kClosedEyes[k] - kOpenEyes[k]) * kPixelsPerUnit;
            }
            // Source point (pixels, y down), read bilinearly; whole moves copy exactly.
            const double sx = x - move.x(), sy = y + move.y();
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            const QRgb c[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1),
                               texel(x0 + 1, y0 + 1)};
            const double wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            double ch[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                ch[0] += wt[i] * qRed(c[i]);
                ch[1] += wt[i] * qGreen(c[i]);
                ch[2] += wt[i] * qBlue(c[i]);
                ch[3] += wt[i] * qAlpha(c[i]);
            }
            row[x] = qRgba(int(std::lround(ch[0])), int(std::lround(ch[1])),
                           int(std::lround(ch[2])), int(std::lround(ch[3])));
        }
    }
    return img;
}
