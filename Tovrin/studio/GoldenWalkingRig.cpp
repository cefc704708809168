/*
 * Builds a side-view walking puppy from the eight parts and poses it by procedure. The constructor
 * always builds every node: torso, a head node holding the head picture and two ears, the tail, a
 * round rump patch, and for each leg a knee patch, upper and lower segments and a paw. It attaches
 * them only when all eight parts exist. pose sways and bobs the body from the walked distance. For
 * each leg it then takes the gait foot from footPosition, blends it toward the rest point, solves
 * the knee with kneePosition, stretches both segments and records contacts.
 */
#include "studio/GoldenWalkingRig.h"

#include "studio/GoldenWalkingParts.h"

#include "platform/stage/ShapeNode.h"
#include "scene/SceneColor.h"

#include <QLineF>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Legs 0 and 1 are the front pair and odd legs are the far side: 0 is front near, 1 front far, 2
// hind near and 3 hind far.
bool isFront(int leg) {
    return leg < 2;
}
bool isFar(int leg) {
    return leg % 2 == 1;
}

// A round patch of picture `part` cut at `unitRect` (fractions of its width
// or height, from its top left): a crop node holding a 2r × 2r sprite under
// a white circle of radius r.
stage::CropNodePtr roundPatch(const stage::TexturePtr& part, const QRectF& pixelRect, double r) {
    auto crop = stage::CropNode::create();
    // The rect is widened to whole pixels by toAlignedRect. Without a picture the sprite has no
    // texture but still keeps its 2r square.
    auto content = stage::SpriteNode::create(
        part ? stage::Texture::fromPixelRect(part, pixelRect.toAlignedRect()) : nullptr,
        QSizeF(2 * r, 2 * r));
    crop->addChild(content);
    auto mask = stage::ShapeNode::withCircleOfRadius(r);
    mask->setFillColor(Qt::white);
    mask->setStrokeColor(Qt::transparent);
    // The circle masks the crop node, so only a disc of radius r of the sprite shows.
    crop->setMaskNode(mask);
    return crop;
}

stage::SpriteNodePtr partSprite(const stage::TexturePtr& texture, QSizeF size, QPointF anchor) {
    auto sprite = stage::SpriteNode::create(texture, size);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

} // namespace

