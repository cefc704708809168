#include "platform/stage/Rasterizer.h"
#include "platform/stage/SourceOver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stage {

namespace {

// Vertex positions are snapped to 1/256 pixel and the edge functions run in
// exact integer arithmetic, so two triangles sharing an edge agree exactly
// on which pixel centres lie on which side.
constexpr int64_t subpixel = 256;

struct Fixed {
    int64_t x;
    int64_t y;
};

Fixed snap(QPointF p) {
    return {static_cast<int64_t>(std::llround(p.x() * subpixel)),
            static_cast<int64_t>(std::llround(p.y() * subpixel))};
}

int64_t edge(const Fixed& a, const Fixed& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels exactly on an edge belong to one of the two triangles that share
// it: the one that sees the edge going "down" (or left when horizontal).
bool ownsTies(const Fixed& a, const Fixed& b) {
    const int64_t dy = b.y - a.y;
    const int64_t dx = b.x - a.x;
    return dy > 0 || (dy == 0 && dx < 0);
}

int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [kMin, kMax] to the k with w0 + k * step >= threshold.
void limitSpan(int64_t w0, int64_t step, int64_t threshold, int64_t& kMin, int64_t& kMax) {
    if (step == 0) {
        if (w0 < threshold) {
            kMin = 1;
            kMax = 0;
        }
    } else if (step > 0) {
        kMin = std::max(kMin, -floorDiv(w0 - threshold, step)); // ceil((t - w0) / step)
    } else {
        kMax = std::min(kMax, floorDiv(w0 - threshold, -step));
    }
}

inline uint32_t byteMul(uint32_t x, uint32_t a) {
    return scalePixel(x, a);
}

inline uint32_t pack(const QVector4D& c, float opacity) {
    return packPremultiplied(c, opacity);
}

} // namespace

Rasterizer::Rasterizer(QImage& target) : m_target(target), m_clip(target.rect()) {}

void Rasterizer::setClip(const QRect& clip) {
    m_clip = clip.intersected(m_target.rect());
}

// One triangle set up for drawing: its edge functions at the first pixel
// centre of its clipped bounding box, their steps, and the affine map from
// pixel centres to texture coordinates.
struct Rasterizer::Setup {
    bool empty = true;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    int64_t rowA = 0, rowB = 0, rowC = 0;
    int64_t stepAx = 0, stepAy = 0, stepBx = 0, stepBy = 0, stepCx = 0, stepCy = 0;
    int64_t tA = 0, tB = 0, tC = 0;
    double uA = 0, uB = 0, uC = 0, vA = 0, vB = 0, vC = 0;

    Setup(const Vertex& va, const Vertex& vb, const Vertex& vc, const QRect& clip) {
        Fixed a = snap(va.position), b = snap(vb.position), c = snap(vc.position);
        int64_t area = edge(a, b, c.x, c.y);
        if (area == 0) {
            return;
        }
        if (area < 0) {
            std::swap(b, c);
        }
        const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        // Pixels whose centres (x + 0.5) can lie inside.
        x0 = static_cast<int>(std::floor(static_cast<double>(minX) / subpixel - 0.5));
        x1 = static_cast<int>(std::ceil(static_cast<double>(maxX) / subpixel - 0.5));
        y0 = static_cast<int>(std::floor(static_cast<double>(minY) / subpixel - 0.5));
        y1 = static_cast<int>(std::ceil(static_cast<double>(maxY) / subpixel - 0.5));
        x0 = std::max(x0, clip.left());
        y0 = std::max(y0, clip.top());
        x1 = std::min(x1, clip.right());
        y1 = std::min(y1, clip.bottom());
        if (x0 > x1 || y0 > y1) {
            return;
        }
        // Edge function steps per pixel.
        stepAx = -(c.y - b.y) * subpixel, stepAy = (c.x - b.x) * subpixel;
        stepBx = -(a.y - c.y) * subpixel, stepBy = (a.x - c.x) * subpixel;
        stepCx = -(b.y - a.y) * subpixel, stepCy = (b.x - a.x) * subpixel;
        const int64_t px0 = x0 * subpixel + subpixel / 2;
        const int64_t py0 = y0 * subpixel + subpixel / 2;
        rowA = edge(b, c, px0, py0);
        rowB = edge(c, a, px0, py0);
        rowC = edge(a, b, px0, py0);
        // Each edge function must reach 0 where the edge owns ties, else 1.
        tA = ownsTies(b, c) ? 0 : 1;
        tB = ownsTies(c, a) ? 0 : 1;
        tC = ownsTies(a, b) ? 0 : 1;
        // Texture coordinates are an affine function of the pixel centre,
        // solved from the exact (unsnapped) vertices, so a quad's two
        // triangles and a pre-scaled picture of the same quad sample at the
        // same coordinates.
        const QPointF p0 = va.position, p1 = vb.position, p2 = vc.position;
        const QPointF t0 = va.uv, t1 = vb.uv, t2 = vc.uv;
        const double ex1 = p1.x() - p0.x(), ey1 = p1.y() - p0.y();
        const double ex2 = p2.x() - p0.x(), ey2 = p2.y() - p0.y();
        const double det = ex1 * ey2 - ex2 * ey1;
        if (det == 0) {
            return;
        }
        auto solve = [&](double f0, double f1, double f2, double& ax, double& ay, double& c) {
            ax = ((f1 - f0) * ey2 - (f2 - f0) * ey1) / det;
            ay = ((f2 - f0) * ex1 - (f1 - f0) * ex2) / det;
            c = f0 - ax * p0.x() - ay * p0.y();
        };
        solve(t0.x(), t1.x(), t2.x(), uA, uB, uC);
        solve(t0.y(), t1.y(), t2.y(), vA, vB, vC);
        empty = false;
    }

