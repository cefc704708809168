#pragma once

#include "PetStyle.h"
#include "Pose.h"

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

class QPainter;

// The articulated pet: body parts are paths hung on a skeleton of joints (hip, chest,
// head, shoulders, haunches, paws) that a Pose places. Draws with the root (the point on
// the ground under the seated pet) at the painter's origin, in puppet units with y up:
// the caller's painter transform maps those units to the picture.
class Puppet {
public:
    explicit Puppet(PetStyle style);

    // withTail false leaves the tail out, for pictures that draw it on a layer of its own.
    void draw(QPainter& p, const Pose& pose, bool withTail = true) const;

    // Points of the posed body in root coordinates (y up), for props held or touched.
    QPointF mouthPoint(const Pose& pose) const;
    QPointF headCentre(const Pose& pose) const;
    QPointF frontPaw(const Pose& pose, bool right) const;
    // Centre of an eye (the one at +spread in the head's own frame when `plus`).
    QPointF eyeCentre(const Pose& pose, bool plus) const;

    const PetStyle& style() const { return style_; }

    // The middle of the body (hip, chest and head) along the ground from the root, in
    // the direction the pet faces. A turn that keeps it in place does not jump sideways.
    static double bodyCentre(const Pose& pose);
    // The pose as drawn: halfway through a turn (facing near 0) the pet faces the viewer,
    // or shows its back when `away` is set.
    static Pose shown(const Pose& pose);

    // A convex blob around a set of circles: the puppet's basic soft shape.
    struct Circle {
        QPointF c;
        double r;
    };
    static QPainterPath blob(std::initializer_list<Circle> circles);
    // A curved limb or tail: a quadratic curve swept with a width that runs w0 -> w1.
    static QPainterPath tapered(QPointF a, QPointF ctrl, QPointF b, double w0, double w1);
    // Fills a shape the puppet's way: a soft vertical gradient of the colour, outlined
    // (pen 0: no outline). For parts drawn apart from the puppet.
    void fill(QPainter& p, const QPainterPath& path, const QColor& c, double pen = 3.0) const;

private:
    struct Joints {
        QPointF hip, chest, head;
        double bodyAng;
    };
    Joints joints(const Pose& pose) const;
    QTransform rootTransform(const Pose& pose, const Joints& j) const;
    QTransform headTransform(const Pose& pose, const Joints& j) const;

    void drawTail(QPainter& p, const Pose& pose, const Joints& j) const;
    void drawBody(QPainter& p, const Pose& pose, const Joints& j) const;
    void drawHindLeg(QPainter& p, const Pose& pose, const Joints& j, int side) const;
    void drawFrontLeg(QPainter& p, const Pose& pose, const Joints& j, int side) const;
    void drawHead(QPainter& p, const Pose& pose) const;
    void drawFace(QPainter& p, const Pose& pose, const QPainterPath& head) const;
    void drawEars(QPainter& p, const Pose& pose, bool behind) const;
    void drawEye(QPainter& p, const Pose& pose, QPointF c, double size) const;
    void drawCollar(QPainter& p, const Pose& pose) const;

    PetStyle style_;
};
