#pragma once

#include "platform/stage/Node.h"
#include "platform/stage/Scene.h"
#include "platform/stage/Texture.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>

namespace stage {

// Draws a node tree in software into premultiplied ARGB32 pictures.
// Deterministic: the same tree, size and pixel ratio give the same pixels.
//
// Sprites are rasterized at pixel centres (no antialiasing at their edges)
// with bilinear sampling; sprites that are only scaled and moved are drawn
// from a picture already scaled to the display, kept in the shared texture
// cache (cropped to the part that covers anything), so a sprite drawn again
// and again costs one blit of its visible part. Shapes and labels
// are drawn by QPainter with antialiasing.
class Renderer {
public:
    Renderer() = default;

    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(qreal ratio) { m_devicePixelRatio = ratio > 0 ? ratio : 1; }

    // Draws mix shaders through their per-pixel function instead of the
    // layered fast path (used to check that both give the same pixels).
    bool forcesGeneralShaderPath() const { return m_forceGeneral; }
    void setForcesGeneralShaderPath(bool force) { m_forceGeneral = force; }
    // Skips the cache of pre-scaled pictures (benchmarks of the cold path).
    bool usesScaledCache() const { return m_useScaledCache; }
    void setUsesScaledCache(bool use) { m_useScaledCache = use; }

    // The scene over its background colour. `crop` is a rectangle in scene
    // coordinates (y up); by default the scene's whole size. The picture is
    // crop size x pixel ratio pixels (rounded), with that pixel ratio set.
    QImage renderScene(const Scene& scene, std::optional<QRectF> crop = std::nullopt) const;
    // A node and its subtree in the node's own coordinates (its position,
    // scale and rotation are not applied; its alpha is). `crop` defaults to
    // the node's accumulated frame in its own coordinates. A hidden node
    // gives a transparent picture.
    QImage renderNode(const Node& node, std::optional<QRectF> crop = std::nullopt) const;
    // renderNode (or renderScene for a scene) as a texture, named
    // "rendered:<node name>".
    TexturePtr textureFromNode(const Node& node, std::optional<QRectF> crop = std::nullopt) const;

    // Draws `root`'s subtree into `target` (which is not cleared), mapping
    // root coordinates with `rootToDevice` (y up to the picture's y down,
    // pixel ratio included). The root's own transform is not applied.
    // Returns the pixels the drawing may have changed (a bound, never less).
    QRect draw(QImage& target, const Node& root, const QTransform& rootToDevice) const;

    // Picks the nodes that take part in a question about a drawing; a node
    // it refuses leaves out its whole subtree.
    using NodeFilter = std::function<bool(const Node&)>;

    // Questions about what draw() would paint of `root`'s subtree with
    // `rootToDevice`, asked without drawing all of it. `picture` is the
    // device rectangle of the whole drawing (a view's picture): pictures
    // already scaled for it are reused, not decoded again, and what drawing
    // would scale is scaled once and kept for it.
    //
    // Whether the drawing is at least half opaque at some pixel whose centre
    // lies within `radius` device pixels of `devicePoint`.
    bool opaqueNear(const Node& root, const QTransform& rootToDevice, QPointF devicePoint,
                    qreal radius, const QRect& picture, const NodeFilter& counts) const;
    // The device pixels the drawing covers: the painted part of pictures
    // drawn from scaled copies, the content bounds of everything else. Null
    // when nothing is drawn.
    QRect paintedRect(const Node& root, const QTransform& rootToDevice, const QRect& picture,
                      const NodeFilter& counts) const;

    // A cheap signature of what drawing `root` would show: node kinds and
    // identities, transforms, alphas, colours, texture identities, uniform
    // values, warp grids, shapes and texts. Equal signatures draw the same
    // picture.
    static uint64_t signature(const Node& root);

    // root coordinates (y up) -> picture pixels (y down) for a crop rectangle.
    static QTransform deviceTransform(const QRectF& crop, qreal devicePixelRatio);

private:
    qreal m_devicePixelRatio = 1;
    bool m_forceGeneral = false;
    bool m_useScaledCache = true;
};

} // namespace stage
