#include "platform/solid/ShadowMap.h"

#include "platform/solid/FastMath.h"
#include "platform/solid/TriangleSetup.h"
#include "platform/solid/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solid {

namespace {

// How sharply the exponential separates depths (over the normalised range 0
// to 1): large enough that an occluder darkens a point just behind it, small
// enough for single floats.
constexpr float sharpness = 80.0f;
constexpr int bandRows = 32; // rows per job of the map's raster and blur

} // namespace

void ShadowMap::build(const QVector3D& light, const std::vector<QVector3D>& positions,
                      const std::vector<uint32_t>& triangles, const std::vector<Plane>& floors,
                      float blurRadius, WorkerPool& pool) {
    m_active = false;
    if (triangles.empty()) {
        return;
    }
    QVector3D low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::max());
    QVector3D high = -low;
    for (uint32_t index : triangles) {
        const QVector3D& p = positions[index];
        low =
            QVector3D(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = QVector3D(std::max(high.x(), p.x()), std::max(high.y(), p.y()),
                         std::max(high.z(), p.z()));
    }
    const QVector3D centre = (low + high) / 2;
    const float radius = (high - low).length() / 2;
    const float distance = (centre - light).length();
    if (!std::isfinite(radius) || !std::isfinite(distance) || distance <= radius * 1.01f) {
        return;
    }
    const QVector3D direction = (centre - light) / distance;
    const QVector3D up = std::abs(direction.y()) > 0.99f ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
    m_lightView.setToIdentity();
    m_lightView.lookAt(light, centre, up);
    // The casters' sphere just fills the map, with room for the blur to
    // fade out before the edge.
    const int r = std::clamp(static_cast<int>(std::lround(blurRadius)), 0, size / 8);
    const float half = size / 2.0f;
    m_tanHalf = radius / std::sqrt(distance * distance - radius * radius) * half / (half - r - 2);
    m_border = static_cast<float>(r + 1);
    m_near = distance - radius;
    m_range = 2 * radius;
    m_map.assign(static_cast<size_t>(size) * size, 1.0f);
    m_cover.assign(m_map.size(), 0.0f);
    m_work.resize(m_map.size());
    rasterize(positions, triangles, floors, pool);
    blur(m_map, r, pool);
    blur(m_cover, r, pool);
    m_active = true;
}

