/*
 * Builds the companion's body and poses it each frame. Every breed gets a cartoon body of named
 * part nodes carrying shaded oval sprites; the tabby and golden ids also get clip rigs added on
 * top. `pose` decides each frame which children are visible: the kitten rig alone, or the golden
 * clip versus the drawn parts depending on the motion and on feeding. `poseDrawnParts` then moves
 * the drawn parts from sines of the scene time. Shape textures come from one process-wide cache
 * keyed by size, colour and shape, so rigs built later reuse the textures of earlier ones.
 */
#include "scene/PetRig.h"

#include "platform/stage/ShapeNode.h"
#include "platform/stage/Texture.h"
#include "scene/GoldenFoodRig.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenReactionRig.h"
#include "scene/SceneColor.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using stage::Node;
using stage::NodePtr;
using stage::ShapeNode;
using stage::ShapeNodePtr;
using stage::SpriteNode;
using stage::SpriteNodePtr;

namespace {

// Shape textures are drawn at twice their point size so they stay sharp on
// high-density displays.
constexpr double kShapePixelDensity = 2.0;

// `textures` maps the key built in `shapeSprite` to its rendered texture. `rendered` counts cache
// misses, which is what `shapeTexturesRendered` reports. Nothing in this file removes entries.
struct ShapeCache {
    QHash<QString, stage::TexturePtr> textures;
    int rendered = 0;
};

// A function-local static, so it is created on first use and lives for the rest of the process.
ShapeCache& shapeCache() {
    static ShapeCache cache;
    return cache;
}

// Shortest decimal that reads back as the same value; whole numbers keep one
// decimal zero ("91.0").
QString keyNumber(double value) {
    // For example, 91 prints as "91" and becomes "91.0", while 0.5 stays "0.5". Text containing an
    // exponent ("e") or reading "nan" or "inf" is left as is, so those forms get no ".0" suffix.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')) && !text.contains(QLatin1Char('i'))) {
        text += QLatin1String(".0");
    }
    return text;
}

// Uses the float components, so colours that differ only slightly in any channel produce different
// keys and get separate textures.
QString colorDescription(const QColor& c) {
    return QStringLiteral("RGBA %1 %2 %3 %4")
        .arg(keyNumber(c.redF()), keyNumber(c.greenF()), keyNumber(c.blueF()),
             keyNumber(c.alphaF()));
}

// The pixel size is the point size times the density, rounded up and never below 1. For example,
// 91×12 points become 182×24 pixels. The painter is then scaled so all drawing below works in
// points.
stage::TexturePtr renderShape(QSizeF size, const QColor& color, bool oval, const QString& key) {
    const QSize pixels(std::max(1, int(std::ceil(size.width() * kShapePixelDensity))),
                       std::max(1, int(std::ceil(size.height() * kShapePixelDensity))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(pixels.width()) / size.width(),
                      double(pixels.height()) / size.height());
        // The 1-point inset keeps the antialiased edge inside the image instead of clipping it.
        const QRectF rect = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
        QPainterPath path;
        if (oval) {
            path.addEllipse(rect);
        } else {
            path.addRoundedRect(rect, 8, 8);
        }
        // The gradient runs at -65 degrees (y up): from the upper left, lit,
        // down to the lower right, shaded. The picture's y points down.
        const double angle = -65.0 * M_PI / 180.0;
        const QPointF dir(std::cos(angle), -std::sin(angle));
        const QPointF centre(size.width() / 2, size.height() / 2);
        // `reach` is how far the box's half-extent reaches along `dir`, so the gradient's ends
        // touch the shape's extremes. For 91×12 it is about 0.42·45.5 + 0.91·6 ≈ 24.7 points.
        const double reach =
            std::abs(dir.x()) * size.width() / 2 + std::abs(dir.y()) * size.height() / 2;
        QLinearGradient gradient(centre - dir * reach, centre + dir * reach);
        // The lit end is 25% toward white, the middle is the colour itself, and the shaded end is
        // 22% toward black.
        gradient.setColorAt(0.0, SceneColor::towardWhite(color, 0.25));
        gradient.setColorAt(0.5, color);
        gradient.setColorAt(1.0, SceneColor::towardBlack(color, 0.22));
        painter.fillPath(path, gradient);
    }
    return stage::Texture::fromImage(image, QStringLiteral("shape:") + key);
}

