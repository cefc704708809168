#pragma once

#include "platform/stage/Node.h"
#include "platform/stage/Shader.h"
#include "platform/stage/Texture.h"
#include "platform/stage/WarpGeometryGrid.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

namespace stage {

class SpriteNode;
using SpriteNodePtr = std::shared_ptr<SpriteNode>;

// A textured rectangle of `size` points. The anchor point, in unit
// coordinates of the sprite (0 to 1, y up), is the point placed at the
// node's position: (0.5, 0.5) centres it, (0.5, 0) stands it on its bottom
// centre. Without a texture the sprite is filled with its colour.
//
// Colour blend: with a texture, the texture's colour moves toward the
// sprite's colour by colorBlendFactor (at 1 the texture's shape is filled
// with the colour); the colour's own alpha is not used. The node's alpha
// applies on top. A shader replaces all of this with its own output; a warp
// grid then deforms what the shader (or the texture) gives.
class SpriteNode : public Node {
public:
    SpriteNode();
    // Size taken from the texture.
    explicit SpriteNode(TexturePtr texture);
    SpriteNode(TexturePtr texture, QSizeF size);
    SpriteNode(const QColor& color, QSizeF size);

    static SpriteNodePtr create() { return std::make_shared<SpriteNode>(); }
    static SpriteNodePtr create(TexturePtr texture) {
        return std::make_shared<SpriteNode>(std::move(texture));
    }
    static SpriteNodePtr create(TexturePtr texture, QSizeF size) {
        return std::make_shared<SpriteNode>(std::move(texture), size);
    }
    static SpriteNodePtr create(const QColor& color, QSizeF size) {
        return std::make_shared<SpriteNode>(color, size);
    }

    // Changing the texture keeps the size.
    const TexturePtr& texture() const { return m_texture; }
    void setTexture(TexturePtr texture) { m_texture = std::move(texture); }

    QSizeF size() const { return m_size; }
    void setSize(QSizeF size) { m_size = size; }
    void setSize(qreal width, qreal height) { m_size = QSizeF(width, height); }

    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(QPointF anchor) { m_anchorPoint = anchor; }
    void setAnchorPoint(qreal x, qreal y) { m_anchorPoint = QPointF(x, y); }

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    qreal colorBlendFactor() const { return m_colorBlendFactor; }
    void setColorBlendFactor(qreal factor) { m_colorBlendFactor = factor; }

    const ShaderPtr& shader() const { return m_shader; }
    void setShader(ShaderPtr shader) { m_shader = std::move(shader); }

    const WarpGeometryGridPtr& warpGeometry() const { return m_warp; }
    void setWarpGeometry(WarpGeometryGridPtr grid) { m_warp = std::move(grid); }

    // (-anchor.x * width, -anchor.y * height, width, height).
    QRectF contentRect() const override;

private:
    TexturePtr m_texture;
    QSizeF m_size;
    QPointF m_anchorPoint{0.5, 0.5};
    QColor m_color{Qt::white};
    qreal m_colorBlendFactor = 0;
    ShaderPtr m_shader;
    WarpGeometryGridPtr m_warp;
};

} // namespace stage
