#include "platform/stage/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

inline void blendOver(uint32_t& dst, uint32_t src) {
    const uint32_t sa = src >> 24;
    if (sa == 255) {
        dst = src;
    } else if (src != 0) {
        dst = src + byteMul(dst, 255 - sa);
    }
}

inline uint32_t pack(const QVector4D& c, float opacity) {
#if defined(__SSE2__)
    // r, g, b, a -> b, g, r, a lanes, scaled to bytes, each colour channel
    // kept at most alpha (premultiplied-valid), rounded and packed.
    const __m128 rgba = _mm_set_ps(c.w(), c.x(), c.y(), c.z());
    __m128 v = _mm_mul_ps(rgba, _mm_set1_ps(opacity * 255.0f));
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
#else
    auto channel = [opacity](float v) -> uint32_t {
        const float s = std::clamp(v * opacity * 255.0f, 0.0f, 255.0f);
        return static_cast<uint32_t>(s + 0.5f);
    };
    const uint32_t a = channel(c.w());
    const uint32_t r = std::min(channel(c.x()), a);
    const uint32_t g = std::min(channel(c.y()), a);
    const uint32_t b = std::min(channel(c.z()), a);
    return (a << 24) | (r << 16) | (g << 8) | b;
#endif
}

} // namespace

Rasterizer::Rasterizer(QImage& target) : m_target(target), m_clip(target.rect()) {}

void Rasterizer::setClip(const QRect& clip) {
    m_clip = clip.intersected(m_target.rect());
}

template <typename Shade>
void Rasterizer::raster(const Vertex& va, const Vertex& vb, const Vertex& vc, Shade&& shade) const {
    Fixed a = snap(va.position), b = snap(vb.position), c = snap(vc.position);
    int64_t area = edge(a, b, c.x, c.y);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Pixels whose centres (x + 0.5) can lie inside.
    int x0 = static_cast<int>(std::floor(static_cast<double>(minX) / subpixel - 0.5));
    int x1 = static_cast<int>(std::ceil(static_cast<double>(maxX) / subpixel - 0.5));
    int y0 = static_cast<int>(std::floor(static_cast<double>(minY) / subpixel - 0.5));
    int y1 = static_cast<int>(std::ceil(static_cast<double>(maxY) / subpixel - 0.5));
    x0 = std::max(x0, m_clip.left());
    y0 = std::max(y0, m_clip.top());
    x1 = std::min(x1, m_clip.right());
    y1 = std::min(y1, m_clip.bottom());
    if (x0 > x1 || y0 > y1) {
        return;
    }
    const bool tieA = ownsTies(b, c), tieB = ownsTies(c, a), tieC = ownsTies(a, b);
    // Edge function steps per pixel.
    const int64_t stepAx = -(c.y - b.y) * subpixel, stepAy = (c.x - b.x) * subpixel;
    const int64_t stepBx = -(a.y - c.y) * subpixel, stepBy = (a.x - c.x) * subpixel;
    const int64_t stepCx = -(b.y - a.y) * subpixel, stepCy = (b.x - a.x) * subpixel;
    const int64_t px0 = x0 * subpixel + subpixel / 2;
    const int64_t py0 = y0 * subpixel + subpixel / 2;
    int64_t rowA = edge(b, c, px0, py0);
    int64_t rowB = edge(c, a, px0, py0);
    int64_t rowC = edge(a, b, px0, py0);
    // Texture coordinates are an affine function of the pixel centre, solved
    // from the exact (unsnapped) vertices, so a quad's two triangles and a
    // pre-scaled picture of the same quad sample at the same coordinates.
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
    double uA, uB, uC, vA, vB, vC;
    solve(t0.x(), t1.x(), t2.x(), uA, uB, uC);
    solve(t0.y(), t1.y(), t2.y(), vA, vB, vC);
    const qsizetype stride = m_target.bytesPerLine();
    uchar* bits = m_target.bits();
    const int64_t tA = tieA ? 0 : 1, tB = tieB ? 0 : 1, tC = tieC ? 0 : 1;
    const int64_t last = x1 - x0;
    for (int y = y0; y <= y1; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bits + y * stride);
        // The covered span of this row: each edge function, linear in x,
        // must reach its threshold (0 where the edge owns ties, else 1).
        int64_t kMin = 0, kMax = last;
        limitSpan(rowA, stepAx, tA, kMin, kMax);
        limitSpan(rowB, stepBx, tB, kMin, kMax);
        limitSpan(rowC, stepCx, tC, kMin, kMax);
        const double cy = y + 0.5;
        const double uRow = uB * cy + uC, vRow = vB * cy + vC;
        for (int64_t k = kMin; k <= kMax; ++k) {
            const int x = x0 + static_cast<int>(k);
            const double cx = x + 0.5;
            shade(line[x], static_cast<float>(uA * cx + uRow), static_cast<float>(vA * cx + vRow));
        }
        rowA += stepAy;
        rowB += stepBy;
        rowC += stepCy;
    }
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                              const Fragment& fragment, float opacity) const {
    raster(a, b, c,
           [&](uint32_t& dst, float u, float v) { blendOver(dst, pack(fragment(u, v), opacity)); });
}

void Rasterizer::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c,
                              const Sampler& sampler, float opacity) const {
    const uint32_t op = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    if (op == 0) {
        return;
    }
    if (op == 255) {
        raster(a, b, c, [&](uint32_t& dst, float u, float v) {
            blendOver(dst, sampler.samplePacked(u, v));
        });
    } else {
        raster(a, b, c, [&](uint32_t& dst, float u, float v) {
            blendOver(dst, byteMul(sampler.samplePacked(u, v), op));
        });
    }
}

} // namespace stage