// Helper that always makes an oval sprite, places and layers it, and adds it to `parent`. The
// returned pointer is also owned by the parent.
SpriteNodePtr shape(Node& parent, QSizeF size, const QColor& color, QPointF at = {}, double z = 0,
                    double rotation = 0) {
    SpriteNodePtr sprite = PetRig::shapeSprite(size, color, true);
    sprite->setPosition(at);
    sprite->setZPosition(z);
    sprite->setZRotation(rotation);
    parent.addChild(sprite);
    return sprite;
}

// An empty named node. It serves as a pivot that `poseDrawnParts` moves, scales or rotates,
// carrying the sprites added under it.
NodePtr part(const QString& name) {
    auto node = std::make_shared<Node>();
    node->setName(name);
    return node;
}

// A shared palette used across breeds; `kDark` is the same colour as the labrador coat.
const QColor kCream = SceneColor::rgb(1.00, 0.88, 0.68);
const QColor kLight = SceneColor::rgb(0.95, 0.94, 0.89);
const QColor kDark = SceneColor::rgb(0.36, 0.20, 0.13);

// These are the motions the golden clip rig plays. For any other motion the golden rig is hidden
// and the drawn parts show instead, unless a feeding phase is active.
bool isClipMotion(PetMotion m) {
    switch (m) {
    case PetMotion::sniffWalk:
    case PetMotion::bubbles:
    case PetMotion::roll:
    case PetMotion::hungry:
    case PetMotion::treats:
    case PetMotion::grooming:
    case PetMotion::ballVideo:
    case PetMotion::ballVideoAlternate:
    case PetMotion::sleep:
    case PetMotion::idle:
    case PetMotion::look:
    case PetMotion::love:
    case PetMotion::excited:
    case PetMotion::drink:
        return true;
    default:
        return false;
    }
}

// The motions that swing the paws and bob the head, and that change the tail's wag rate.
bool isSteppingMotion(PetMotion m) {
    return m == PetMotion::walk || m == PetMotion::chase || m == PetMotion::fetch ||
           m == PetMotion::bat;
}

} // namespace

// The key joins width, height, colour and the oval flag, for example "91.0-12.0-RGBA …-true". A
// miss renders the texture, stores it and counts it; a hit reuses the stored texture. The sprite
// is sized in points while its texture holds twice as many pixels.
stage::SpriteNodePtr PetRig::shapeSprite(QSizeF size, const QColor& color, bool oval) {
    const QString key = keyNumber(size.width()) + QLatin1Char('-') + keyNumber(size.height()) +
                        QLatin1Char('-') + colorDescription(color) + QLatin1Char('-') +
                        (oval ? QLatin1String("true") : QLatin1String("false"));
    ShapeCache& cache = shapeCache();
    auto it = cache.textures.constFind(key);
    stage::TexturePtr texture;
    if (it == cache.textures.constEnd()) {
        texture = renderShape(size, color, oval, key);
        cache.textures.insert(key, texture);
        ++cache.rendered;
    } else {
        texture = *it;
    }
    return SpriteNode::create(texture, size);
}

int PetRig::shapeTexturesRendered() {
    return shapeCache().rendered;
}

// Any id not listed here, including tabby and golden, falls through to the default orange.
QColor PetRig::coatColor(const QString& id) {
    if (id == QLatin1String("labrador")) {
        return SceneColor::rgb(0.36, 0.20, 0.13);
    }
    if (id == QLatin1String("beagle")) {
        return SceneColor::rgb(0.68, 0.39, 0.17);
    }
    if (id == QLatin1String("corgi")) {
        return SceneColor::rgb(0.88, 0.49, 0.18);
    }
    if (id == QLatin1String("shihtzu")) {
        return SceneColor::rgb(0.78, 0.64, 0.48);
    }
    if (id == QLatin1String("persian")) {
        return SceneColor::rgb(0.95, 0.94, 0.89);
    }
    if (id == QLatin1String("british")) {
        return SceneColor::rgb(0.48, 0.53, 0.60);
    }
    if (id == QLatin1String("siamese") || id == QLatin1String("ragdoll")) {
        return SceneColor::rgb(1.00, 0.88, 0.68);
    }
    if (id == QLatin1String("mainecoon")) {
        return SceneColor::rgb(0.53, 0.37, 0.23);
    }
    return SceneColor::rgb(0.92, 0.63, 0.27);
}

