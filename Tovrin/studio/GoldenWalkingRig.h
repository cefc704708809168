#pragma once

#include "studio/GoldenPawPose.h"

#include "platform/stage/CropNode.h"
#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"
#include "scene/FrameSource.h"

#include <array>
#include <utility>
#include <vector>

// A procedural four-legged walking puppy made of eight picture parts,
// facing toward negative x. Travelled distance drives the gait, one cycle
// per 54 points: a planted paw slides back exactly as far as the rig moves,
// so it keeps its place on the ground. Each leg is a two-segment chain from
// hip to paw placed by inverse kinematics; the body bobs twice per cycle,
// head and ears sway with the step and the tail wags on its own clock. A
// stop blend moves every paw to its rest point.
//
// Legs: 0 near front, 1 far front, 2 near hind, 3 far hind. The nodes always
// exist; without the eight parts none is added to the rig, which then
// shows nothing, though posing still reports the gait in `contacts`.
class GoldenWalkingRig : public stage::Node {
public:
    static constexpr double cycleLength = 54;
    static constexpr double stanceFraction = 0.72;
    static constexpr std::array<double, 4> legPhases{0.25, 0.75, 0, 0.5};
    static constexpr std::array<std::pair<double, double>, 4> footRests{
        {{-48, 9}, {-27, 15}, {57, 9}, {75, 15}}};
    static constexpr double upperLength = 49;
    static constexpr double lowerLength = 47;
    static constexpr double maximumReach = 95.8;
    static constexpr double swingLift = 18;

    // `parts` replaces the bundle's parts (tests); by default GoldenWalkingParts'.
    explicit GoldenWalkingRig(const FrameList* parts = nullptr);

    // Poses the rig at travelled distance d (points), time t (seconds, the
    // tail's wag) and stop s (0 walking to 1 standing on the rest points).
    void pose(double distance, double time, double stop);
    // Where the gait puts a leg's paw at distance d, and whether it stands.
    // A leg index outside 0 to 3 is a programming error.
    static std::pair<bool, QPointF> footPosition(int leg, double distance);
    // The knee of a two-segment leg from `hip` to the paw target `foot`;
    // `bend` +1 bends it toward the tail (front legs), −1 toward the head.
    static QPointF kneePosition(QPointF hip, QPointF foot, double bend);

    stage::SpriteNodePtr torso;
    stage::NodePtr head;
    stage::SpriteNodePtr tail;
    std::array<stage::SpriteNodePtr, 2> ears;
    std::array<stage::SpriteNodePtr, 4> upper;
    std::array<stage::SpriteNodePtr, 4> lower;
    std::array<stage::SpriteNodePtr, 4> paws;
    std::vector<stage::CropNodePtr> joints;
    stage::CropNodePtr rump;
    std::vector<GoldenPawPose> contacts;

private:
    stage::SpriteNodePtr headSprite_;
};

using GoldenWalkingRigPtr = std::shared_ptr<GoldenWalkingRig>;
