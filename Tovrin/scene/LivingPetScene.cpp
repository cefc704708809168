/*
 * Runs a small animated pet scene: one rig per breed, plus bowls, a toy, an aiming path, a bed and
 * a sleep label that come and go as children. A host drives it by calling update each frame and by
 * requesting moves through react, beginCare, beginBallPlay with beginAim, updateAim and throwBall,
 * and sleep. All of these share one motion value, a scene clock with deadlines measured against
 * it, and the care, playMode and isSleeping flags. Starting a new activity first calls
 * stopActivities, which wakes the pet, ends any visit and removes the toy, so at most one of nap,
 * care visit and ball play is running. Breed, growth and preview settings feed sceneScale and
 * groundY, which place the rig and bowls.
 */
#include "scene/LivingPetScene.h"

#include "model/ShopArtwork.h"
#include "platform/stage/Renderer.h"
#include "platform/stage/SceneView.h"
#include "platform/stage/Texture.h"
#include "scene/ClipTransitionTable.h"
#include "scene/GoldenSniffArt.h"
#include "scene/KittenReactionRig.h"
#include "scene/SceneColor.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The total length of a puppy clip of the clip table.
double clipTotal(const char* name) {
    // Looks the clip up by its Latin-1 name on every call; careStep asks for "water" and "food"
    // this way each frame of a puppy's visit.
    return clipTransition(QString::fromLatin1(name)).totalDuration();
}

// react refuses a new one of these while one is already playing or a care visit is running.
bool isShowMotion(PetMotion m) {
    return m == PetMotion::bubbles || m == PetMotion::treats || m == PetMotion::ballVideo ||
           m == PetMotion::ballVideoAlternate || m == PetMotion::excited;
}

// Motions that end by themselves when their time is up.
bool isTimedMotion(PetMotion m) {
    // automaticBehaviours puts any of these back to idle once the clock reaches stateUntil; walk,
    // chase, fetch, bat, eat, drink, idle and sleep are left out, so they end through their own
    // rules.
    switch (m) {
    case PetMotion::kittenChin:
    case PetMotion::kittenYawn:
    case PetMotion::kittenWater:
    case PetMotion::kittenTailChase:
    case PetMotion::kittenTreat:
    case PetMotion::kittenSelfPlay:
    case PetMotion::kittenYarn:
    case PetMotion::kittenScratch:
    case PetMotion::sniffWalk:
    case PetMotion::love:
    case PetMotion::look:
    case PetMotion::excited:
    case PetMotion::ballVideo:
    case PetMotion::ballVideoAlternate:
    case PetMotion::grooming:
    case PetMotion::treats:
    case PetMotion::hungry:
    case PetMotion::roll:
    case PetMotion::bubbles:
        return true;
    default:
        return false;
    }
}

// Motions during which the kitten keeps to its spot.
bool isKittenAnchored(PetMotion m) {
    // During these motions, outside care and ball play, update pins a tabby rig's x to homeX every
    // frame.
    return m == PetMotion::idle || m == PetMotion::sleep || m.isKittenMotion();
}

// Used as a per-frame step cap: with a gap of 50 and a bound of 35 × (1/30) ≈ 1.17, the pet moves
// 1.17 this frame; a gap of 0.5 is covered in one step.
double limited(double value, double bound) {
    return std::clamp(value, -bound, bound);
}

// The puppy's food bowl stands where the feeding clip's bowl is drawn: the
// clip's bowl point, lowered by 10.8.
constexpr double kGoldenBowlX = 42.406250000000014;
// layoutBowls scales both by growth times sceneScale and adds them to the home x and the ground
// line.
constexpr double kGoldenBowlY = 23.0575 - 10.8;

// How the scene's view draws it (one pixel a point without a view), so that
// questions about the pet's pictures find the ones already scaled for it.
struct Display {
    stage::Renderer renderer;
    QTransform sceneToDevice;
    QRect picture;
};

// The device rectangle covers the whole scene, rounded to whole pixels: a 320 × 200 scene at ratio
// 2 gives a 640 × 400 picture.
Display displayOf(const stage::Scene& scene) {
    const qreal dpr = scene.view() ? scene.view()->devicePixelRatioF() : 1.0;
    Display display;
    display.renderer.setDevicePixelRatio(dpr);
    display.sceneToDevice =
        stage::Renderer::deviceTransform(QRectF(QPointF(0, 0), scene.size()), dpr);
    display.picture = QRect(0, 0, int(std::lround(scene.size().width() * dpr)),
                            int(std::lround(scene.size().height() * dpr)));
    return display;
}

// The pet's own pictures: the rig without its shadow; none of the scene's
// other children (bowls, bed, label, toy).
stage::Renderer::NodeFilter petPictures(const LivingPetScene& scene) {
    // The lambda holds the scene by reference, so it may only be used while the scene lives; the
    // shadow pointer is read when the filter is made.
    const stage::Node* rig = scene.rig.get();
    const stage::Node* shadow = scene.rig->shadow.get();
    return [&scene, rig, shadow](const stage::Node& node) {
        // Among the scene's direct children only the rig passes; deeper nodes all pass except the
        // rig's shadow.
        return node.parent() == &scene ? &node == rig : &node != shadow;
    };
}

// Moves a node the least that puts its frame inside the scene, where it fits.
void keepInside(stage::Node& node, QSizeF size) {
    const QRectF f = node.frame();
    // When the frame is wider than the scene the left edge wins. Frame 300–330 in width 320 moves
    // 10 left; frame −4–20 moves 4 right.
    double dx = std::min(size.width() - f.right(), 0.0);
    dx = std::max(dx, -f.left());
    double dy = std::min(size.height() - f.bottom(), 0.0);
    dy = std::max(dy, -f.top());
    node.setPosition(node.position() + QPointF(dx, dy));
}

} // namespace

