#include "platform/solid/Node.h"

#include <QMatrix3x3>

#include <algorithm>
#include <cmath>

namespace solid {

Node::Node() = default;

Node::~Node() {
    for (const NodePtr& child : m_children) {
        child->m_parent = nullptr;
    }
}

NodePtr Node::create(const QString& name) {
    auto node = std::make_shared<Node>();
    node->setName(name);
    return node;
}

QQuaternion Node::orientationOf(const QVector3D& e) {
    // R = Rx * Ry * Rz: the roll is applied first.
    return QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(e.x())) *
           QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(e.y())) *
           QQuaternion::fromAxisAndAngle(0, 0, 1, qRadiansToDegrees(e.z()));
}

QVector3D Node::eulerAnglesOf(const QQuaternion& orientation) {
    // With R = Rx(a) Ry(b) Rz(c): m02 = sin b, m12 = -sin a cos b,
    // m22 = cos a cos b, m01 = -cos b sin c, m00 = cos b cos c.
    const QMatrix3x3 m = orientation.normalized().toRotationMatrix();
    const float sb = std::clamp(m(0, 2), -1.0f, 1.0f);
    const float b = std::asin(sb);
    if (std::abs(sb) < 0.99999f) {
        return QVector3D(std::atan2(-m(1, 2), m(2, 2)), b, std::atan2(-m(0, 1), m(0, 0)));
    }
    // Yaw at a quarter turn: pitch and roll turn about one axis; put it all
    // in the pitch.
    return QVector3D(std::atan2(m(2, 1), m(1, 1)), b, 0);
}

void Node::setEulerAngles(const QVector3D& angles) {
    m_euler = angles;
    m_orientation = orientationOf(angles);
}

void Node::setOrientation(const QQuaternion& orientation) {
    m_orientation = orientation.normalized();
    m_euler = eulerAnglesOf(m_orientation);
}

bool Node::addChild(const NodePtr& child) {
    if (!child) {
        return false;
    }
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == child.get()) {
            return false;
        }
    }
    const NodePtr keep = child;
    child->removeFromParent();
    child->m_parent = this;
    m_children.push_back(keep);
    return true;
}

void Node::removeFromParent() {
    if (!m_parent) {
        return;
    }
    auto& siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const NodePtr& n) { return n.get() == this; });
    m_parent = nullptr;
    if (it != siblings.end()) {
        siblings.erase(it); // may release this node: touch nothing after
    }
}

QMatrix4x4 Node::localTransform() const {
    QMatrix4x4 m;
    m.translate(m_position);
    m.rotate(m_orientation);
    m.scale(m_scale);
    return m;
}

QMatrix4x4 Node::worldTransform() const {
    QMatrix4x4 m = localTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        m = p->localTransform() * m;
    }
    return m;
}

QVector3D Node::worldPosition() const {
    return worldTransform().map(QVector3D(0, 0, 0));
}

void Node::lookAt(const QVector3D& worldTarget, const QVector3D& worldUp,
                  const QVector3D& localFront) {
    // Work in the parent's space, where the orientation lives.
    QMatrix4x4 parentWorld;
    if (m_parent) {
        parentWorld = m_parent->worldTransform();
    }
    bool invertible = true;
    const QMatrix4x4 toParent = parentWorld.inverted(&invertible);
    if (!invertible) {
        return;
    }
    const QVector3D target = toParent.map(worldTarget);
    const QVector3D up = toParent.mapVector(worldUp).normalized();
    const QVector3D direction = (target - m_position).normalized();
    const QVector3D front = localFront.normalized();
    if (direction.isNull() || front.isNull()) {
        return;
    }
    // First aim the front (shortest rotation, antiparallel included), then
    // roll about the aim so the local up leans toward the world's up.
    QQuaternion q = QQuaternion::rotationTo(front, direction);
    const QVector3D localUp(0, 1, 0);
    const QVector3D aimedUp = q.rotatedVector(localUp);
    const QVector3D upAcross = up - QVector3D::dotProduct(up, direction) * direction;
    const QVector3D aimedAcross = aimedUp - QVector3D::dotProduct(aimedUp, direction) * direction;
    constexpr float tiny = 1e-6f;
    if (upAcross.lengthSquared() > tiny && aimedAcross.lengthSquared() > tiny) {
        const QVector3D a = aimedAcross.normalized();
        const QVector3D b = upAcross.normalized();
        const float angle =
            std::atan2(QVector3D::dotProduct(direction, QVector3D::crossProduct(a, b)),
                       QVector3D::dotProduct(a, b));
        q = QQuaternion::fromAxisAndAngle(direction, qRadiansToDegrees(angle)) * q;
    }
    setOrientation(q);
}

} // namespace solid
