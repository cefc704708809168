/*
 * Builds shape nodes from common outlines and works out the frame a shape covers; the centred
 * factories put the outline's centre on the node's origin.
 */
#include "platform/stage/ShapeNode.h"

namespace stage {

ShapeNode::ShapeNode(const QPainterPath& path) : m_path(path) {}

ShapeNodePtr ShapeNode::withPath(const QPainterPath& path) {
    return std::make_shared<ShapeNode>(path);
}

ShapeNodePtr ShapeNode::withRectOfSize(QSizeF size, qreal cornerRadius) {
    // A size of 40 by 20 becomes the rectangle from (-20, -10) to (20, 10).
    return withRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()),
                    cornerRadius);
}

ShapeNodePtr ShapeNode::withRect(const QRectF& rect, qreal cornerRadius) {
    QPainterPath path;
    // A radius of zero or less gives sharp corners; the radius is in node units, not a fraction of
    // the size.
    if (cornerRadius > 0) {
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    } else {
        path.addRect(rect);
    }
    return withPath(path);
}

ShapeNodePtr ShapeNode::withEllipseOfSize(QSizeF size) {
    return withEllipseInRect(
        QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
}

ShapeNodePtr ShapeNode::withEllipseInRect(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return withPath(path);
}

ShapeNodePtr ShapeNode::withCircleOfRadius(qreal radius) {
    return withEllipseOfSize(QSizeF(2 * radius, 2 * radius));
}

QRectF ShapeNode::contentRect() const {
    if (m_path.isEmpty()) {
        return QRectF();
    }
    QRectF bounds = m_path.boundingRect();
    if (isStroked()) {
        const qreal half = m_lineWidth / 2;
        bounds.adjust(-half, -half, half, half);
    }
    if (bounds.isNull()) {
        // A single point still has a place.
        bounds.setSize(QSizeF(1e-9, 1e-9));
    }
    return bounds;
}

} // namespace stage