// Each text is built once on first use and returned by reference; callers pass them to report,
// which forwards them to onStatus.
const QString& LivingPetScene::dinnerServedText() {
    static const QString text = QStringLiteral("Dinner is served beside you");
    return text;
}
const QString& LivingPetScene::walkingToFoodText() {
    static const QString text = QStringLiteral("Walking to the food bowl");
    return text;
}
const QString& LivingPetScene::walkingToWaterText() {
    static const QString text = QStringLiteral("Walking to the water bowl");
    return text;
}
const QString& LivingPetScene::returningText() {
    static const QString text = QStringLiteral("Returning to the resting spot");
    return text;
}
const QString& LivingPetScene::fullTummyText() {
    static const QString text = QStringLiteral("All finished \u2014 a happy, full tummy");
    return text;
}
const QString& LivingPetScene::refreshedText() {
    static const QString text = QStringLiteral("All finished \u2014 refreshed and happy");
    return text;
}
const QString& LivingPetScene::dragToThrowText() {
    static const QString text = QStringLiteral("Drag the ball back, then release to throw");
    return text;
}
const QString& LivingPetScene::goodFetchText() {
    static const QString text = QStringLiteral("Good fetch! Throw the ball again");
    return text;
}
const QString& LivingPetScene::pounceText() {
    static const QString text = QStringLiteral("A playful little pounce. Throw again!");
    return text;
}

// A null random source falls back to the system one. The first breed of Breed::all() is the
// default, so that list must not be empty; rebuildRig then makes the first rig.
LivingPetScene::LivingPetScene(QSizeF size, std::shared_ptr<SceneRandom> randomSource)
    : stage::Scene(size), random(randomSource ? std::move(randomSource) : SceneRandom::system()),
      breed_(Breed::all().first()) {
    setName(QStringLiteral("livingPetScene"));
    setScaleMode(ScaleMode::ResizeFill);
    setBackgroundColor(Qt::transparent);
    rebuildRig();
}

LivingPetScene::~LivingPetScene() = default;

// Breeds that are neither golden nor tabby take the drawn-pet paths: hovering while asleep,
// bouncing in love, random walks and walked care visits.
bool LivingPetScene::isGolden() const {
    return breed_.id == QLatin1String("golden");
}
bool LivingPetScene::isTabby() const {
    return breed_.id == QLatin1String("tabby");
}

// Does nothing without an onStatus handler; setMotion also reports each motion's raw value here.
void LivingPetScene::report(const QString& text) {
    if (onStatus) {
        onStatus(text);
    }
}

void LivingPetScene::moveRigX(double x) {
    rig->setPosition(x, rig->position().y());
}

// --- setters

void LivingPetScene::setBreed(const Breed& breed) {
    // The same breed keeps the current rig, so an ongoing nap, visit or game is not interrupted.
    if (breed == breed_) {
        return;
    }
    breed_ = breed;
    rebuildRig();
}

// Growth changes the rig's scale, the preview ground line and the bowls' scale and spacing, so all
// are laid out again.
void LivingPetScene::setGrowth(double growth) {
    growth_ = growth;
    layoutRig();
}

// Preview changes sceneScale, groundY and which bowls are hidden.
void LivingPetScene::setPreview(bool preview) {
    preview_ = preview;
    layoutRig();
}

// --- motion control

void LivingPetScene::rebuildRig() {
    // The new rig is added before stopActivities and layoutBowls, since both move the rig and
    // layoutBowls does nothing without one.
    if (rig) {
        rig->removeFromParent();
    }
    rig = PetRig::create(breed_);
    rig->setPosition(size().width() / 2, 12);
    layoutRig();
    addChild(rig);
    stopActivities();
    // Bowls are removed from the scene and their slots cleared, so a new breed starts with none.
    for (CareBowlPtr* bowl : {&foodBowl, &waterBowl}) {
        if (*bowl) {
            (*bowl)->removeFromParent();
            bowl->reset();
        }
    }
    homeX = size().width() / 2;
    layoutBowls();
    motion = PetMotion::idle;
    // Replaces the eight seconds stopActivities set, so a new rig may wander sooner.
    nextIdle = clock + 6;
}

void LivingPetScene::setMotion(PetMotion m, double duration) {
    motion = m;
    // With a duration of 0 a timed motion ends on the next automatic pass; for untimed motions
    // only bat's end in ballStep reads stateUntil.
    stateUntil = clock + duration;
    report(m.rawValue());
}

// Fallback lengths in seconds: kitten clips and the sniff use their art's lengths, basic motions
// 3.5, everything else 8.
double LivingPetScene::fixedDuration(PetMotion m) const {
    switch (m) {
    case PetMotion::kittenChin:
    case PetMotion::kittenYawn:
        return KittenReactionRig::clipDuration;
    case PetMotion::kittenWater:
        return KittenReactionRig::waterDuration;
    case PetMotion::kittenTailChase:
        return KittenReactionRig::tailChaseDuration;
    case PetMotion::kittenTreat:
        return KittenReactionRig::treatDuration;
    case PetMotion::look:
        return GoldenSniffArt::duration;
    case PetMotion::sleep:
    case PetMotion::idle:
    case PetMotion::walk:
    case PetMotion::chase:
    case PetMotion::fetch:
    case PetMotion::bat:
    case PetMotion::eat:
    case PetMotion::drink:
        return 3.5;
    default:
        return 8;
    }
}