GoldenWalkingRig::GoldenWalkingRig(const FrameList* parts) {
    const FrameList& textures = parts ? *parts : GoldenWalkingParts::textures();
    // Anything other than exactly eight textures counts as incomplete. Every part lookup then
    // gives null and nothing is attached, but every node is still built so that pose can run.
    const bool whole = textures.size() == std::size_t(GoldenWalkingParts::partCount);
    const auto part = [&](int i) { return whole ? textures[std::size_t(i)] : nullptr; };
    // A missing part gives an empty size, which shrinks the patch rects taken from it to zero.
    const auto size = [&](int i) {
        const stage::TexturePtr t = part(i);
        return t ? QSizeF(t->pixelSize()) : QSizeF();
    };

    torso = partSprite(part(GoldenWalkingParts::torso), QSizeF(156, 91), QPointF(0.5, 0.5));
    torso->setPosition(9, 103);
    torso->setZPosition(2);
    headSprite_ = partSprite(part(GoldenWalkingParts::head), QSizeF(111, 111), QPointF(0.5, 0.5));
    // The ears are children of the head node, so they follow its position and rotation.
    head = std::make_shared<stage::Node>();
    head->setPosition(-61, 149);
    head->setZPosition(5);
    for (int e = 0; e < 2; ++e) {
        ears[std::size_t(e)] =
            partSprite(part(GoldenWalkingParts::ear), QSizeF(31, 57), QPointF(0.5, 1));
    }
    ears[0]->setPosition(-34, 30);
    ears[0]->setZPosition(-1);
    // Both ears use the same picture. Ear 0 is mirrored by an x scale of −1 and drawn behind the
    // head picture, while ear 1 is drawn in front.
    ears[0]->setXScale(-1);
    ears[1]->setPosition(33, 30);
    ears[1]->setZPosition(1);
    tail = partSprite(part(GoldenWalkingParts::tail), QSizeF(72, 68), QPointF(0.28, 0.22));
    tail->setPosition(72, 102);
    tail->setZPosition(2.5);

    const QSizeF legSize = size(GoldenWalkingParts::leg);
    for (int i = 0; i < 4; ++i) {
        const auto l = std::size_t(i);
        const double r = isFront(i) ? 13.5 : 16;
        // The knee patch crops a square 0.6 of the leg picture's width, from 20 % across and 32 %
        // down. For example, a 50 × 120 leg gives a 30-pixel square at (10, 38.4).
        joints.push_back(roundPatch(part(GoldenWalkingParts::leg),
                                    QRectF(0.2 * legSize.width(), 0.32 * legSize.height(),
                                           0.6 * legSize.width(), 0.6 * legSize.width()),
                                    r));
        joints[l]->setZPosition(isFar(i) ? 0.5 : 3.5);
        // Segment heights start at 0, and every pose call sets them from the joint distances.
        upper[l] = partSprite(part(GoldenWalkingParts::leg), QSizeF(isFront(i) ? 27 : 36, 0),
                              QPointF(0.5, 1));
        lower[l] = partSprite(part(GoldenWalkingParts::leg), QSizeF(22, 0), QPointF(0.5, 1));
        // Far legs draw at z 0 to 0.5, behind the torso at 2. Near lower legs and paws draw at 3
        // and knees at 3.5, below the rump at 4 and the head at 5.
        lower[l]->setZPosition(isFar(i) ? 0 : 3);
        paws[l] = partSprite(part(GoldenWalkingParts::paw), QSizeF(34, 24), QPointF(0.58, 0.3));
        paws[l]->setZPosition(isFar(i) ? 0 : 3);
        if (isFar(i)) {
            // Far legs blend 15 % of the system brown into their colour.
            for (const auto& sprite : {upper[l], lower[l], paws[l]}) {
                sprite->setColor(SceneColor::systemBrown());
                sprite->setColorBlendFactor(0.15);
            }
        }
    }
    const QSizeF torsoSize = size(GoldenWalkingParts::torso);
    // The rump patch is a square whose side is 0.42 of the torso's height, taken from 55 % across
    // and 25 % down and clipped to a 31-point circle.
    rump = roundPatch(part(GoldenWalkingParts::torso),
                      QRectF(0.55 * torsoSize.width(), 0.25 * torsoSize.height(),
                             0.42 * torsoSize.height(), 0.42 * torsoSize.height()),
                      31);
    rump->setPosition(65, 112);
    rump->setZPosition(4);

    if (whole) {
        addChild(torso);
        head->addChild(headSprite_);
        addChild(head);
        head->addChild(ears[0]);
        head->addChild(ears[1]);
        addChild(tail);
        for (std::size_t l = 0; l < 4; ++l) {
            addChild(joints[l]);
            addChild(upper[l]);
            addChild(lower[l]);
            addChild(paws[l]);
        }
        addChild(rump);
    }
    for (int i = 0; i < 4; ++i) {
        // Upper legs get their final z here: far legs 0 and near legs 1.5, under the near lower
        // legs and knees.
        upper[std::size_t(i)]->setZPosition(isFar(i) ? 0 : 1.5);
    }
    // Posing once at distance 0 gives the segments real lengths before the first frame.
    pose(0, 0, 0);
}

std::pair<bool, QPointF> GoldenWalkingRig::footPosition(int leg, double distance) {
    // Only legs 0 to 3 exist; any other index ends the program through qFatal.
    if (leg < 0 || leg > 3) {
        qFatal("GoldenWalkingRig::footPosition: no leg %d", leg);
    }
    const auto l = std::size_t(leg);
    const double c = distance / cycleLength + legPhases[l];
    // c counts cycles walked plus the leg's phase, and u is the fraction through the current
    // cycle.
    const double u = c - std::trunc(c);
    const auto [restX, restY] = footRests[l];
    double k = 0;
    double y = restY;
    if (u < stanceFraction) {
        // In stance the paw stays on the ground and moves linearly toward +x, which is backward
        // for a rig that walks left.
        k = u - 0.36;
    } else {
        // h runs from 0 to 1 over the swing. k eases from 0.36 down to −0.36 along 3h² − 2h³, and
        // sin²(πh) lifts the paw by up to swingLift. At h = 0.5, k = 0 and the lift is full.
        const double h = (u - stanceFraction) / (1 - stanceFraction);
        k = 0.36 - 0.72 * h * h * (3 - 2 * h);
        const double s = std::sin(pi * h);
        y = restY + swingLift * s * s;
    }
    return {u < stanceFraction, QPointF(restX + cycleLength * k, y)};
}

