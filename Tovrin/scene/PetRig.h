#pragma once

#include "model/Breed.h"
#include "model/PetMotion.h"
#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"
#include "scene/CarePhase.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class GoldenReferenceRig;
class GoldenFoodRig;
class KittenReactionRig;

class PetRig;
using PetRigPtr = std::shared_ptr<PetRig>;

// The companion's body: the puppy's and the kitten's clip rigs, and for every
// other breed a cartoon pet drawn from soft-shaded ovals, seated and facing
// the viewer. Built once per breed and posed every frame as a pure function
// of the scene clock. The rig's origin stands on the ground line.
class PetRig : public stage::Node {
public:
    explicit PetRig(const Breed& breed);
    ~PetRig() override;
    static PetRigPtr create(const Breed& breed) { return std::make_shared<PetRig>(breed); }

    // A shaded oval (or rounded rectangle with corner radius 8) of that size,
    // filled with a three-colour gradient of `color`. Each distinct shape is
    // rendered once per process and shared by every sprite made afterwards.
    static stage::SpriteNodePtr shapeSprite(QSizeF size, const QColor& color, bool oval);
    // How many shape textures have been rendered so far (for the cache's tests).
    static int shapeTexturesRendered();

    // Returns the puppy to its idle loop at scene time `time`.
    void showGoldenIdle(double time);

    // Poses the rig for one frame. `cursor` is relative to (the rig's x, 100)
    // in scene coordinates, `mouthTarget` in the rig's own coordinates.
    void pose(PetMotion motion, std::optional<QPointF> cursor, std::optional<QPointF> mouthTarget,
              double time, double blink, double lean, double foodElapsed,
              std::optional<CarePhase> foodPhase);

    // Seconds until the kitten's idle loop reaches the pose an automatic
    // action starts from (0 without a kitten rig).
    double kittenAlignmentDelay(bool tailChase, double time) const;
    // Seconds until the puppy's idle loop wraps (0 without a puppy rig).
    double goldenLoopRemaining(double time) const;

    stage::NodePtr torso;
    stage::NodePtr head;
    stage::NodePtr tail;
    stage::NodePtr leftEar;
    stage::NodePtr rightEar;
    stage::NodePtr leftEye;
    stage::NodePtr rightEye;
    stage::NodePtr leftPupil;
    stage::NodePtr rightPupil;
    stage::NodePtr leftPaw;
    stage::NodePtr rightPaw;
    stage::NodePtr mouth;
    stage::NodePtr tongue;
    std::shared_ptr<GoldenReferenceRig> golden;
    std::shared_ptr<GoldenFoodRig> goldenFood;
    std::shared_ptr<KittenReactionRig> kitten;
    QString species;
    stage::SpriteNodePtr shadow;

    // The coat and accent colours of a breed id.
    static QColor coatColor(const QString& breedID);
    static QColor accentColor(const QString& breedID);

private:
    void buildDrawnParts(const Breed& breed);
    void poseDrawnParts(PetMotion motion, std::optional<QPointF> cursor,
                        std::optional<QPointF> mouthTarget, double time, double blink, double lean);
};