void LivingPetScene::react(PetMotion m) {
    // Kitten clips never interrupt care or another kitten clip; the request is dropped, not
    // queued.
    if (m.isKittenMotion() && (care || motion.isKittenMotion())) {
        return;
    }
    if (isShowMotion(m) && (care || isShowMotion(motion))) {
        return;
    }
    // Any request that passes the gates cancels the kitten's pending alignment waits, even one
    // that then returns as queued petting.
    pendingAutomaticScratch.reset();
    pendingAutomaticSelfPlay.reset();
    pendingAutomaticYawn.reset();

    switch (m) {
    case PetMotion::kittenYawn:
        // Each of these pushes its own automatic deadline out: yawn 180 s, self-play or tail chase
        // 15 s, scratch 75 s, sniff walk 300 s.
        nextKittenYawn = clock + 180;
        break;
    case PetMotion::kittenTailChase:
    case PetMotion::kittenSelfPlay:
        nextKittenSelfPlay = clock + 15;
        break;
    case PetMotion::kittenScratch:
        nextKittenScratch = clock + 75;
        break;
    case PetMotion::sniffWalk:
        nextSniffWalk = clock + 300;
        break;
    case PetMotion::love:
        // Petting during a visit is ignored; during love or excited it is queued and replayed by
        // automaticBehaviours once the pet is idle.
        if (care) {
            return;
        }
        if (motion == PetMotion::love || motion == PetMotion::excited) {
            pendingPetting = true;
            return;
        }
        break;
    case PetMotion::excited:
        pendingPetting = false;
        break;
    // Feeding and drinking start a care visit instead of a timed motion, so setMotion below is
    // skipped.
    case PetMotion::eat:
    case PetMotion::drink:
        stopActivities();
        beginCare(m);
        return;
    default:
        break;
    }

    stopActivities();
    std::optional<double> duration;
    // A golden's clip table may supply a length; without one the fixed length applies.
    if (isGolden()) {
        duration = clipDurationForMotion(m);
    }
    setMotion(m, duration.value_or(fixedDuration(m)));
}

void LivingPetScene::stopActivities() {
    // Waking and ending the visit come first; endCareSession moves the rig back to the visit's
    // home and calls onCareFinished before the rest is cleared.
    wakeUp();
    endCareSession();
    if (ballNode) {
        ballNode->removeFromParent();
    }
    if (aimNode) {
        aimNode->removeFromParent();
    }
    ballNode.reset();
    aimNode.reset();
    ball.reset();
    aimingStart.reset();
    carry = false;
    playMode = false;
    if (rig) {
        // Lands the rig on the ground line, cancelling any sleep lift or love bounce.
        rig->setPosition(rig->position().x(), groundY());
    }
    setMotion(PetMotion::idle, 0);
    nextIdle = clock + 8;
    layoutBowls();
}

double LivingPetScene::blinkAmount() const {
    return blink_;
}

// --- per-frame update

void LivingPetScene::startSniffWalk() {
    // react still applies its own gates; this only refuses when the pet is busy, caring or asleep.
    if (motion == PetMotion::idle && !care && !isSleeping) {
        react(PetMotion::sniffWalk);
    }
}

void LivingPetScene::update(double currentTime) {
    // 1. Time step.
    double dt = 0;
    // The first frame has no step. Later steps are capped at 1/15 s, so a 0.5 s stall advances the
    // clock only 0.067 s; negative or NaN gaps give 0.
    if (lastTime != 0) {
        dt = std::min(currentTime - lastTime, 1.0 / 15);
        if (!(dt > 0)) {
            dt = 0;
        }
    }
    lastTime = currentTime;
    clock += dt;

    // 2. The automatic deadlines count idle time only.
    const bool busy = motion != PetMotion::idle || care || playMode || isSleeping || pendingPetting;
    // Pushing each deadline forward by dt freezes it while busy: a yawn due 10 s away is still 10
    // s away after a 30-second visit. Blinks are not held.
    if (busy) {
        for (double* deadline : {&nextKittenYawn, &nextKittenSelfPlay, &nextKittenScratch,
                                 &nextSniffWalk, &nextRoll, &nextGrooming, &nextSniff, &nextIdle}) {
            *deadline += dt;
        }
    }

    // 3. Blink.
    if (clock >= nextBlink) {
        blinkStart = clock;
        nextBlink = clock + random->uniform(2.8, 5.5);
    }
    // Blinks come every 2.8–5.5 s and close as a half sine over 0.22 s: 0.11 s in, blink_ is
    // sin(π/2) = 1; outside the window it is 0.
    const double sinceBlink = clock - blinkStart;
    blink_ = (sinceBlink >= 0 && sinceBlink < 0.22) ? std::sin(M_PI * sinceBlink / 0.22) : 0;

    // 4. Care visit.
    if (care && careBowl) {
        // Needs both the session and its bowl; careStep dereferences both.
        careStep(dt);
    }

    // 5. Automatic behaviours.
    if (!playMode && !care && !isSleeping) {
        // Play, care and naps keep every automatic behaviour and random walk off.
        automaticBehaviours(dt);
    }

    // 6. Ball.
    if (playMode && !aimingStart && ball) {
        // While aiming, the ball stays where it is; it moves only after throwBall clears the aim
        // start.
        ballStep(dt);
    }

    // 7. The kitten keeps to its spot.
    if (isTabby() && isKittenAnchored(motion) && !care && !playMode) {
        moveRigX(homeX);
    }

    // 8. Height.
    double lift = 0;
    // Only drawn pets hover while asleep, 14 × growth × scale above ground. Non-golden pets in
    // love bounce up to 8 on the positive half of sin(9t), resting on the ground the other half.
    // The y is set from groundY every frame, so lift never accumulates.
    if (isSleeping && !isGolden() && !isTabby()) {
        lift = 14 * growth_ * sceneScale();
    } else if (motion == PetMotion::love && !isGolden()) {
        lift = 8 * std::max(std::sin(9 * clock), 0.0);
    }
    rig->setPosition(rig->position().x(), groundY() + lift);

    // 9. Pose.
    std::optional<QPointF> rigCursor;
    // The cursor's x is made relative to the rig; its y is shifted down by 100.
    if (cursor) {
        rigCursor = QPointF(cursor->x() - rig->position().x(), cursor->y() - 100);
    }
    std::optional<QPointF> mouthTarget;
    if (careBowl) {
        // The bowl's mouth target is converted into the rig's own coordinates before posing.
        mouthTarget = rig->convertPointFrom(careBowl->mouthTarget(), *this);
    }
    double foodElapsed = 0;
    std::optional<CarePhase> foodPhase;
    // Only a golden's meal passes its time and phase to the pose, so the meal clip can follow the
    // visit.
    if (isGolden() && care && care->kind == PetMotion::eat) {
        foodElapsed = care->elapsed;
        foodPhase = care->phase;
    }
    rig->pose(motion, rigCursor, mouthTarget, clock, blink_, careLean, foodElapsed, foodPhase);

    // 10. Nap props.
    if (isSleeping) {
        const double scale = growth_ * sceneScale();
        if (bedNode) {
            bedNode->setPosition(rig->position().x(), groundY() - 3);
            bedNode->setScale(scale);
        }
        if (sleepLabel) {
            // Above the sleeping head. A clip pet's canvas is mostly clear
            // and reaches past the panel: what counts is the top of what it
            // paints. The label never leaves the panel.
            const bool clipPet = rig->golden || rig->kitten;
            const QRectF painted = clipPet ? petPaintedFrame() : QRectF();
            const QRectF frame = painted.isNull() ? rig->calculateAccumulatedFrame() : painted;
            // The label sits 10 past the top edge of the frame and bobs 5 either way; its alpha
            // swings between 0.35 and 0.75.
            const double top = frame.y() + frame.height();
            sleepLabel->setPosition(rig->position().x() + 35 * scale,
                                    top + 10 + 5 * std::sin(1.5 * clock));
            keepInside(*sleepLabel, size());
            sleepLabel->setAlpha(0.55 + 0.2 * std::sin(1.5 * clock));
        }
    }
}