    // The covered pixels [first, last] of row y (first > last when none).
    void row(int y, int& first, int& last) const {
        if (empty || y < y0 || y > y1) {
            first = 1;
            last = 0;
            return;
        }
        const int64_t dy = y - y0;
        int64_t kMin = 0, kMax = x1 - x0;
        limitSpan(rowA + dy * stepAy, stepAx, tA, kMin, kMax);
        limitSpan(rowB + dy * stepBy, stepBx, tB, kMin, kMax);
        limitSpan(rowC + dy * stepCy, stepCx, tC, kMin, kMax);
        first = x0 + static_cast<int>(kMin);
        last = x0 + static_cast<int>(kMax);
    }

    ShaderSpan span(int y, int first, int last) const {
        const double cy = y + 0.5, cx = first + 0.5;
        return {uA * cx + uB * cy + uC, vA * cx + vB * cy + vC, uA, vA, last - first + 1};
    }
};

template <typename ShadeRow>
void Rasterizer::raster(const Vertex& va, const Vertex& vb, const Vertex& vc,
                        ShadeRow&& shadeRow) const {
    const Setup t(va, vb, vc, m_clip);
    if (t.empty) {
        return;
    }
    const qsizetype stride = m_target.bytesPerLine();
    uchar* bits = m_target.bits();
    for (int y = t.y0; y <= t.y1; ++y) {
        int first, last;
        t.row(y, first, last);
        if (first <= last) {
            auto* line = reinterpret_cast<uint32_t*>(bits + y * stride);
            shadeRow(line + first, t.span(y, first, last));
        }
    }
}

template <typename ShadeRow>
void Rasterizer::rasterQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                            ShadeRow&& shadeRow) const {
    const Setup t1(a, b, c, m_clip), t2(a, c, d, m_clip);
    if (t1.empty && t2.empty) {
        return;
    }
    const qsizetype stride = m_target.bytesPerLine();
    uchar* bits = m_target.bits();
    const int yFirst = t1.empty ? t2.y0 : t2.empty ? t1.y0 : std::min(t1.y0, t2.y0);
    const int yLast = t1.empty ? t2.y1 : t2.empty ? t1.y1 : std::max(t1.y1, t2.y1);
    for (int y = yFirst; y <= yLast; ++y) {
        int f1, l1, f2, l2;
        t1.row(y, f1, l1);
        t2.row(y, f2, l2);
        auto* line = reinterpret_cast<uint32_t*>(bits + y * stride);
        if (f1 <= l1 && f2 <= l2 && (l1 + 1 == f2 || l2 + 1 == f1)) {
            // The two halves of the row meet at the diagonal: one run.
            const int first = std::min(f1, f2), last = std::max(l1, l2);
            shadeRow(line + first, t1.span(y, first, last));
            continue;
        }
        if (f1 <= l1) {
            shadeRow(line + f1, t1.span(y, f1, l1));
        }
        if (f2 <= l2) {
            shadeRow(line + f2, t2.span(y, f2, l2));
        }
    }
}

// Shading a run into a buffer, then over the target.
template <typename Shade> auto Rasterizer::runShader(Shade&& shade, float opacity) const {
    const uint32_t op = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    return [this, shade, op](uint32_t* line, const ShaderSpan& span) {
        if (op == 0) {
            return;
        }
        if (m_run.size() < static_cast<size_t>(span.count)) {
            m_run.resize(static_cast<size_t>(span.count));
        }
        uint32_t* src = m_run.data();
        shade(span, src);
        if (op == 255) {
            for (int i = 0; i < span.count; ++i) {
                blendOver(line[i], src[i]);
            }
        } else {
            for (int i = 0; i < span.count; ++i) {
                blendOver(line[i], byteMul(src[i], op));
            }
        }
    };
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                              const Fragment& fragment, float opacity) const {
    raster(a, b, c, [&](uint32_t* line, const ShaderSpan& span) {
        for (int i = 0; i < span.count; ++i) {
            blendOver(line[i], pack(fragment(span.uAt(i), span.vAt(i)), opacity));
        }
    });
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                              const SpanFragment& fragment, float opacity) const {
    raster(a, b, c,
           runShader([&](const ShaderSpan& span, uint32_t* out) { fragment(span, out); }, opacity));
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                              const Sampler& sampler, float opacity) const {
    raster(a, b, c,
           runShader([&](const ShaderSpan& span, uint32_t* out) { sampler.sampleSpan(span, out); },
                     opacity));
}

void Rasterizer::drawQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                          const SpanFragment& fragment, float opacity) const {
    rasterQuad(
        a, b, c, d,
        runShader([&](const ShaderSpan& span, uint32_t* out) { fragment(span, out); }, opacity));
}

void Rasterizer::drawQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                          const Sampler& sampler, float opacity) const {
    rasterQuad(
        a, b, c, d,
        runShader([&](const ShaderSpan& span, uint32_t* out) { sampler.sampleSpan(span, out); },
                  opacity));
}

} // namespace stage
