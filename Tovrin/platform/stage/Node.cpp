/*
 * Implements the scene graph's tree edits, transforms, frames and hit testing. Parents hold their
 * children as shared pointers and each child keeps a raw pointer back, so every edit keeps both
 * sides in step. Transforms compose child-first up the parent chain. Frames are unions of content
 * rectangles mapped into the parent. Hit testing walks the tree with the point carried down
 * through inverse local transforms, then sorts the hits front to back.
 */
#include "platform/stage/Node.h"

#include "platform/stage/CropNode.h"
#include "platform/stage/Scene.h"

#include <algorithm>
#include <numeric>

namespace stage {

Node::Node() = default;

// Children that outlive this node, because others still share them, would otherwise point at a
// destroyed parent.
Node::~Node() {
    for (const NodePtr& child : m_children) {
        child->m_parent = nullptr;
    }
}

Scene* Node::scene() const {
    const Node* node = this;
    while (node->m_parent) {
        node = node->m_parent;
    }
    // The const_cast is needed because the root was reached through const pointers but a mutable
    // Scene* is returned.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

bool Node::addChild(const NodePtr& child) {
    return insertChild(child, static_cast<int>(m_children.size()));
}

bool Node::insertChild(const NodePtr& child, int index) {
    // inParentHierarchy(child) is true when the child is this node or one of its ancestors, so
    // adopting it would close a cycle.
    if (!child || child.get() == this || inParentHierarchy(child.get())) {
        return false;
    }
    // The local copy keeps the child alive while removeFromParent drops the old parent's
    // reference, which may be the last one.
    NodePtr keep = child;
    keep->removeFromParent();
    // The index is clamped after the removal, because a move within the same parent shrinks the
    // list first. For example, -3 becomes 0 and 100 becomes the end.
    index = std::clamp(index, 0, static_cast<int>(m_children.size()));
    m_children.insert(m_children.begin() + index, keep);
    keep->m_parent = this;
    return true;
}

void Node::removeFromParent() {
    if (!m_parent) {
        return;
    }
    // Erasing from the parent's list may release the last owner of this node. The lock holds it
    // until the method returns, when the node is shared.
    NodePtr self = weak_from_this().lock(); // stay alive until we are done
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const NodePtr& n) { return n.get() == this; });
    Node* parent = m_parent;
    // The back pointer is cleared before the erase, so nothing sees a node that is listed but
    // parentless, or the reverse.
    m_parent = nullptr;
    if (it != siblings.end()) {
        parent->m_children.erase(it);
    }
}

void Node::removeAllChildren() {
    std::vector<NodePtr> old;
    old.swap(m_children);
    for (const NodePtr& child : old) {
        child->m_parent = nullptr;
    }
}