// Each check runs only while the pet is idle, so once one fires and sets a motion, the later
// checks in the same pass find it busy.
void LivingPetScene::automaticBehaviours(double dt) {
    const auto kittenReady = [this] {
        return isTabby() && !preview_ && motion == PetMotion::idle && !pendingPetting;
    };
    const auto puppyReady = [this] {
        return isGolden() && !preview_ && motion == PetMotion::idle && !pendingPetting;
    };

    // Kitten moves wait for an alignment delay from the rig: the first due pass stores clock plus
    // that delay, and the move fires once the clock passes it; react then clears the stored wait.
    if (kittenReady() && clock >= nextKittenYawn) {
        if (!pendingAutomaticYawn) {
            pendingAutomaticYawn = clock + rig->kittenAlignmentDelay(false, clock);
        }
        if (clock >= *pendingAutomaticYawn) {
            react(PetMotion::kittenYawn);
        }
    }
    // Self-play and scratch only run while a yawn is not due, so a due yawn takes precedence.
    if (kittenReady() && clock < nextKittenYawn && clock >= nextKittenSelfPlay) {
        if (!pendingAutomaticSelfPlay) {
            pendingAutomaticSelfPlay =
                clock + rig->kittenAlignmentDelay(nextAutomaticIsTailChase, clock);
        }
        if (clock >= *pendingAutomaticSelfPlay) {
            react(nextAutomaticIsTailChase ? PetMotion::kittenTailChase
                                           : PetMotion::kittenSelfPlay);
            // Alternates tail chase and plain self-play on each automatic turn.
            nextAutomaticIsTailChase = !nextAutomaticIsTailChase;
        }
    }
    if (kittenReady() && clock < nextKittenYawn && clock >= nextKittenScratch) {
        if (!pendingAutomaticScratch) {
            pendingAutomaticScratch = clock + rig->kittenAlignmentDelay(false, clock);
        }
        if (clock >= *pendingAutomaticScratch) {
            react(PetMotion::kittenScratch);
        }
    }
    // Puppy deadlines are moved forward before firing, so a refused request is not retried every
    // frame: sniff walk and roll every 300 s, grooming 30 s, sniff 60 s.
    if (puppyReady() && clock >= nextSniffWalk) {
        nextSniffWalk = clock + 300;
        startSniffWalk();
    }
    if (puppyReady() && clock >= nextRoll) {
        nextRoll = clock + 300;
        react(PetMotion::roll);
    }
    if (puppyReady() && clock >= nextGrooming) {
        nextGrooming = clock + 30;
        react(PetMotion::grooming);
    }
    if (puppyReady() && clock >= nextSniff) {
        nextSniff = clock + 60;
        react(PetMotion::look);
    }
    // Replays petting that arrived during love or excited.
    if (pendingPetting && motion == PetMotion::idle) {
        pendingPetting = false;
        react(PetMotion::love);
    }
    // After a timed motion the drawn pet's next wander comes 7–16 s later.
    if (isTimedMotion(motion) && clock >= stateUntil) {
        setMotion(PetMotion::idle, 0);
        nextIdle = clock + random->uniform(7, 16);
    }
    // Drawn pets walk at 35 units per second and stop within 1 of the target.
    if (!preview_ && motion == PetMotion::walk) {
        const double dx = walkTarget - rig->position().x();
        moveRigX(rig->position().x() + limited(dx, 35 * dt));
        if (std::abs(dx) < 1) {
            setMotion(PetMotion::idle, 0);
            nextIdle = clock + random->uniform(8, 16);
        }
    } else if (!isGolden() && !isTabby() && !preview_ && motion == PetMotion::idle &&
               clock > nextIdle) {
        // Bit 17 of a random word chooses between looking for 3 s and walking.
        if (random->word() & (std::uint64_t(1) << 17)) {
            setMotion(PetMotion::look, 3);
        } else {
            // The target lies up to 42 either side of home, kept 75 from each edge; in a 120-wide
            // scene both bounds clash and the 75 floor wins.
            walkTarget = homeX + random->uniform(-42, 42);
            walkTarget = std::min(walkTarget, size().width() - 75);
            walkTarget = std::max(walkTarget, 75.0);
            setMotion(PetMotion::walk, 0);
        }
    }
}

// --- care visits