// Pointed breeds get the dark accent; every other breed gets its coat colour darkened by 18%.
QColor PetRig::accentColor(const QString& id) {
    if (id == QLatin1String("siamese") || id == QLatin1String("ragdoll")) {
        return kDark;
    }
    return SceneColor::towardBlack(coatColor(id), 0.18);
}

// The drawn parts are built for every breed, including those that also get a clip rig. `pose`
// later hides whichever set is not in use. The shadow is a black oval at 15% alpha.
PetRig::PetRig(const Breed& breed)
    : torso(part("torso")), head(part("head")), tail(part("tail")), leftEar(part("leftEar")),
      rightEar(part("rightEar")), leftEye(part("leftEye")), rightEye(part("rightEye")),
      leftPupil(part("leftPupil")), rightPupil(part("rightPupil")), leftPaw(part("leftPaw")),
      rightPaw(part("rightPaw")), mouth(part("mouth")), tongue(part("tongue")),
      species(breed.species),
      shadow(shapeSprite(QSizeF(91, 12), SceneColor::rgb(0, 0, 0, 0.15), true)) {
    setName(QStringLiteral("petRig"));
    buildDrawnParts(breed);
    if (breed.id == QLatin1String("tabby")) {
        kitten = std::make_shared<KittenReactionRig>();
        // The kitten rig is a square sprite with its anchor at x 0.5, y 0, shifted down below the
        // rig's origin.
        const double side = 255.71577847439917;
        kitten->setSize(side, side);
        kitten->setAnchorPoint(0.5, 0);
        kitten->setPosition(0, -42.51322884012539);
        addChild(kitten);
    }
    // Both golden rigs are drawn at 92% scale. The food rig starts hidden, and `pose` and
    // `showGoldenIdle` keep it hidden.
    if (breed.id == QLatin1String("golden")) {
        golden = std::make_shared<GoldenReferenceRig>();
        golden->setScale(0.92);
        addChild(golden);
        goldenFood = std::make_shared<GoldenFoodRig>();
        goldenFood->setScale(0.92);
        goldenFood->setHidden(true);
        addChild(goldenFood);
    }
}

PetRig::~PetRig() = default;