void ShadowMap::rasterize(const std::vector<QVector3D>& positions,
                          const std::vector<uint32_t>& triangles, const std::vector<Plane>& floors,
                          WorkerPool& pool) {
    // Project every caster vertex: texel coordinates, and 1 / depth, which
    // is affine across a triangle in the map.
    const size_t vertexCount = positions.size();
    std::vector<float> u(vertexCount), v(vertexCount), invW(vertexCount);
    std::vector<bool> used(vertexCount, false);
    for (uint32_t index : triangles) {
        used[index] = true;
    }
    const float half = size / 2.0f;
    for (size_t i = 0; i < vertexCount; ++i) {
        if (!used[i]) {
            continue;
        }
        const QVector3D p = m_lightView.map(positions[i]);
        const float w = -p.z();
        invW[i] = w > 1e-6f ? 1.0f / w : 0.0f;
        u[i] = half + p.x() * invW[i] / m_tanHalf * half;
        v[i] = half - p.y() * invW[i] / m_tanHalf * half;
    }

    struct Setup {
        TriangleSetup t;
        float w0, dwdx, dwdy; // 1 / depth at vertex 0 and its slopes, per pixel
        float x0, y0;
    };
    std::vector<Setup> setups;
    setups.reserve(triangles.size() / 3);
    const int bands = (size + bandRows - 1) / bandRows;
    std::vector<std::vector<uint32_t>> bins(static_cast<size_t>(bands));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t idx[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        if (invW[idx[0]] <= 0 || invW[idx[1]] <= 0 || invW[idx[2]] <= 0) {
            continue;
        }
        const float px[3] = {u[idx[0]], u[idx[1]], u[idx[2]]};
        const float py[3] = {v[idx[0]], v[idx[1]], v[idx[2]]};
        Setup s;
        if (!s.t.set(px, py)) {
            continue;
        }
        if (s.t.maxX < 0 || s.t.maxY < 0 || s.t.minX >= size || s.t.minY >= size) {
            continue;
        }
        const float dx1 = px[1] - px[0], dy1 = py[1] - py[0];
        const float dx2 = px[2] - px[0], dy2 = py[2] - py[0];
        const float den = dx1 * dy2 - dx2 * dy1;
        const float dw1 = invW[idx[1]] - invW[idx[0]];
        const float dw2 = invW[idx[2]] - invW[idx[0]];
        s.w0 = invW[idx[0]];
        s.dwdx = (dw1 * dy2 - dw2 * dy1) / den;
        s.dwdy = (dw2 * dx1 - dw1 * dx2) / den;
        s.x0 = px[0];
        s.y0 = py[0];
        const auto index = static_cast<uint32_t>(setups.size());
        setups.push_back(s);
        const int firstBand = std::max(0, s.t.minY) / bandRows;
        const int lastBand = std::min(size - 1, s.t.maxY) / bandRows;
        for (int b = firstBand; b <= lastBand; ++b) {
            bins[static_cast<size_t>(b)].push_back(index);
        }
    }

    // The floors' depth along each texel's ray from the light.
    const QMatrix4x4 lightToWorld = m_lightView.inverted();
    const QVector3D origin = lightToWorld.map(QVector3D(0, 0, 0));
    struct FloorRay {
        float num;            // n . (point - light)
        float ddx, ddy, base; // n . direction = base + ddx * u + ddy * v: affine in the texel
    };
    std::vector<FloorRay> floorRays;
    for (const Plane& plane : floors) {
        const QVector3D n = plane.normal.normalized();
        // Direction through texel (u, v), in light space: (x, y, -1).
        const float k = m_tanHalf / half;
        const QVector3D du = lightToWorld.mapVector(QVector3D(k, 0, 0));
        const QVector3D dv = lightToWorld.mapVector(QVector3D(0, -k, 0));
        const QVector3D d0 = lightToWorld.mapVector(QVector3D(-m_tanHalf, m_tanHalf, -1));
        floorRays.push_back({QVector3D::dotProduct(n, plane.point - origin),
                             QVector3D::dotProduct(n, du), QVector3D::dotProduct(n, dv),
                             QVector3D::dotProduct(n, d0)});
    }

    const float nearPlane = m_near;
    const float range = m_range;
    pool.run(bands, [&](int band) {
        const int y0 = band * bandRows;
        const int y1 = std::min(size, y0 + bandRows);
        // Nearest 1 / depth is the largest; 0 is nothing drawn.
        std::vector<float> nearest(static_cast<size_t>(size) * (y1 - y0), 0.0f);
        for (uint32_t index : bins[static_cast<size_t>(band)]) {
            const Setup& s = setups[index];
            const TriangleSetup& t = s.t;
            const int ya = std::max(y0, t.minY), yb = std::min(y1 - 1, t.maxY);
            const int xa = std::max(0, t.minX), xb = std::min(size - 1, t.maxX);
            for (int y = ya; y <= yb; ++y) {
                const int64_t cy = y * TriangleSetup::one + TriangleSetup::one / 2;
                const int64_t cx = xa * TriangleSetup::one + TriangleSetup::one / 2;
                int64_t e0 = t.edge(0, cx, cy) + t.bias[0];
                int64_t e1 = t.edge(1, cx, cy) + t.bias[1];
                int64_t e2 = t.edge(2, cx, cy) + t.bias[2];
                const int64_t s0 = t.a[0] * TriangleSetup::one;
                const int64_t s1 = t.a[1] * TriangleSetup::one;
                const int64_t s2 = t.a[2] * TriangleSetup::one;
                float* row = nearest.data() + static_cast<size_t>(y - y0) * size;
                const float wy = s.w0 + s.dwdy * (y + 0.5f - s.y0);
                for (int x = xa; x <= xb; ++x, e0 += s0, e1 += s1, e2 += s2) {
                    if ((e0 | e1 | e2) >= 0) {
                        const float w = wy + s.dwdx * (x + 0.5f - s.x0);
                        row[x] = std::max(row[x], w);
                    }
                }
            }
        }
        for (int y = y0; y < y1; ++y) {
            const float* row = nearest.data() + static_cast<size_t>(y - y0) * size;
            float* out = m_map.data() + static_cast<size_t>(y) * size;
            float* cover = m_cover.data() + static_cast<size_t>(y) * size;
            for (int x = 0; x < size; ++x) {
                float floorDepth = std::numeric_limits<float>::infinity();
                for (const FloorRay& f : floorRays) {
                    const float denom = f.base + f.ddx * (x + 0.5f) + f.ddy * (y + 0.5f);
                    if (std::abs(denom) > 1e-9f) {
                        const float t = f.num / denom; // depth along the light's axis
                        if (t > 0) {
                            floorDepth = std::min(floorDepth, t);
                        }
                    }
                }
                const float casterDepth =
                    row[x] > 0 ? 1.0f / row[x] : std::numeric_limits<float>::infinity();
                const float depth = std::min(casterDepth, floorDepth);
                const float d = std::clamp((depth - nearPlane) / range, 0.0f, 1.0f);
                out[x] = fastExp(sharpness * (d - 1.0f));
                cover[x] = casterDepth < floorDepth ? 1.0f : 0.0f;
            }
        }
    });
}

