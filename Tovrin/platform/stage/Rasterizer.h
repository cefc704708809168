#pragma once

#include "platform/stage/Sampler.h"

#include <QImage>
#include <QPointF>
#include <QVector4D>

#include <functional>

namespace stage {

// Draws textured triangles into a premultiplied ARGB32 picture: a pixel is
// covered when its centre lies inside (top-left fill rule, so triangles that
// share an edge cover each pixel exactly once and leave no seams); its colour
// comes from the texture coordinate interpolated at that centre. Source-over
// with a constant opacity.
class Rasterizer {
public:
    struct Vertex {
        QPointF position; // picture pixels, y down
        QPointF uv;       // texture coordinates, y up
    };
    using Fragment = std::function<QVector4D(float u, float v)>;

    explicit Rasterizer(QImage& target);

    // Restricts drawing to a pixel rectangle of the target.
    void setClip(const QRect& clip);

    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Fragment& fragment,
                      float opacity) const;
    // The same with bilinear texture samples (packed, faster).
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Sampler& sampler,
                      float opacity) const;

private:
    template <typename Shade>
    void raster(const Vertex& a, const Vertex& b, const Vertex& c, Shade&& shade) const;

    QImage& m_target;
    QRect m_clip;
};

} // namespace stage
