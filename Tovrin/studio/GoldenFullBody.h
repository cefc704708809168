#pragma once

#include "platform/solid/Node.h"
#include "platform/solid/Scene.h"

#include <QColor>
#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

// A 3D movement prototype of the golden puppy, built from primitives only:
// ellipsoids for the body masses and the face, capsules stretched between
// joint points for the spine, the neck and the legs, and a dome mesh for
// each eyelid. It plays one 7-second movement: the eyes open, the hips rise
// to standing, the puppy goes down into a play bow (front legs straight and
// reaching forward, chest down, hips up), holds it and stands again.
//
// Scene units, +Y up; the puppy faces +Z and stands on the floor y = 0.
// Per-side lists hold the side at negative x first; legs are ordered front
// left, front right, hind left, hind right.
//
// pose() is a pure function of time: every call sets every animated node
// from the time alone. It opens no transaction itself; whoever poses a model
// that a view is drawing does so inside one.
class GoldenFullBody {
public:
    GoldenFullBody();
    GoldenFullBody(const GoldenFullBody&) = delete;
    GoldenFullBody& operator=(const GoldenFullBody&) = delete;

    // Moves the camera to the preset of that name ("Side", "Front"; any
    // other name gives the three-quarter view) looking at the puppy's middle.
    void setCameraAngle(const QString& name);
    // Sets every animated node for a time in seconds, clamped to 0 ... length.
    void pose(double time);

    // An ellipsoid of the given semi-axes (a unit sphere scaled), one matte
    // material of the colour, placed in the parent's space and added as its
    // last child.
    static solid::NodePtr addPart(const solid::NodePtr& parent, const QColor& color,
                                  const QVector3D& scale, const QVector3D& position);
    // Shapes a node into a capsule of radius `radius` from `from` to `to`
    // (points of the node's parent): a capsule at first use, afterwards only
    // resized (never shorter than its two caps) and re-aimed.
    void placeSegment(const solid::NodePtr& node, const QVector3D& from, const QVector3D& to,
                      double radius) const;

    // Where the cameras look.
    static QVector3D lookAtPoint() { return QVector3D(0, 0.85f, 0); }

    std::shared_ptr<solid::Scene> scene;
    solid::NodePtr root;
    solid::NodePtr camera;
    solid::NodePtr head, chest, hips, spine, neck, tail;
    std::vector<solid::NodePtr> limbs;
    std::vector<solid::NodePtr> paws;
    std::vector<solid::NodePtr> eyes;
    std::vector<solid::NodePtr> lids;
    QColor gold;
    QColor cream;
    double length = 7.0;
    // Whether the last pose held the bow with straight front legs.
    bool frontStraight = false;

private:
    void buildParts();
    void buildStage();
    solid::GeometryPtr eyelid(double open) const;
};
