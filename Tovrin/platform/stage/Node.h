#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <vector>

namespace stage {

class Scene;
class Node;
using NodePtr = std::shared_ptr<Node>;

// A node of the scene graph. Coordinates are points with y up; a node's
// position is in its parent's coordinates. The local transform applies, to a
// point of the node, first the scale (a negative scale mirrors), then the
// rotation (zRotation, radians, counter-clockwise), then the translation.
//
// Drawing order: a node's global z is the sum of the zPositions from the
// root down to it; nodes draw in increasing global z, ties in tree order
// (a parent before its children, children in the order they were added).
// Alpha multiplies down the tree. A hidden node hides its whole subtree:
// its descendants are neither drawn, nor hit by nodesAtPoint, nor counted in
// an accumulated frame, whatever their own hidden flag says.
//
// Nodes are shared objects (std::shared_ptr); a parent owns its children and
// a child refers back to its parent without owning it.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QPointF position() const { return m_position; }
    void setPosition(QPointF position) { m_position = position; }
    void setPosition(qreal x, qreal y) { m_position = QPointF(x, y); }

    qreal zPosition() const { return m_zPosition; }
    void setZPosition(qreal z) { m_zPosition = z; }

    qreal xScale() const { return m_xScale; }
    void setXScale(qreal s) { m_xScale = s; }
    qreal yScale() const { return m_yScale; }
    void setYScale(qreal s) { m_yScale = s; }
    // Sets both scales.
    void setScale(qreal s) { m_xScale = m_yScale = s; }

    // Radians, counter-clockwise (y up).
    qreal zRotation() const { return m_zRotation; }
    void setZRotation(qreal radians) { m_zRotation = radians; }

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha) { m_alpha = alpha; }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    // Children, in drawing order among equal z.
    const std::vector<NodePtr>& children() const { return m_children; }
    Node* parent() const { return m_parent; }
    // The scene at the root of this node's tree, if the root is a scene.
    Scene* scene() const;

    // Adds a child at the end. A child that already has a parent is moved.
    // Adding a node to itself or to one of its own descendants is refused
    // (it would make a cycle) and returns false.
    bool addChild(const NodePtr& child);
    bool insertChild(const NodePtr& child, int index);
    void removeFromParent();
    void removeAllChildren();
    // The first direct child with this name, or null.
    NodePtr childNodeWithName(const QString& name) const;
    bool inParentHierarchy(const Node* ancestor) const;

    // Maps this node's coordinates into its parent's.
    QTransform localTransform() const;
    // Maps this node's coordinates into the root's (the scene's).
    QTransform sceneTransform() const;

    // The rectangle of the node's own content in its own coordinates; empty
    // (a null QRectF) for nodes that draw nothing themselves.
    virtual QRectF contentRect() const;
    // The node's own content in its parent's coordinates (the bounding box of
    // the transformed content rectangle). A node without content has a
    // zero-sized frame at its position.
    QRectF frame() const;
    // In the parent's coordinates: the union of the node's own frame and the
    // accumulated frames of its visible children. Nodes without content add
    // nothing; when nothing in the subtree has content, a zero-sized rect at
    // the position. A hidden node's accumulated frame still covers its own
    // content (asking about it directly), but hidden descendants add nothing.
    QRectF calculateAccumulatedFrame() const;

    // Converts a point given in `node`'s coordinates into this node's, and a
    // point of this node into `node`'s. Both nodes should share a root; if
    // they do not, their roots are taken to coincide.
    QPointF convertPointFrom(QPointF point, const Node& node) const;
    QPointF convertPointTo(QPointF point, const Node& node) const;

    // Whether a point in the parent's coordinates lies in the node's frame.
    bool containsPoint(QPointF pointInParent) const;

    // The descendants (not this node) under a point given in this node's
    // coordinates, front to back (highest global z first, later in tree
    // order first among ties). Only nodes that would be drawn count: not
    // hidden, no hidden ancestor, accumulated alpha above 0, with content
    // whose frame contains the point. Inside a crop node with a mask, a point
    // outside the mask's accumulated frame hits none of its children.
    std::vector<NodePtr> nodesAtPoint(QPointF point) const;

    // The top node at a point, or null.
    NodePtr nodeAtPoint(QPointF point) const;

private:
    void collectHits(QPointF pointInSelf, qreal z, qreal alpha, std::vector<NodePtr>& out,
                     std::vector<std::pair<qreal, int>>& keys, int& order) const;
    QRectF accumulatedInOwnCoordinates(bool& any) const;

    QString m_name;
    QPointF m_position;
    qreal m_zPosition = 0;
    qreal m_xScale = 1;
    qreal m_yScale = 1;
    qreal m_zRotation = 0;
    qreal m_alpha = 1;
    bool m_hidden = false;
    Node* m_parent = nullptr;
    std::vector<NodePtr> m_children;
};

} // namespace stage