// The coordinates point y up from the rig's origin on the ground line: shadow at 6, paws at 19,
// torso at 49, head at 107. Depth comes from z positions: the tail at -2 sits behind the torso,
// paws at 2, and the head at 3 is in front. `poseDrawnParts` resets parts to these same base
// values, so a base value changed here must also be changed there.
void PetRig::buildDrawnParts(const Breed& breed) {
    const QString& id = breed.id;
    const QColor coat = coatColor(id);
    const QColor accent = accentColor(id);
    const bool cat = breed.species == QLatin1String("Cat");
    const bool pointed = id == QLatin1String("siamese") || id == QLatin1String("ragdoll");

    shadow->setPosition(0, 6);
    shadow->setZPosition(-5);
    addChild(shadow);

    tail->setPosition(32, 38);
    tail->setZPosition(-2);
    addChild(tail);
    shape(*tail, cat ? QSizeF(18, 57) : QSizeF(20, 42), coat, {14, 18}, 0, -0.8);

    torso->setPosition(0, 49);
    addChild(torso);
    shape(*torso, cat ? QSizeF(78, 87) : QSizeF(78, 83), coat);
    // Adds a lighter belly patch, except for labrador and british.
    if (id != QLatin1String("labrador") && id != QLatin1String("british")) {
        shape(*torso, QSizeF(44, 57), cat ? SceneColor::towardWhite(coat, 0.25) : kCream, {0, -7});
    }

    const QColor toeColor = SceneColor::towardBlack(coat, 0.2);
    const bool lightFeet = id == QLatin1String("corgi") || id == QLatin1String("beagle");
    // Each paw gets a leg oval, a foot oval (light for corgi and beagle) and two thin toe marks in
    // the darkened coat colour.
    for (const auto& [paw, x] : {std::pair{leftPaw, -24.0}, std::pair{rightPaw, 24.0}}) {
        paw->setPosition(x, 19);
        paw->setZPosition(2);
        shape(*paw, QSizeF(24, 39), coat, {0, 9});
        shape(*paw, QSizeF(33, 22), lightFeet ? kLight : coat, {0, -1});
        for (double toeX : {-6.0, 3.0}) {
            ShapeNodePtr toe = ShapeNode::withRectOfSize(QSizeF(1, 5), 0.5);
            toe->setFillColor(toeColor);
            toe->setStrokeColor(Qt::transparent);
            toe->setPosition(toeX, -5);
            paw->addChild(toe);
        }
        addChild(paw);
    }

    head->setPosition(0, 107);
    head->setZPosition(3);
    addChild(head);
    shape(*head, QSizeF(98, 83), coat);
    // Adds a light blaze down the face of beagle, corgi and shihtzu.
    if (id == QLatin1String("beagle") || id == QLatin1String("corgi") ||
        id == QLatin1String("shihtzu")) {
        shape(*head, QSizeF(24, 72), kLight, {0, 4});
    }
    // The pointed breeds get a darker face mask, greyish for ragdoll.
    if (pointed) {
        shape(*head, QSizeF(72, 55),
              id == QLatin1String("ragdoll") ? SceneColor::rgb(0.57, 0.52, 0.5) : kDark, {0, -8});
    }

    // Cats and corgi get upright path ears: an accent fill outlined in coat colour, with a pink
    // inner copy at 58% scale. Other breeds get a hanging oval ear placed in front of the head
    // shapes (z 2).
    const bool pointedEars = cat || id == QLatin1String("corgi");
    for (const auto& [ear, side] : {std::pair{leftEar, -1.0}, std::pair{rightEar, 1.0}}) {
        const double x = 43 * side;
        if (pointedEars) {
            ear->setPosition(x, 25);
            ear->setZPosition(-1);
            QPainterPath path;
            path.moveTo(-18, -10);
            path.lineTo(-11 * side, 36);
            path.quadTo(18 * side, 25, 18, -10);
            path.closeSubpath();
            ShapeNodePtr outer = ShapeNode::withPath(path);
            outer->setFillColor(accent);
            outer->setStrokeColor(coat);
            outer->setLineWidth(2);
            ear->addChild(outer);
            ShapeNodePtr inner = ShapeNode::withPath(path);
            inner->setFillColor(SceneColor::rgb(0.87, 0.6, 0.56));
            inner->setStrokeColor(Qt::transparent);
            inner->setScale(0.58);
            inner->setPosition(0, 3);
            ear->addChild(inner);
        } else {
            ear->setPosition(x, 8);
            ear->setZPosition(2);
            shape(*ear, QSizeF(30, 65), accent, {3 * side, -9});
        }
        head->addChild(ear);
    }

    // The muzzle is cream, or lightened coat for labrador.
    shape(*head, cat ? QSizeF(50, 31) : QSizeF(58, 31),
          id == QLatin1String("labrador") ? SceneColor::towardWhite(coat, 0.25) : kCream, {0, -20});

    // The iris is blue for the pointed breeds, green for other cats and brown for dogs.
    const QColor iris = pointed ? SceneColor::rgb(0.28, 0.59, 0.81)
                        : cat   ? SceneColor::rgb(0.61, 0.66, 0.36)
                                : SceneColor::rgb(0.46, 0.27, 0.14);
    // The iris, pupil and highlight sit under the pupil node, which is a child of the eye node.
    // Squashing the eye for a blink therefore squashes the pupil too, and moving the pupil node
    // moves all three together.
    for (const auto& [eye, pupil, x] :
         {std::tuple{leftEye, leftPupil, -23.0}, std::tuple{rightEye, rightPupil, 23.0}}) {
        eye->setPosition(x, 5);
        head->addChild(eye);
        shape(*eye, QSizeF(27, 32), Qt::white);
        shape(*pupil, QSizeF(20, 25), iris);
        shape(*pupil, QSizeF(13, 20), SceneColor::rgb(0.07, 0.08, 0.08));
        shape(*pupil, QSizeF(6, 7), Qt::white, {-3, 6});
        eye->addChild(pupil);
    }

    // The nose (pink for cats, near-black for dogs), followed by a small translucent highlight on
    // it.
    shape(*head, QSizeF(17, 12),
          cat ? SceneColor::rgb(0.77, 0.43, 0.42) : SceneColor::rgb(0.16, 0.13, 0.12), {0, -15});
    shape(*head, QSizeF(5, 2), SceneColor::rgb(1, 1, 1, 0.4), {-2, -12});

    // The tongue starts hidden at z 10, so it draws over the smile. `poseDrawnParts` shows it only
    // while lapping.
    mouth->setPosition(0, -23);
    head->addChild(mouth);
    tongue->setPosition(0, -4);
    tongue->setZPosition(10);
    tongue->setHidden(true);
    shape(*tongue, QSizeF(8, 13), SceneColor::rgb(0.93, 0.48, 0.56));
    mouth->addChild(tongue);
    QPainterPath smile;
    smile.moveTo(-13, 0);
    smile.quadTo(0, -13, 13, 0);
    ShapeNodePtr line = ShapeNode::withPath(smile);
    line->setStrokeColor(kDark);
    line->setLineWidth(2);
    mouth->addChild(line);

    // Four whiskers for cats, in the accent colour at 60% alpha.
    if (cat) {
        QColor whisker = accent;
        whisker.setAlphaF(0.6f);
        const QLineF whiskers[] = {
            {-18, -23, -44, -20}, {-18, -17, -44, -14}, {18, -23, 44, -20}, {18, -17, 44, -14}};
        for (const QLineF& w : whiskers) {
            QPainterPath path;
            path.moveTo(w.p1());
            path.lineTo(w.p2());
            ShapeNodePtr node = ShapeNode::withPath(path);
            node->setStrokeColor(whisker);
            node->setLineWidth(1);
            head->addChild(node);
        }
    }
    // Three dark forehead stripes for mainecoon, the outer two tilted in opposite directions.
    if (id == QLatin1String("mainecoon")) {
        const double tilt = 0.18888888888888888;
        shape(*head, QSizeF(6, 15), kDark, {-17, 29}, 0, -tilt);
        shape(*head, QSizeF(6, 15), kDark, {0, 29});
        shape(*head, QSizeF(6, 15), kDark, {17, 29}, 0, tilt);
    }
    // Cheek tufts behind the other head shapes (z -1) for the long-haired breeds.
    if (id == QLatin1String("persian") || id == QLatin1String("shihtzu") ||
        id == QLatin1String("mainecoon")) {
        shape(*head, QSizeF(24, 28), coat, {-42, -14}, -1);
        shape(*head, QSizeF(24, 28), coat, {42, -14}, -1);
    }
}