QPointF GoldenWalkingRig::kneePosition(QPointF hip, QPointF foot, double bend) {
    const QPointF d = foot - hip;
    const double p = std::hypot(d.x(), d.y());
    if (p < 1) {
        // No direction to the paw: the leg hangs straight down.
        return hip - QPointF(0, upperLength);
    }
    // Clamping the reach straightens the leg toward a paw it cannot reach, so the knee still has a
    // solution.
    const double reach = std::min(p, maximumReach);
    // a is the distance along hip→foot to the foot of the knee's perpendicular, from the law of
    // cosines. e is the knee's distance off that line, held at 0 or above. With both segments 30
    // and a reach of 40: a = 20 and e ≈ 22.4.
    const double a =
        (reach * reach + upperLength * upperLength - lowerLength * lowerLength) / (2 * reach);
    const double e = std::sqrt(std::max(upperLength * upperLength - a * a, 0.0));
    // The unit direction to the target, also when the reach is clamped, so
    // the knee keeps the segments' lengths.
    const QPointF n = d / p;
    // bend picks the side. For a leg hanging straight down (y up), +1 puts the knee toward +x and
    // −1 toward −x.
    return hip + a * n + e * bend * QPointF(-n.y(), n.x());
}

void GoldenWalkingRig::pose(double distance, double time, double stop) {
    // p turns once per cycleLength of distance. The bob uses 2p, so the body dips twice per cycle.
    const double p = 2 * pi * distance / cycleLength;
    const double bob = 1.3 * std::sin(2 * p);
    rump->setPosition(65, 112 + bob);
    torso->setPosition(9 + 0.8 * std::sin(p), 103 + bob);
    torso->setZRotation(0.012 * std::sin(p));
    head->setPosition(-61 + 0.8 * std::sin(p + 0.4), 149 + 0.65 * bob);
    head->setZRotation(0.016 * std::sin(p + 0.5));
    ears[0]->setZRotation(0.07 * std::sin(p + 0.4));
    ears[1]->setZRotation(0.06 * std::sin(p + 0.9));
    tail->setPosition(72, 102 + bob);
    // The wag runs on clock time at 4.8 rad/s, so it keeps going after the distance stops
    // changing. The gait adds only a small sway on top.
    tail->setZRotation(0.19 * std::sin(4.8 * time) + 0.035 * std::sin(p));

    // contacts is rebuilt on each call with one entry per leg, in leg order. Each entry holds the
    // unblended gait point and whether that leg is planted.
    contacts.clear();
    for (int i = 0; i < 4; ++i) {
        const auto l = std::size_t(i);
        // Far legs sit 15 points toward +x and 3 higher. For example, leg 3 gets its hip at (72,
        // 101 + bob).
        const QPointF hip((isFront(i) ? -43 : 57) + (isFar(i) ? 15 : 0),
                          98 + bob + (isFar(i) ? 3 : 0));
        const auto [planted, gait] = footPosition(i, distance);
        contacts.push_back({gait, planted});
        const QPointF rest(footRests[l].first, footRests[l].second);
        // stop = 0 keeps the gait point, 1 uses the rest point, and 0.5 lands halfway between
        // them.
        const QPointF foot = rest * stop + gait * (1 - stop);
        const QPointF knee = kneePosition(hip, foot, isFront(i) ? 1 : -1);

        upper[l]->setPosition(hip);
        // The segments hang from their top centre, so atan2(dx, −dy) is the turn from straight
        // down toward the knee. It is 0 when the knee lies directly below the hip.
        upper[l]->setZRotation(std::atan2(knee.x() - hip.x(), -(knee.y() - hip.y())));
        // Each segment is 8 points longer than its joint distance, so it runs past the joint.
        upper[l]->setSize(upper[l]->size().width(), QLineF(hip, knee).length() + 8);
        lower[l]->setPosition(knee);
        lower[l]->setZRotation(std::atan2(foot.x() - knee.x(), -(foot.y() - knee.y())));
        lower[l]->setSize(lower[l]->size().width(), QLineF(knee, foot).length() + 8);
        joints[l]->setPosition(knee);
        paws[l]->setPosition(foot);
        double tilt = 0;
        // A swinging paw tips by up to 0.1 rad at mid-swing, while planted paws lie flat.
        if (!planted) {
            const double c = distance / cycleLength + legPhases[l];
            const double u = c - std::trunc(c);
            tilt = -0.1 * std::sin((u - stanceFraction) * pi / (1 - stanceFraction));
        }
        paws[l]->setZRotation(tilt);
    }
}