void LivingPetScene::beginCare(PetMotion kind) {
    // The rig's current x becomes home, where the drawn pet returns and where the bowls are laid
    // out for the visit.
    if (!rig) {
        return;
    }
    homeX = rig->position().x();
    CareBowlPtr bowl = CareBowl::create(kind);
    CareBowlPtr& slot = kind == PetMotion::eat ? foodBowl : waterBowl;
    if (slot && slot != bowl) {
        slot->removeFromParent();
    }
    slot = bowl;
    careBowl = bowl;
    // A golden's bowl is kept hidden and out of the scene; the meal clip shows the food instead.
    if (!isGolden()) {
        addChild(bowl);
    }
    layoutBowls();
    const QPointF home = rig->position();
    // The new bowl starts full and visible; the golden case then hides it again.
    bowl->update(false, 1, clock);
    bowl->setAlpha(1);
    bowl->setHidden(false);

    double target = rig->position().x();
    // A drawn pet stands 14 × growth × scale from the bowl on the side it came from: home at 150
    // with a bowl at 84 targets 84 plus that offset.
    if (!isGolden()) {
        const double offset = 14 * growth_ * sceneScale();
        target = home.x() > bowl->position().x() ? bowl->position().x() + offset
                                                 : bowl->position().x() - offset;
    }
    care = CareSession{kind, home, target, CarePhase::approach, 0, 1, 0};
    careLean = 0;

    // A golden skips walking: the motion is eat or drink at once.
    if (isGolden()) {
        bowl->setHidden(true);
        setMotion(kind, 0);
        if (kind == PetMotion::eat) {
            // Pose at once so the meal clip shows in this very frame.
            rig->pose(PetMotion::eat, std::nullopt, std::nullopt, clock, 0, 0, 0,
                      CarePhase::approach);
        }
        report(dinnerServedText());
    } else {
        setMotion(PetMotion::walk, 0);
        report(kind == PetMotion::eat ? walkingToFoodText() : walkingToWaterText());
    }
}

// A golden's elapsed is the total visit time; a drawn pet's restarts at 0 in each phase.
void LivingPetScene::careStep(double dt) {
    CareSession& visit = *care;
    CareBowl& bowl = *careBowl;
    visit.elapsed += dt;

    // A golden's drink simply lasts as long as the water clip, then returns to the idle clip.
    if (isGolden() && visit.kind == PetMotion::drink) {
        if (visit.elapsed >= clipTotal("water")) {
            endCareSession();
            setMotion(PetMotion::idle, 0);
            rig->showGoldenIdle(clock);
        }
        return;
    }

    if (isGolden() && visit.kind == PetMotion::eat) {
        const double total = clipTotal("food");
        // The looping preview wraps elapsed back into the clip instead of ending the visit.
        if (visit.elapsed >= total && loopFoodPreview) {
            visit.elapsed = std::fmod(visit.elapsed, total);
        } else if (visit.elapsed >= total) {
            rig->showGoldenIdle(clock);
            endCareSession();
            setMotion(PetMotion::idle, 0);
            report(fullTummyText());
            return;
        }
        const double e = visit.elapsed;
        // Phases follow the meal clip's timing: under 1 s approach, under 3 lower, under 7
        // consume, under 9 lift, then clear.
        visit.phase = e < 1   ? CarePhase::approach
                      : e < 3 ? CarePhase::lower
                      : e < 7 ? CarePhase::consume
                      : e < 9 ? CarePhase::lift
                              : CarePhase::clear;
        // Food drains from full at 3 s to empty at 7 s: at 5 s, 1 − 2 × 0.25 = 0.5.
        visit.remaining = std::clamp(1 - (e - 3) * 0.25, 0.0, 1.0);
        bowl.setAlpha(visit.phase == CarePhase::clear ? 0 : 1);
        bowl.setHidden(true);
        bowl.update(visit.phase == CarePhase::consume, visit.remaining, clock);
        return;
    }

    // A drawn pet's visit.
    bowl.setAlpha(1);
    // Each phase change restarts the phase clock and the distance walked.
    const auto nextPhase = [&visit](CarePhase phase) {
        visit.phase = phase;
        visit.elapsed = 0;
        visit.travelled = 0;
    };
    // Walks at 45 units per second and returns the gap before the step, so callers test arrival
    // against the gap left at the start of the frame.
    const auto walkTowards = [&](double x) {
        const double dx = x - rig->position().x();
        const double step = limited(dx, 45 * dt);
        moveRigX(rig->position().x() + step);
        visit.travelled += std::abs(step);
        return dx;
    };
    switch (visit.phase) {
    // The eat or drink motion starts only on arrival; the walk motion covers the approach.
    case CarePhase::approach:
        if (std::abs(walkTowards(visit.targetX)) < 1) {
            nextPhase(CarePhase::lower);
            setMotion(visit.kind, 0);
        }
        break;
    case CarePhase::lower: {
        // Smoothstep over 0.75 s: at g = 0.5 the lean is (3 − 1) × 0.25 = 0.5.
        const double g = std::min(visit.elapsed / 0.75, 1.0);
        careLean = (3 - 2 * g) * g * g;
        if (g >= 1) {
            nextPhase(CarePhase::consume);
        }
        break;
    }
    case CarePhase::consume: {
        const double duration = visit.kind == PetMotion::eat ? 5.5 : 5.0;
        // Food takes 5.5 s to finish, water 5.0; remaining never drops below 0.
        visit.remaining = std::max(1 - visit.elapsed / duration, 0.0);
        if (visit.remaining <= 0) {
            nextPhase(CarePhase::lift);
        }
        break;
    }
    case CarePhase::lift: {
        // The reverse smoothstep lifts the head back to 0 lean.
        const double l = std::min(visit.elapsed / 0.75, 1.0);
        careLean = 1 - (3 - 2 * l) * l * l;
        if (l >= 1) {
            nextPhase(CarePhase::returnHome);
            setMotion(PetMotion::walk, 0);
            report(returningText());
        }
        break;
    }
    case CarePhase::returnHome:
        // Snaps exactly onto home after coming within 1.
        if (std::abs(walkTowards(visit.home.x())) < 1) {
            moveRigX(visit.home.x());
            nextPhase(CarePhase::clear);
            setMotion(PetMotion::idle, 0);
            report(visit.kind == PetMotion::eat ? fullTummyText() : refreshedText());
        }
        break;
    case CarePhase::clear:
        // The bowl stays fully shown for 2 s, then fades over 0.5 s: at 2.25 s its alpha is 0.5.
        bowl.setAlpha(std::max(1 - 2 * std::max(visit.elapsed - 2, 0.0), 0.0));
        if (visit.elapsed >= 2.5) {
            endCareSession();
            setMotion(PetMotion::idle, 0);
            // Returns before the bowl update below, since the bowl has just been released.
            nextIdle = clock + 12;
            return;
        }
        break;
    }
    // Consuming animates only in the consume phase; remaining shows the level left.
    bowl.update(visit.phase == CarePhase::consume, visit.remaining, clock);
}