// Does nothing without a golden rig. It shows the clip's idle loop and hides the food rig, but
// leaves the drawn parts' visibility to the next `pose`.
void PetRig::showGoldenIdle(double time) {
    if (!golden) {
        return;
    }
    golden->showIdle(time);
    if (goldenFood) {
        goldenFood->setHidden(true);
    }
    golden->setHidden(false);
}

double PetRig::kittenAlignmentDelay(bool tailChase, double time) const {
    return kitten ? kitten->idleAlignmentDelay(tailChase, time) : 0.0;
}

// The idle loop is 5 seconds long. For example, time 12 with an offset of 0 leaves 5 − 2 = 3
// seconds.
double PetRig::goldenLoopRemaining(double time) const {
    if (!golden) {
        return 0;
    }
    return 5 - std::fmod(time + golden->idleOffset, 5.0);
}

// Visibility is set again on every frame.
void PetRig::pose(PetMotion m, std::optional<QPointF> cursor, std::optional<QPointF> mouthTarget,
                  double t, double blink, double lean, double foodElapsed,
                  std::optional<CarePhase> foodPhase) {
    // With a kitten rig, every other child is hidden, including the shadow and the drawn parts.
    // Only the time and one flag per kitten motion are passed on. It returns early, so cursor,
    // blink and lean have no effect.
    if (kitten) {
        for (const NodePtr& child : children()) {
            child->setHidden(child != kitten);
        }
        kitten->updateKittenRig(m == PetMotion::kittenScratch, m == PetMotion::kittenYarn,
                                m == PetMotion::kittenSelfPlay, m == PetMotion::kittenTreat,
                                m == PetMotion::kittenTailChase, m == PetMotion::kittenWater, t,
                                m == PetMotion::kittenYawn, m == PetMotion::kittenChin,
                                m == PetMotion::sleep);
        return;
    }
    if (golden) {
        // Any feeding phase forces the clip to show whatever the motion is. The lambda clears
        // every motion flag while feeding, so the clip is driven by `foodElapsed` alone.
        const bool feeding = foodPhase.has_value();
        const bool clipShown = isClipMotion(m) || feeding;
        for (const NodePtr& child : children()) {
            if (child != golden && child != goldenFood) {
                child->setHidden(clipShown);
            }
        }
        golden->setHidden(!clipShown);
        if (goldenFood) {
            goldenFood->setHidden(true);
        }
        const auto flag = [&](PetMotion::Value v) { return !feeding && m == v; };
        golden->update(flag(PetMotion::love), flag(PetMotion::excited), flag(PetMotion::look),
                       flag(PetMotion::sleep), flag(PetMotion::ballVideo), t,
                       flag(PetMotion::ballVideoAlternate), flag(PetMotion::grooming),
                       flag(PetMotion::treats), flag(PetMotion::hungry), flag(PetMotion::roll),
                       flag(PetMotion::bubbles), flag(PetMotion::drink), flag(PetMotion::sniffWalk),
                       feeding ? std::optional<double>(foodElapsed) : std::nullopt);
    }
    // Reached by the golden rig too, even when its drawn parts are hidden, so they are already
    // posed for the frame they reappear in.
    poseDrawnParts(m, cursor, mouthTarget, t, blink, lean);
}

