/*
 * Sets up a sprite's texture, size and colour, and places its rectangle around the anchor point.
 */
#include "platform/stage/SpriteNode.h"

namespace stage {

SpriteNode::SpriteNode() = default;

SpriteNode::SpriteNode(TexturePtr texture)
    : m_texture(std::move(texture)), m_size(m_texture ? m_texture->size() : QSizeF()) {}

SpriteNode::SpriteNode(TexturePtr texture, QSizeF size)
    : m_texture(std::move(texture)), m_size(size) {}

SpriteNode::SpriteNode(const QColor& color, QSizeF size) : m_size(size), m_color(color) {}

QRectF SpriteNode::contentRect() const {
    // Anchor (0.25, 0.5) with size 100 by 50 gives (-25, -25, 100, 50).
    return QRectF(-m_anchorPoint.x() * m_size.width(), -m_anchorPoint.y() * m_size.height(),
                  m_size.width(), m_size.height());
}

} // namespace stage