void LivingPetScene::endCareSession() {
    // Safe to call without a visit; stopActivities calls it each time.
    if (!care) {
        return;
    }
    // The rig goes back to the whole home point even mid-walk, and homeX follows it.
    const QPointF home = care->home;
    if (rig) {
        rig->setPosition(home);
    }
    homeX = home.x();
    // Only the slot holding this visit's bowl is cleared; the other bowl stays.
    if (foodBowl && foodBowl == careBowl) {
        foodBowl.reset();
    }
    if (waterBowl && waterBowl == careBowl) {
        waterBowl.reset();
    }
    if (careBowl) {
        careBowl->removeFromParent();
        careBowl.reset();
    }
    // The session is cleared before onCareFinished, so the handler sees no visit running.
    care.reset();
    careLean = 0;
    layoutBowls();
    if (onCareFinished) {
        onCareFinished();
    }
}

// Without a rig there is no ground or scale to place bowls against.
void LivingPetScene::layoutBowls() {
    if (!rig) {
        return;
    }
    const double g = growth_;
    const double s = sceneScale();
    // During a visit bowls stay laid out around the visit's home, not the walking pet.
    const double base = care ? care->home.x() : homeX;
    const double ground = groundY();
    const double width = size().width();
    // Food goes on the left (−1), water on the right (+1). With growth 1 and scale 0.94 each sits
    // 65.8 from a base of 150, at 84.2 and 215.8, kept 58.3 from the edges.
    for (const auto& [bowl, side] : {std::pair{foodBowl, -1.0}, std::pair{waterBowl, 1.0}}) {
        if (!bowl) {
            continue;
        }
        bowl->setScale(g * s);
        // A golden's food bowl is squashed and placed at the clip's bowl point, and stays hidden.
        if (isGolden() && bowl->kind == PetMotion::eat) {
            bowl->setXScale(bowl->xScale() * 0.7);
            bowl->setYScale(bowl->yScale() * 0.9);
            bowl->setPosition(base + kGoldenBowlX * g * s, ground + kGoldenBowlY * g * s);
            bowl->setHidden(true);
        } else {
            double x = base + side * 70 * g * s;
            x = std::min(x, width - 62 * g * s);
            x = std::max(x, 62 * g * s);
            bowl->setPosition(x, ground + 9 * g * s);
            // Previews hide every bowl except the one in use.
            bowl->setHidden(preview_ && bowl != careBowl);
        }
    }
}

// Jumps straight to eating beside the bowl: consume phase, full lean, no walk.
void LivingPetScene::startLoopingFoodPreview() {
    stopActivities();
    beginCare(PetMotion::eat);
    // beginCare leaves no session without a rig, hence the check.
    if (care) {
        care->phase = CarePhase::consume;
        care->elapsed = 0;
        moveRigX(care->targetX);
        careLean = 1;
        loopFoodPreview = true;
        setMotion(PetMotion::eat, 0);
    }
}

// --- ball play

QRectF LivingPetScene::playBounds() const {
    // The ball's flight limits come from PlayBall, using the scene size and ground line.
    return PlayBall::playBounds(size().width(), size().height(), groundY());
}

// The toy is chosen by toyID; any other id falls back to the purple striped ball. All toys get a
// white 2-wide outline and sit above the aim path.
stage::ShapeNodePtr LivingPetScene::makeToy() const {
    using stage::ShapeNode;
    // Adds a white rounded mark as a child of the toy.
    const auto stripe = [](stage::ShapeNode& toy, QSizeF size, double radius) {
        auto mark = ShapeNode::withRectOfSize(size, radius);
        mark->setFillColor(Qt::white);
        mark->setStrokeColor(Qt::transparent);
        toy.addChild(mark);
    };
    stage::ShapeNodePtr toy;
    if (toyID == QLatin1String("disc")) {
        toy = ShapeNode::withEllipseOfSize(QSizeF(34, 12));
        toy->setFillColor(SceneColor::rgb(0.36, 0.72, 0.59));
        stripe(*toy, QSizeF(2, 7), 1);
    } else if (toyID == QLatin1String("mouse")) {
        toy = ShapeNode::withEllipseOfSize(QSizeF(27, 17));
        toy->setFillColor(SceneColor::rgb(0.79, 0.88, 0.78));
        for (double x : {-5.0, 5.0}) {
            auto ear = ShapeNode::withCircleOfRadius(5);
            ear->setPosition(x, 8);
            ear->setFillColor(SceneColor::systemPink());
            ear->setStrokeColor(Qt::white);
            toy->addChild(ear);
        }
        QPainterPath tailPath;
        tailPath.moveTo(-13, 0);
        tailPath.quadTo(-26, -12, -26, 4);
        auto tailNode = ShapeNode::withPath(tailPath);
        tailNode->setStrokeColor(SceneColor::systemPink());
        tailNode->setLineWidth(2);
        toy->addChild(tailNode);
    } else if (toyID == QLatin1String("trail-ball")) {
        toy = ShapeNode::withCircleOfRadius(12);
        toy->setFillColor(SceneColor::rgb(0.91, 0.48, 0.36));
        stripe(*toy, QSizeF(2, 17), 0);
    } else {
        toy = ShapeNode::withCircleOfRadius(11);
        toy->setFillColor(SceneColor::rgb(0.66, 0.54, 0.84));
        stripe(*toy, QSizeF(2, 17), 0);
    }
    toy->setName(QStringLiteral("toy"));
    toy->setStrokeColor(Qt::white);
    toy->setLineWidth(2);
    toy->setZPosition(9);
    return toy;
}

