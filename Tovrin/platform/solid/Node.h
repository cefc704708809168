#pragma once

#include "platform/solid/Camera.h"
#include "platform/solid/Geometry.h"
#include "platform/solid/Light.h"

#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

namespace solid {

class Node;
using NodePtr = std::shared_ptr<Node>;

// A node of a 3D scene: a position, an orientation and a scale in its
// parent's space, ordered children, and optionally a geometry, a camera or a
// light. Y is up; a camera and a light look down their node's local -Z.
//
// Euler angles are (x pitch, y yaw, z roll) in radians, applied roll first,
// then yaw, then pitch: R = Rx(pitch) * Ry(yaw) * Rz(roll). Setting them sets
// the orientation; setting an orientation (or looking at a point) sets them
// to an equivalent triple.
//
// The local transform applies, to a point of the node, first the scale, then
// the rotation, then the translation, so a child placed inside a scaled node
// lives in its scaled space. Normals go through the inverse transpose, so a
// scaled sphere shades as the ellipsoid it shows.
//
// A parent owns its children; a child refers back to its parent without
// owning it. Nodes of a scene are read and changed only inside the scene's
// transaction (see Transaction).
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodePtr create(const QString& name = QString());

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QVector3D position() const { return m_position; }
    void setPosition(const QVector3D& position) { m_position = position; }

    QVector3D eulerAngles() const { return m_euler; }
    void setEulerAngles(const QVector3D& angles);
    QQuaternion orientation() const { return m_orientation; }
    void setOrientation(const QQuaternion& orientation);

    QVector3D scale() const { return m_scale; }
    void setScale(const QVector3D& scale) { m_scale = scale; }

    const GeometryPtr& geometry() const { return m_geometry; }
    void setGeometry(GeometryPtr geometry) { m_geometry = std::move(geometry); }
    const CameraPtr& camera() const { return m_camera; }
    void setCamera(CameraPtr camera) { m_camera = std::move(camera); }
    const LightPtr& light() const { return m_light; }
    void setLight(LightPtr light) { m_light = std::move(light); }

    const std::vector<NodePtr>& children() const { return m_children; }
    Node* parent() const { return m_parent; }
    // Adds a child at the end; a child that has a parent is moved. Adding a
    // node to itself or to one of its descendants is refused (false).
    bool addChild(const NodePtr& child);
    void removeFromParent();

    // This node's space into its parent's.
    QMatrix4x4 localTransform() const;
    // This node's space into the scene's (the root's parent-less space).
    QMatrix4x4 worldTransform() const;
    QVector3D worldPosition() const;

    // Turns the node so that `localFront` (by default -Z) points at a point
    // of the scene, with its local up (+Y) turned as close to `worldUp` as it
    // can go. Where the front is the local up itself, or the direction runs
    // along `worldUp`, the node turns by the shortest rotation that aims the
    // front. A target at the node's own position leaves it unturned.
    void lookAt(const QVector3D& worldTarget, const QVector3D& worldUp = QVector3D(0, 1, 0),
                const QVector3D& localFront = QVector3D(0, 0, -1));

    // The Euler angles of a rotation, under the order above.
    static QVector3D eulerAnglesOf(const QQuaternion& orientation);
    static QQuaternion orientationOf(const QVector3D& eulerAngles);

private:
    QString m_name;
    QVector3D m_position;
    QVector3D m_euler;
    QQuaternion m_orientation;
    QVector3D m_scale{1, 1, 1};
    GeometryPtr m_geometry;
    CameraPtr m_camera;
    LightPtr m_light;
    Node* m_parent = nullptr;
    std::vector<NodePtr> m_children;
};

} // namespace solid
