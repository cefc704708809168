#pragma once

#include "platform/stage/Node.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

namespace stage {

class ShapeNode;
using ShapeNodePtr = std::shared_ptr<ShapeNode>;

// A path filled and stroked with antialiasing. The path is in the node's
// coordinates (y up): moveTo, lineTo, quadTo, cubicTo and closeSubpath of a
// QPainterPath. By default the fill is clear and the stroke white, 1 point
// wide. The frame covers the path's bounds, widened by half the line width
// while the shape is stroked.
class ShapeNode : public Node {
public:
    ShapeNode() = default;
    explicit ShapeNode(const QPainterPath& path);

    static ShapeNodePtr create() { return std::make_shared<ShapeNode>(); }
    static ShapeNodePtr withPath(const QPainterPath& path);
    // A rectangle of that size centred on the node's origin, with rounded
    // corners when cornerRadius > 0.
    static ShapeNodePtr withRectOfSize(QSizeF size, qreal cornerRadius = 0);
    // A rectangle given in node coordinates.
    static ShapeNodePtr withRect(const QRectF& rect, qreal cornerRadius = 0);
    // An ellipse of that size centred on the origin.
    static ShapeNodePtr withEllipseOfSize(QSizeF size);
    // An ellipse inscribed in a rectangle given in node coordinates.
    static ShapeNodePtr withEllipseInRect(const QRectF& rect);
    static ShapeNodePtr withCircleOfRadius(qreal radius);

    const QPainterPath& path() const { return m_path; }
    void setPath(const QPainterPath& path) { m_path = path; }

    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color) { m_strokeColor = color; }
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width) { m_lineWidth = width; }
    Qt::PenCapStyle lineCap() const { return m_lineCap; }
    void setLineCap(Qt::PenCapStyle cap) { m_lineCap = cap; }
    Qt::PenJoinStyle lineJoin() const { return m_lineJoin; }
    void setLineJoin(Qt::PenJoinStyle join) { m_lineJoin = join; }

    bool isFilled() const { return m_fillColor.alpha() > 0; }
    bool isStroked() const { return m_strokeColor.alpha() > 0 && m_lineWidth > 0; }

    QRectF contentRect() const override;

private:
    QPainterPath m_path;
    QColor m_fillColor{Qt::transparent};
    QColor m_strokeColor{Qt::white};
    qreal m_lineWidth = 1;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    Qt::PenJoinStyle m_lineJoin = Qt::MiterJoin;
};

} // namespace stage
