#pragma once

#include "model/Breed.h"
#include "model/PetMotion.h"
#include "platform/stage/LabelNode.h"
#include "platform/stage/Scene.h"
#include "platform/stage/ShapeNode.h"
#include "platform/stage/SpriteNode.h"
#include "scene/CareBowl.h"
#include "scene/CareSession.h"
#include "scene/PetRig.h"
#include "scene/PlayBall.h"
#include "scene/SceneRandom.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LivingPetScene;
using LivingPetScenePtr = std::shared_ptr<LivingPetScene>;

// The scene the companion lives in: its rig, what it is doing and until when,
// the deadlines of its automatic behaviours, care visits to a bowl, ball play
// and naps. Everything runs on the scene's own clock, which advances only
// while frames are rendered (at most 1/15 s per frame). Main thread only.
//
// The fields are open to the scene's users: the shell, the studio previews
// and the checks read them, and the checks set deadlines directly to stage a
// situation. Breed, growth and preview have setters because they lay the rig
// out again.
class LivingPetScene : public stage::Scene {
public:
    explicit LivingPetScene(QSizeF size, std::shared_ptr<SceneRandom> random = nullptr);
    ~LivingPetScene() override;
    static LivingPetScenePtr create(QSizeF size, std::shared_ptr<SceneRandom> random = nullptr) {
        return std::make_shared<LivingPetScene>(size, std::move(random));
    }

    // --- state
    PetRigPtr rig;
    const Breed& breed() const { return breed_; }
    void setBreed(const Breed& breed);
    std::optional<double> groundAnchor;
    double growth() const { return growth_; }
    void setGrowth(double growth);
    bool preview() const { return preview_; }
    void setPreview(bool preview);
    std::function<void(const QString&)> onStatus;
    std::function<void()> onCareFinished;
    std::optional<CareSession> care;
    bool loopFoodPreview = false;
    CareBowlPtr careBowl;
    CareBowlPtr foodBowl;
    CareBowlPtr waterBowl;
    double careLean = 0;
    PetMotion motion = PetMotion::idle;
    bool playMode = false;
    bool isSleeping = false;
    QString toyID = QStringLiteral("cloud-ball");
    QString bedStyle = QStringLiteral("nest");
    stage::SpriteNodePtr bedNode;
    stage::LabelNodePtr sleepLabel;
    std::optional<QPointF> cursor;
    double lastTime = 0;
    double clock = 0;
    double stateUntil = 0;
    double nextIdle = 7;
    double nextBlink = 2;
    double blinkStart = -10;
    bool pendingPetting = false;
    std::optional<double> pendingAutomaticScratch;
    double nextKittenScratch = 75;
    double nextKittenYawn = 180;
    std::optional<double> pendingAutomaticYawn;
    double nextKittenSelfPlay = 15;
    bool nextAutomaticIsTailChase = true;
    std::optional<double> pendingAutomaticSelfPlay;
    double nextSniffWalk = 300;
    double nextRoll = 300;
    double nextSniff = 60;
    double nextGrooming = 30;
    double walkTarget = 0;
    double homeX = 0;
    stage::ShapeNodePtr ballNode;
    stage::ShapeNodePtr aimNode;
    std::optional<PlayBall> ball;
    std::optional<QPointF> aimingStart;
    bool carry = false;
    // Where the scene's random numbers come from (tests substitute their own).
    std::shared_ptr<SceneRandom> random;

    // --- motion control
    void rebuildRig();
    void setMotion(PetMotion motion, double duration);
    // Plays a motion under the refusal and queueing rules; refused motions
    // change nothing.
    void react(PetMotion motion);
    // Ends whatever runs (nap, care visit, ball play) and returns to idle.
    void stopActivities();
    // The blink amount of the current frame, 0 to 1.
    double blinkAmount() const;

    // --- per-frame update
    void update(double currentTime) override;
    void startSniffWalk();

    // --- care visits
    void beginCare(PetMotion kind);
    void endCareSession();
    void layoutBowls();
    void startLoopingFoodPreview();

    // --- ball play
    void beginBallPlay();
    bool ballHit(QPointF point) const;
    bool beginAim(QPointF point);
    void updateAim(QPointF point);
    void throwBall(QPointF point);
    // The rectangle the toy stays in for the current size and ground line.
    QRectF playBounds() const;

    // --- naps
    void sleep(const QString& bed);
    void wakeUp();
    // The size of a bed drawn from a picture: 148 points wide, its height
    // following the picture's proportions within 65 to 115 points.
    static QSizeF bedSize(QSize picture);

    // --- rig, size and layout
    // How far, in points, from the pet's picture a point still counts as on
    // the pet: enough to catch a tail tip or an ear.
    static constexpr double petHitTolerance = 3;
    // Whether the point lies within petHitTolerance of a pixel where the
    // pet's own pictures (the rig's sprites, the clip sprite, the drawn
    // parts) are at least half opaque as drawn. The shadow, the bowls, the
    // bed and the nap label never count.
    bool petHit(QPointF point) const;
    // The part of the scene the pet's own pictures paint (as for petHit);
    // null without a rig or when nothing of it is drawn.
    QRectF petPaintedFrame() const;
    double sceneScale() const;
    double groundY() const;
    void layoutRig();
    void placeRig(double x, double groundY);
    void didChangeSize(QSizeF oldSize) override;

    // Status texts of care visits and ball play.
    static const QString& dinnerServedText();
    static const QString& walkingToFoodText();
    static const QString& walkingToWaterText();
    static const QString& returningText();
    static const QString& fullTummyText();
    static const QString& refreshedText();
    static const QString& dragToThrowText();
    static const QString& goodFetchText();
    static const QString& pounceText();

private:
    void report(const QString& text);
    bool isGolden() const;
    bool isTabby() const;
    void careStep(double dt);
    void ballStep(double dt);
    void automaticBehaviours(double dt);
    double fixedDuration(PetMotion motion) const;
    stage::ShapeNodePtr makeToy() const;
    void moveRigX(double x);

    Breed breed_;
    double growth_ = 1.0;
    bool preview_ = false;
    double blink_ = 0;
};