void PetRig::poseDrawnParts(PetMotion m, std::optional<QPointF> cursor,
                            std::optional<QPointF> mouthTarget, double t, double blink,
                            double lean) {
    // `w` is the breathing wave. `a` is the step wave, twice as fast for chase and fetch.
    const double w = std::sin(2.5 * t);
    const bool stepping = isSteppingMotion(m);
    const double a =
        (m == PetMotion::chase || m == PetMotion::fetch) ? std::sin(18 * t) : std::sin(9 * t);

    // Breathing stretches the torso by up to 1.8% vertically and narrows it by up to 0.8%
    // horizontally, in opposite phase.
    torso->setYScale(1 + 0.018 * w);
    torso->setXScale(1 - 0.008 * w);
    double headX = 0;
    // While stepping, the head rises by up to 2 points on each step, at twice the step rate
    // because of the absolute value.
    double headY = 107 + 0.7 * w + (stepping ? 2 * std::abs(a) : 0);
    double torsoY = 49;

    double tiltFrequency = 0.65;
    double tiltAmplitude = 0.018;
    if (m == PetMotion::look) {
        tiltFrequency = 1.4;
        tiltAmplitude = 0.09;
    } else if (m == PetMotion::love) {
        tiltFrequency = 8;
        tiltAmplitude = 0.08;
    }
    double headRotation = tiltAmplitude * std::sin(tiltFrequency * t);

    // Leaning moves the head toward `mouthTarget` and tilts it 0.06 toward the target's side,
    // blended by lean capped at 1. For example, target (-30, 20) at full lean gives r = 0.06,
    // headX ≈ -31.4 and headY ≈ 43.0, with the torso squashed to 55% and lowered to 34. Once lean
    // passes 0.95 the head bobs, faster for drinking.
    if (mouthTarget && lean > 0) {
        const QPointF p = *mouthTarget;
        const double l = std::min(lean, 1.0);
        const double r = p.x() < 0 ? 0.06 * l : -0.06 * l;
        headRotation = r;
        headX = (p.x() - 23 * std::sin(r)) * l;
        headY = headY * (1 - l) + (p.y() + 23 * std::cos(r)) * l;
        torso->setYScale(1 - 0.45 * l);
        torsoY = 49 - 15 * l;
        if (l > 0.95) {
            headY += 1.2 * (m == PetMotion::drink ? std::sin(12 * t) : std::sin(8 * t));
        }
    }
    // Only y is set, so the torso keeps its x from the build.
    torso->setPosition(torso->position().x(), torsoY);
    head->setPosition(headX, headY);
    head->setZRotation(headRotation);

    // Love gives the fastest and widest wag. Otherwise dogs wag wider than cats.
    const double tailFrequency = m == PetMotion::love ? 15 : stepping ? 9 : 3.3;
    const double tailAmplitude = m == PetMotion::love              ? 0.6
                                 : species == QLatin1String("Dog") ? 0.22
                                                                   : 0.12;
    tail->setZRotation(tailAmplitude * std::sin(tailFrequency * t));

    // The left ear follows 30% of the head tilt plus a sway. The right ear only sways, offset in
    // phase.
    leftEar->setZRotation(0.3 * headRotation + 0.04 * std::sin(2 * t));
    rightEar->setZRotation(-0.04 * std::sin(2 * t + 1));

    // The paws lift alternately by up to 9 points, the left on the positive half of the wave and
    // the right on the negative. The else branch resets them each frame so no lift from a stepping
    // frame persists.
    if (stepping) {
        leftPaw->setZRotation(0.3 * a);
        leftPaw->setPosition(leftPaw->position().x(), 19 + 9 * std::max(a, 0.0));
        rightPaw->setZRotation(-0.3 * a);
        rightPaw->setPosition(rightPaw->position().x(), 19 + 9 * std::max(-a, 0.0));
    } else {
        leftPaw->setZRotation(0);
        leftPaw->setPosition(leftPaw->position().x(), 19);
        rightPaw->setZRotation(0);
        rightPaw->setPosition(rightPaw->position().x(), 19);
    }

    // The floor of 0.07 keeps a closed eye as a thin line rather than a zero-height node.
    const double eyeScale = std::max(1 - blink, 0.07);
    leftEye->setYScale(eyeScale);
    rightEye->setYScale(eyeScale);

    // Without a cursor the pupils drift ±1.5 points. A cursor is scaled and clamped: for example,
    // (160, -300) gives (2, -2).
    QPointF pupil(std::sin(0.7 * t) * 1.5, 0);
    if (cursor) {
        pupil = QPointF(std::clamp(cursor->x() / 80, -3.0, 3.0),
                        std::clamp(cursor->y() / 100, -2.0, 2.0));
    }
    leftPupil->setPosition(pupil);
    rightPupil->setPosition(pupil);

    const bool chewing = m == PetMotion::eat && lean > 0.95;
    mouth->setPosition(mouth->position().x(), chewing ? -23 + 1.3 * std::sin(13 * t) : -23);

    // Sleep overrides the torso, head, eye and tail values set above in this same frame, so it
    // must stay after them.
    if (m == PetMotion::sleep) {
        torso->setYScale(0.55);
        torso->setPosition(torso->position().x(), 34);
        head->setPosition(9, 64 + 0.6 * std::sin(1.7 * t));
        head->setZRotation(-0.14);
        leftEye->setYScale(0.07);
        rightEye->setYScale(0.07);
        tail->setZRotation(0.025 * std::sin(1.2 * t));
    }

    mouth->setYScale(chewing ? 1 + 0.16 * std::sin(13 * t) : m == PetMotion::love ? 1.3 : 1.0);

    // The tongue pulses between 15% and full length at 15 rad/s. Its scale is updated even while
    // hidden.
    const bool lapping = m == PetMotion::drink && lean >= 0.95;
    tongue->setHidden(!lapping);
    tongue->setYScale(0.15 + 0.85 * std::max(std::sin(15 * t), 0.0));
}