void ShadowMap::blur(std::vector<float>& map, int radius, WorkerPool& pool) {
    if (radius <= 0) {
        return;
    }
    // A box of 2 radius + 1 texels each way, edges clamped. Every window is
    // summed afresh rather than as a running sum: the texels span dozens of
    // orders of magnitude, and subtracting a large value that leaves the
    // window would wipe out the small ones that stay.
    const int n = size;
    const float scale = 1.0f / float(2 * radius + 1);
    const int bands = (n + bandRows - 1) / bandRows;
    pool.run(bands, [&](int band) {
        std::vector<float> padded(static_cast<size_t>(n + 2 * radius));
        for (int y = band * bandRows; y < std::min(n, (band + 1) * bandRows); ++y) {
            const float* in = map.data() + static_cast<size_t>(y) * n;
            float* out = m_work.data() + static_cast<size_t>(y) * n;
            std::fill(padded.begin(), padded.begin() + radius, in[0]);
            std::copy(in, in + n, padded.begin() + radius);
            std::fill(padded.begin() + radius + n, padded.end(), in[n - 1]);
            std::fill(out, out + n, 0.0f);
            for (int i = 0; i <= 2 * radius; ++i) {
                const float* shifted = padded.data() + i;
                for (int x = 0; x < n; ++x) {
                    out[x] += shifted[x];
                }
            }
            for (int x = 0; x < n; ++x) {
                out[x] *= scale;
            }
        }
    });
    pool.run(bands, [&](int band) {
        for (int y = band * bandRows; y < std::min(n, (band + 1) * bandRows); ++y) {
            float* out = map.data() + static_cast<size_t>(y) * n;
            std::fill(out, out + n, 0.0f);
            for (int i = y - radius; i <= y + radius; ++i) {
                const float* in = m_work.data() + static_cast<size_t>(std::clamp(i, 0, n - 1)) * n;
                for (int x = 0; x < n; ++x) {
                    out[x] += in[x];
                }
            }
            for (int x = 0; x < n; ++x) {
                out[x] *= scale;
            }
        }
    });
}

bool ShadowMap::locate(const QVector3D& point, Texel& texel) const {
    if (!m_active) {
        return false;
    }
    const QVector3D p = m_lightView.map(point);
    const float w = -p.z();
    if (w <= 1e-6f) {
        return false;
    }
    const float half = size / 2.0f;
    const float u = half + p.x() / w / m_tanHalf * half - 0.5f;
    const float v = half - p.y() / w / m_tanHalf * half - 0.5f;
    // No caster's blurred shadow reaches the border band, where the blur
    // only repeats the edge: anything there or beyond is lit.
    const float high = size - 1 - m_border;
    if (!(u >= m_border && v >= m_border && u < high && v < high)) {
        return false;
    }
    texel.x = static_cast<int>(u);
    texel.y = static_cast<int>(v);
    texel.fx = u - texel.x;
    texel.fy = v - texel.y;
    texel.depth = std::clamp((w - m_near) / m_range, 0.0f, 1.0f);
    return true;
}

float ShadowMap::sample(const std::vector<float>& map, const Texel& t) {
    const float* row = map.data() + static_cast<size_t>(t.y) * size + t.x;
    const float top = row[0] + (row[1] - row[0]) * t.fx;
    const float bottom = row[size] + (row[size + 1] - row[size]) * t.fx;
    return top + (bottom - top) * t.fy;
}

float ShadowMap::visibility(const QVector3D& point) const {
    Texel t;
    if (!locate(point, t)) {
        return 1.0f;
    }
    return std::min(1.0f, sample(m_map, t) * fastExp(-sharpness * (t.depth - 1.0f)));
}

float ShadowMap::floorVisibility(const QVector3D& point) const {
    Texel t;
    if (!locate(point, t)) {
        return 1.0f;
    }
    return std::clamp(1.0f - sample(m_cover, t), 0.0f, 1.0f);
}

} // namespace solid
