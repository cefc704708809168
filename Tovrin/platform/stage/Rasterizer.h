#pragma once

#include "platform/stage/Sampler.h"
#include "platform/stage/ShaderSpan.h"

#include <QImage>
#include <QPointF>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <vector>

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
    // Shades a run of a row: one premultiplied ARGB32 pixel per pixel.
    using SpanFragment = std::function<void(const ShaderSpan& span, uint32_t* out)>;

    explicit Rasterizer(QImage& target);

    // Restricts drawing to a pixel rectangle of the target.
    void setClip(const QRect& clip);

    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Fragment& fragment,
                      float opacity) const;
    // The same a run of pixels at a time.
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                      const SpanFragment& fragment, float opacity) const;
    // The same with bilinear texture samples (packed, faster).
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Sampler& sampler,
                      float opacity) const;
    // The parallelogram a b c d as the triangles a b c and a c d (the same
    // pixels), drawn a whole row at a time where the two halves meet.
    void drawQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                  const SpanFragment& fragment, float opacity) const;
    void drawQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                  const Sampler& sampler, float opacity) const;

private:
    // Calls shadeRow(line, span) for each covered run of a row, `line`
    // pointing at the run's first pixel.
    struct Setup;
    template <typename ShadeRow>
    void raster(const Vertex& a, const Vertex& b, const Vertex& c, ShadeRow&& shadeRow) const;
    template <typename ShadeRow>
    void rasterQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                    ShadeRow&& shadeRow) const;
    template <typename Shade> auto runShader(Shade&& shade, float opacity) const;

    QImage& m_target;
    QRect m_clip;
    mutable std::vector<uint32_t> m_run; // one run's shaded pixels
};

} // namespace stage