NodePtr Node::childNodeWithName(const QString& name) const {
    for (const NodePtr& child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

bool Node::inParentHierarchy(const Node* ancestor) const {
    for (const Node* node = this; node; node = node->m_parent) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

QTransform Node::localTransform() const {
    QTransform t;
    t.translate(m_position.x(), m_position.y());
    if (m_zRotation != 0) {
        t.rotateRadians(m_zRotation);
    }
    t.scale(m_xScale, m_yScale);
    return t;
}

QTransform Node::sceneTransform() const {
    QTransform t = localTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The root's own transform is never applied, so the result is in the root's coordinates
        // rather than its parent's.
        if (p->m_parent) {
            t = t * p->localTransform();
        }
    }
    return t;
}

QRectF Node::contentRect() const {
    return QRectF();
}

QRectF Node::frame() const {
    const QRectF content = contentRect();
    if (content.isNull()) {
        return QRectF(m_position, QSizeF(0, 0));
    }
    // For a rotated node this is the axis-aligned box around the rotated content, so it can be
    // larger than the content.
    return localTransform().mapRect(content);
}

QRectF Node::accumulatedInOwnCoordinates(bool& any) const {
    QRectF result;
    any = false;
    const QRectF content = contentRect();
    if (!content.isNull()) {
        result = content;
        any = true;
    }
    for (const NodePtr& child : m_children) {
        if (child->m_hidden) {
            continue;
        }
        bool childAny = false;
        const QRectF inChild = child->accumulatedInOwnCoordinates(childAny);
        if (!childAny) {
            continue;
        }
        const QRectF mapped = child->localTransform().mapRect(inChild);
        // `any` keeps a null rectangle out of the union. The first piece found is taken as it is
        // rather than united with an empty result.
        result = any ? result.united(mapped) : mapped;
        any = true;
    }
    return result;
}

QRectF Node::calculateAccumulatedFrame() const {
    bool any = false;
    const QRectF own = accumulatedInOwnCoordinates(any);
    if (!any) {
        return QRectF(m_position, QSizeF(0, 0));
    }
    // The subtree is united in the node's own coordinates and mapped once, so a rotated subtree is
    // boxed only at this last step.
    return localTransform().mapRect(own);
}

namespace {
// The transform from a node to the root of its tree, the root's own
// transform included (so unrelated trees compare in one space).
QTransform toRoot(const Node& node) {
    QTransform t;
    for (const Node* n = &node; n; n = n->parent()) {
        t = t * n->localTransform();
    }
    return t;
}
} // namespace

QPointF Node::convertPointFrom(QPointF point, const Node& node) const {
    const QPointF inRoot = toRoot(node).map(point);
    return toRoot(*this).inverted().map(inRoot);
}

QPointF Node::convertPointTo(QPointF point, const Node& node) const {
    return node.convertPointFrom(point, *this);
}

bool Node::containsPoint(QPointF pointInParent) const {
    const QRectF content = contentRect();
    if (content.isNull()) {
        return false;
    }
    // This tests the bounding frame, so the corners of a box around rotated content also count as
    // hits.
    return frame().contains(pointInParent);
}

void Node::collectHits(QPointF pointInSelf, qreal z, qreal alpha, std::vector<NodePtr>& out,
                       std::vector<std::pair<qreal, int>>& keys, int& order) const {
    if (const auto* crop = dynamic_cast<const CropNode*>(this)) {
        // The mask's accumulated frame is compared with the point in this crop's coordinates. A
        // miss ends the walk for the whole subtree.
        if (crop->maskNode() &&
            !crop->maskNode()->calculateAccumulatedFrame().contains(pointInSelf)) {
            return;
        }
    }
    for (const NodePtr& child : m_children) {
        if (child->m_hidden) {
            continue;
        }
        const qreal childAlpha = alpha * child->m_alpha;
        const qreal childZ = z + child->m_zPosition;
        // Every visible child takes an order number whether or not it is hit, so numbers follow
        // tree order across the whole walk.
        const int myOrder = order++;
        if (childAlpha > 0 && child->containsPoint(pointInSelf)) {
            out.push_back(child);
            keys.emplace_back(childZ, myOrder);
        }
        bool invertible = false;
        const QTransform inverse = child->localTransform().inverted(&invertible);
        // The walk descends even when the child itself was missed, because its descendants can lie
        // outside its frame. Non-invertible children, such as those scaled to zero, are skipped
        // along with their subtrees.
        if (invertible && childAlpha > 0) {
            child->collectHits(inverse.map(pointInSelf), childZ, childAlpha, out, keys, order);
        }
    }
}

std::vector<NodePtr> Node::nodesAtPoint(QPointF point) const {
    std::vector<NodePtr> hits;
    std::vector<std::pair<qreal, int>> keys;
    int order = 0;
    collectHits(point, 0, 1, hits, keys, order);
    std::vector<size_t> idx(hits.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Hits sort by higher global z first, then by later tree order. For example, two siblings at z
    // 0 with orders 1 and 2 come out as 2, then 1.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        if (keys[a].first != keys[b].first) {
            return keys[a].first > keys[b].first;
        }
        return keys[a].second > keys[b].second;
    });
    std::vector<NodePtr> sorted;
    sorted.reserve(hits.size());
    for (size_t i : idx) {
        sorted.push_back(hits[i]);
    }
    return sorted;
}

NodePtr Node::nodeAtPoint(QPointF point) const {
    auto hits = nodesAtPoint(point);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace stage