void LivingPetScene::beginBallPlay() {
    // No play during previews or a care visit.
    if (preview_ || care) {
        return;
    }
    stopActivities();
    playMode = true;
    homeX = rig->position().x();
    layoutBowls();
    setMotion(PetMotion::idle, 0);

    const double width = size().width();
    const double floor = groundY() + 12;
    ballNode = makeToy();
    // The toy starts 90 from the rig toward the scene's middle, 30 from each edge: in a 320-wide
    // scene a rig at 100 puts it at 190.
    double x =
        width / 2 > rig->position().x() ? rig->position().x() + 90 : rig->position().x() - 90;
    x = std::max(std::min(x, width - 30), 30.0);
    ballNode->setPosition(x, floor);
    addChild(ballNode);
    ball = PlayBall{ballNode->position(), QPointF(0, 0), true};
    report(dragToThrowText());
}

bool LivingPetScene::ballHit(QPointF point) const {
    if (!ballNode) {
        return false;
    }
    const QPointF d = point - ballNode->position();
    // A press counts as on the ball within 19 units of its centre.
    return std::hypot(d.x(), d.y()) < 19;
}

bool LivingPetScene::beginAim(QPointF point) {
    // No new aim while the pet is chasing or bringing the ball back; during a bat the aim is
    // allowed and turns the pet idle.
    if (!playMode || !ballNode || !ballHit(point) || motion == PetMotion::chase ||
        motion == PetMotion::fetch) {
        return false;
    }
    // The throw starts from where the ball rests now, whatever point was pressed.
    aimingStart = ballNode->position();
    setMotion(PetMotion::idle, 0);
    return true;
}

void LivingPetScene::updateAim(QPointF point) {
    if (!aimingStart) {
        return;
    }
    if (aimNode) {
        aimNode->removeFromParent();
    }
    PlayBall flight{*aimingStart, PlayBall::throwVelocity(*aimingStart, point), false};
    const QRectF bounds = playBounds();
    QPainterPath dots;
    // Simulates 45 steps of 1/30 s (1.5 s of flight) and marks every third, giving 15 dots; each
    // call replaces the previous path.
    for (int step = 0; step < 45; ++step) {
        flight.step(1.0 / 30, bounds);
        if (step % 3 == 0) {
            dots.addEllipse(flight.position, 2, 2);
        }
    }
    aimNode = stage::ShapeNode::withPath(dots);
    aimNode->setName(QStringLiteral("aim"));
    aimNode->setFillColor(SceneColor::systemOrange());
    aimNode->setStrokeColor(Qt::transparent);
    aimNode->setZPosition(8);
    addChild(aimNode);
}

void LivingPetScene::throwBall(QPointF point) {
    if (!aimingStart) {
        return;
    }
    // The ball launches from the aim start with the velocity from the release point.
    ball = PlayBall{*aimingStart, PlayBall::throwVelocity(*aimingStart, point), false};
    aimingStart.reset();
    if (aimNode) {
        aimNode->removeFromParent();
        aimNode.reset();
    }
    setMotion(PetMotion::chase, 0);
}

void LivingPetScene::ballStep(double dt) {
    // The ball is changed on a copy and written back at the end, together with its node.
    PlayBall toy = *ball;
    const double width = size().width();
    const double ground = groundY();
    const double floor = ground + 12;

    // The ball flies only while chased or batted; while fetched it is carried.
    if (motion == PetMotion::chase || motion == PetMotion::bat) {
        toy.step(dt, playBounds());
    }
    // A bat lasts 1.7 s, then the ball is stopped on the floor line.
    if (motion == PetMotion::bat && clock >= stateUntil) {
        toy.velocity = QPointF(0, 0);
        toy.position.setY(floor);
        toy.landed = true;
        setMotion(PetMotion::idle, 0);
        report(pounceText());
    }
    // The fetch block runs before the chase block, so a catch made this frame starts its carry on
    // the next frame.
    if (motion == PetMotion::fetch) {
        const double dx = homeX - rig->position().x();
        moveRigX(rig->position().x() + limited(dx, 100 * dt));
        toy.position = QPointF(rig->position().x() + 23, ground - 12 + growth_ * 88);
        toy.velocity = QPointF(0, 0);
        if (std::abs(dx) < 2) {
            carry = false;
            // The ball is dropped 70 from home toward the scene's middle, 30 from each edge.
            double x = homeX < width / 2 ? homeX + 70 : homeX - 70;
            x = std::max(std::min(x, width - 30), 30.0);
            toy.position = QPointF(x, floor);
            toy.landed = true;
            setMotion(PetMotion::idle, 0);
            report(goodFetchText());
        }
    }
    if (motion == PetMotion::chase) {
        const double dx = toy.position.x() - rig->position().x();
        moveRigX(rig->position().x() + limited(dx, 120 * dt));
        // A catch needs the rig within 18 horizontally and the ball below ground + 40.
        if (std::abs(dx) < 18 && toy.position.y() < ground + 40) {
            if (breed_.species != QLatin1String("Cat")) {
                carry = true;
                setMotion(PetMotion::fetch, 0);
            } else {
                // Cats bat the ball away toward the middle with 180 sideways and 160 upward speed.
                toy.velocity = QPointF(width / 2 > rig->position().x() ? 180 : -180, 160);
                toy.landed = false;
                setMotion(PetMotion::bat, 1.7);
            }
        }
    }
    ball = toy;
    ballNode->setPosition(toy.position);
    // The ball spins against its sideways speed, 1/11 radian per unit: at 110 units per second,
    // −10 rad/s; carried balls do not spin.
    ballNode->setZRotation(ballNode->zRotation() + (carry ? 0 : (toy.velocity.x() / -11) * dt));
}

// --- naps

void LivingPetScene::sleep(const QString& bed) {
    // A second call while asleep is ignored, keeping the first bed.
    if (isSleeping) {
        return;
    }
    stopActivities();
    bedStyle = bed;
    isSleeping = true;
    // A tabby sleeps at home with no bed or label.
    if (isTabby()) {
        rig->setPosition(homeX, groundY());
        setMotion(PetMotion::sleep, 0);
        return;
    }
    // A missing or empty shop image falls back to a half-clear purple placeholder.
    if (const std::optional<QImage> picture = ShopArtwork::image(bed);
        picture && !picture->isNull()) {
        bedNode = stage::SpriteNode::create(
            stage::Texture::fromImage(*picture, QStringLiteral("bed:") + bed),
            bedSize(picture->size()));
    } else {
        QColor purple = SceneColor::systemPurple();
        purple.setAlphaF(0.5f);
        bedNode = PetRig::shapeSprite(QSizeF(118, 42), purple, true);
    }
    bedNode->setName(QStringLiteral("bed"));
    // Anchored at its bottom middle and drawn behind the pet.
    bedNode->setAnchorPoint(0.5, 0);
    bedNode->setPosition(rig->position().x(), groundY() - 3);
    bedNode->setScale(growth_ * sceneScale());
    bedNode->setZPosition(-2);
    addChild(bedNode);

    sleepLabel = stage::LabelNode::create(QStringLiteral("z z z"));
    sleepLabel->setFontName(QStringLiteral("AvenirNext-DemiBold"));
    sleepLabel->setFontSize(16);
    sleepLabel->setFontColor(SceneColor::rgb(0.49, 0.39, 0.71));
    sleepLabel->setZPosition(10);
    addChild(sleepLabel);

    setMotion(PetMotion::sleep, 0);
}

QSizeF LivingPetScene::bedSize(QSize picture) {
    // The bed is 148 wide and keeps its image's ratio, between 65 and 115 tall: 400 × 200 gives
    // 74, 400 × 100 gives 65.
    return QSizeF(148, std::clamp(148.0 * picture.height() / picture.width(), 65.0, 115.0));
}

void LivingPetScene::wakeUp() {
    // Does nothing when awake; stopActivities calls it each time.
    if (!isSleeping) {
        return;
    }
    isSleeping = false;
    if (bedNode) {
        bedNode->removeFromParent();
        bedNode.reset();
    }
    if (sleepLabel) {
        sleepLabel->removeFromParent();
        sleepLabel.reset();
    }
    setMotion(PetMotion::idle, 0);
    nextIdle = clock + 8;
}

// --- rig, size and layout

bool LivingPetScene::petHit(QPointF point) const {
    if (!rig) {
        return false;
    }
    // Asks the renderer whether any of the pet's own pixels lie within the tolerance, turned into
    // device pixels, around the point mapped into the same device picture.
    const Display d = displayOf(*this);
    return d.renderer.opaqueNear(*this, d.sceneToDevice, d.sceneToDevice.map(point),
                                 petHitTolerance * d.renderer.devicePixelRatio(), d.picture,
                                 petPictures(*this));
}

// Finds the device rectangle the pet actually paints and maps it back to scene units; empty
// without a rig or when nothing is painted.
QRectF LivingPetScene::petPaintedFrame() const {
    if (!rig) {
        return QRectF();
    }
    const Display d = displayOf(*this);
    const QRect painted =
        d.renderer.paintedRect(*this, d.sceneToDevice, d.picture, petPictures(*this));
    return painted.isNull() ? QRectF() : d.sceneToDevice.inverted().mapRect(QRectF(painted));
}

double LivingPetScene::sceneScale() const {
    if (preview_) {
        // A preview fits a 180 × 170 box at 98%: a 360 × 340 scene gives 1.96. Otherwise the scale
        // is 0.94.
        return std::min(size().height() / 170, size().width() / 180) * 0.98;
    }
    return 0.94;
}

double LivingPetScene::groundY() const {
    // A ground set by placeRig wins over every other rule.
    if (groundAnchor) {
        return *groundAnchor;
    }
    if (preview_) {
        // A preview centres a 168 × growth × scale tall pet, at least 8 from the edge: height 340
        // at growth 1 and scale 1.96 gives 5.36, so 8.
        return std::max((size().height() - 168 * growth_ * sceneScale()) / 2, 8.0);
    }
    return 12;
}

// Rescales and grounds the rig but keeps its x; bowls follow the new scale.
void LivingPetScene::layoutRig() {
    if (!rig) {
        return;
    }
    rig->setScale(growth_ * sceneScale());
    rig->setPosition(rig->position().x(), groundY());
    layoutBowls();
}

void LivingPetScene::placeRig(double x, double ground) {
    if (!rig) {
        return;
    }
    // From here on groundY returns this value instead of its own rule.
    groundAnchor = ground;
    rig->setPosition(x, ground);
    homeX = x;
    layoutBowls();
}

void LivingPetScene::didChangeSize(QSizeF oldSize) {
    // The base class handles the size first; without a rig there is nothing to lay out.
    stage::Scene::didChangeSize(oldSize);
    if (!rig) {
        return;
    }
    layoutRig();
    const double width = size().width();
    // Keeps x 75 from each edge; a scene narrower than 150 puts everything at 75.
    const auto clampX = [width](double x) { return std::max(std::min(x, width - 75), 75.0); };
    moveRigX(clampX(rig->position().x()));
    // Home is kept in range too, or the next frame would walk the pet back out.
    homeX = clampX(homeX);
    // A preview always centres the pet and its home.
    if (preview_) {
        homeX = width / 2;
        moveRigX(width / 2);
    }
    layoutBowls();
}
