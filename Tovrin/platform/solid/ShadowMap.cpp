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
constexpr int bandRows = 16; // rows per job of the map's raster and blur
// Texels of blur radius below which the map is not drawn coarser.
constexpr int finestBlur = 6;

} // namespace

void ShadowMap::build(const QVector3D& light, const Casters& casters,
                      const std::vector<Plane>& floors, float blurRadius, WorkerPool& pool) {
    m_active = false;
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {-low[0], -low[1], -low[2]};
    bool any = false;
    for (const Casters::Mesh& mesh : casters.meshes) {
        for (uint32_t i = mesh.first; i < mesh.first + mesh.count; ++i) {
            const QVector3D& p = (*casters.positions)[i];
            if (!std::isfinite(p.x() + p.y() + p.z())) {
                continue; // such triangles are never drawn
            }
            any = true;
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
    }
    if (!any) {
        return;
    }
    const QVector3D centre =
        (QVector3D(low[0], low[1], low[2]) + QVector3D(high[0], high[1], high[2])) / 2;
    const float radius =
        (QVector3D(high[0], high[1], high[2]) - QVector3D(low[0], low[1], low[2])).length() / 2;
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
    // A wide blur leaves no detail a full-size map would keep: draw such a
    // map coarser, with the same blur in the scene, at least `finestBlur`
    // texels wide. Four times fewer texels to draw and blur per halving.
    const int fullRadius = std::clamp(static_cast<int>(std::lround(blurRadius)), 0, size / 8);
    const int coarsening = std::max(1, fullRadius / finestBlur);
    m_size = size / coarsening;
    const int r = static_cast<int>(std::lround(float(fullRadius) / float(coarsening)));
    const float half = m_size / 2.0f;
    m_tanHalf = radius / std::sqrt(distance * distance - radius * radius) * half / (half - r - 2);
    m_border = static_cast<float>(r + 1);
    m_near = distance - radius;
    m_range = 2 * radius;
    m_map.assign(static_cast<size_t>(m_size) * m_size, 1.0f);
    m_cover.assign(m_map.size(), 0.0f);
    m_work.resize(m_map.size());
    rasterize(casters, floors, pool);
    blur(m_map, r, pool);
    blur(m_cover, r, pool);
    m_active = true;
}

void ShadowMap::rasterize(const Casters& casters, const std::vector<Plane>& floors,
                          WorkerPool& pool) {
    // Project every caster vertex: texel coordinates, and 1 / depth, which
    // is affine across a triangle in the map.
    const auto& positions = *casters.positions;
    m_u.resize(positions.size());
    m_v.resize(positions.size());
    m_invW.resize(positions.size());
    const float half = m_size / 2.0f;
    const float* m = m_lightView.constData(); // column-major, no projective part
    // Each mesh on its own job: its vertices, then its triangles' setups.
    const auto meshCount = casters.meshes.size();
    // Each mesh writes into its own stretch of one list, room for all its
    // triangles, and stores its count once at the end: the threads share
    // no cache line while they work.
    m_firstSetup.assign(meshCount + 1, 0);
    for (size_t i = 0; i < meshCount; ++i) {
        m_firstSetup[i + 1] = m_firstSetup[i] + casters.meshes[i].indices->size() / 3;
    }
    m_setupCount.assign(meshCount, 0);
    if (m_setups.size() < m_firstSetup[meshCount]) {
        m_setups.resize(m_firstSetup[meshCount]);
    }
    pool.run(static_cast<int>(meshCount), [&](int meshIndex) {
        const Casters::Mesh& mesh = casters.meshes[static_cast<size_t>(meshIndex)];
        for (uint32_t i = mesh.first; i < mesh.first + mesh.count; ++i) {
            const QVector3D& p = positions[i];
            const float x = m[0] * p.x() + m[4] * p.y() + m[8] * p.z() + m[12];
            const float y = m[1] * p.x() + m[5] * p.y() + m[9] * p.z() + m[13];
            const float w = -(m[2] * p.x() + m[6] * p.y() + m[10] * p.z() + m[14]);
            const float invW = w > 1e-6f ? 1.0f / w : 0.0f;
            m_invW[i] = invW;
            m_u[i] = half + x * invW / m_tanHalf * half;
            m_v[i] = half - y * invW / m_tanHalf * half;
        }
        Setup* const out = m_setups.data() + m_firstSetup[static_cast<size_t>(meshIndex)];
        size_t used = 0;
        const std::vector<uint32_t>& indices = *mesh.indices;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] >= mesh.count || indices[i + 1] >= mesh.count ||
                indices[i + 2] >= mesh.count) {
                continue;
            }
            const uint32_t idx[3] = {indices[i] + mesh.first, indices[i + 1] + mesh.first,
                                     indices[i + 2] + mesh.first};
            if (m_invW[idx[0]] <= 0 || m_invW[idx[1]] <= 0 || m_invW[idx[2]] <= 0) {
                continue;
            }
            const float px[3] = {m_u[idx[0]], m_u[idx[1]], m_u[idx[2]]};
            const float py[3] = {m_v[idx[0]], m_v[idx[1]], m_v[idx[2]]};
            const float dx1 = px[1] - px[0], dy1 = py[1] - py[0];
            const float dx2 = px[2] - px[0], dy2 = py[2] - py[0];
            const float den = dx1 * dy2 - dx2 * dy1;
            // Counter-clockwise seen from the light is the front: a negative
            // area, y running down the map. Back faces go before the exact
            // setup (NaN fails the test too).
            if (!mesh.twoSided && !(den < 0)) {
                continue;
            }
            TriangleSetup t;
            if (!t.set(px, py)) {
                continue;
            }
            if (t.maxX < 0 || t.maxY < 0 || t.minX >= m_size || t.minY >= m_size) {
                continue;
            }
            Setup s;
            for (int k = 0; k < 3; ++k) {
                s.x[k] = static_cast<int32_t>(t.x[k]);
                s.y[k] = static_cast<int32_t>(t.y[k]);
            }
            s.minX = std::max(0, t.minX);
            s.minY = std::max(0, t.minY);
            s.maxX = std::min(m_size - 1, t.maxX);
            s.maxY = std::min(m_size - 1, t.maxY);
            const float dw1 = m_invW[idx[1]] - m_invW[idx[0]];
            const float dw2 = m_invW[idx[2]] - m_invW[idx[0]];
            s.w0 = m_invW[idx[0]];
            s.dwdx = (dw1 * dy2 - dw2 * dy1) / den;
            s.dwdy = (dw2 * dx1 - dw1 * dx2) / den;
            s.x0 = px[0];
            s.y0 = py[0];
            out[used++] = s;
        }
        m_setupCount[static_cast<size_t>(meshIndex)] = used;
    });
    // Bin them by bands of rows; the order within a band does not matter,
    // as each texel keeps the nearest of what covers it.
    const int bands = (m_size + bandRows - 1) / bandRows;
    m_bins.resize(static_cast<size_t>(bands));
    for (auto& bin : m_bins) {
        bin.clear();
    }
    for (size_t meshIndex = 0; meshIndex < meshCount; ++meshIndex) {
        const Setup* const setups = m_setups.data() + m_firstSetup[meshIndex];
        for (size_t i = 0; i < m_setupCount[meshIndex]; ++i) {
            for (int b = setups[i].minY / bandRows; b <= setups[i].maxY / bandRows; ++b) {
                m_bins[static_cast<size_t>(b)].push_back(&setups[i]);
            }
        }
    }
    const auto& bins = m_bins;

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
        const int y1 = std::min(m_size, y0 + bandRows);
        // Nearest 1 / depth is the largest; 0 is nothing drawn.
        std::vector<float> nearest(static_cast<size_t>(m_size) * (y1 - y0), 0.0f);
        for (const Setup* setup : bins[static_cast<size_t>(band)]) {
            const Setup& s = *setup;
            TriangleSetup t;
            const int64_t fx[3] = {s.x[0], s.x[1], s.x[2]};
            const int64_t fy[3] = {s.y[0], s.y[1], s.y[2]};
            if (!t.setFixed(fx, fy)) {
                continue;
            }
            const int ya = std::max(y0, s.minY), yb = std::min(y1 - 1, s.maxY);
            const int xa = s.minX, xb = s.maxX;
            for (int y = ya; y <= yb; ++y) {
                const int64_t cy = y * TriangleSetup::one + TriangleSetup::one / 2;
                const int64_t cx = xa * TriangleSetup::one + TriangleSetup::one / 2;
                int64_t e0 = t.edge(0, cx, cy) + t.bias[0];
                int64_t e1 = t.edge(1, cx, cy) + t.bias[1];
                int64_t e2 = t.edge(2, cx, cy) + t.bias[2];
                const int64_t s0 = t.a[0] * TriangleSetup::one;
                const int64_t s1 = t.a[1] * TriangleSetup::one;
                const int64_t s2 = t.a[2] * TriangleSetup::one;
                float* row = nearest.data() + static_cast<size_t>(y - y0) * m_size;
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
            const float* row = nearest.data() + static_cast<size_t>(y - y0) * m_size;
            float* out = m_map.data() + static_cast<size_t>(y) * m_size;
            float* cover = m_cover.data() + static_cast<size_t>(y) * m_size;
            for (int x = 0; x < m_size; ++x) {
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
    // A box of w = 2 radius + 1 texels each way, edges clamped. No running
    // sum: the texels span dozens of orders of magnitude, and subtracting a
    // large value that leaves the window would wipe out the small ones that
    // stay. Instead each window is the tail of one block of w values plus
    // the head of the next, both summed once per block (three additions a
    // texel, whatever the radius).
    const int n = m_size;
    const int w = 2 * radius + 1;
    const int padded = n + 2 * radius;
    const float scale = 1.0f / float(w);
    const int bands = (n + bandRows - 1) / bandRows;
    // Rows, into the work buffer.
    pool.run(bands, [&](int band) {
        std::vector<float> line(static_cast<size_t>(padded)), tails(line.size()),
            heads(line.size());
        for (int y = band * bandRows; y < std::min(n, (band + 1) * bandRows); ++y) {
            const float* in = map.data() + static_cast<size_t>(y) * n;
            std::fill(line.begin(), line.begin() + radius, in[0]);
            std::copy(in, in + n, line.begin() + radius);
            std::fill(line.begin() + radius + n, line.end(), in[n - 1]);
            for (int start = 0; start < padded; start += w) {
                const int end = std::min(padded, start + w);
                float sum = 0;
                for (int j = start; j < end; ++j) {
                    heads[static_cast<size_t>(j)] = sum += line[static_cast<size_t>(j)];
                }
                sum = 0;
                for (int j = end - 1; j >= start; --j) {
                    tails[static_cast<size_t>(j)] = sum += line[static_cast<size_t>(j)];
                }
            }
            float* out = m_work.data() + static_cast<size_t>(y) * n;
            for (int x = 0; x < n; ++x) {
                const float head = heads[static_cast<size_t>(x + w - 1)];
                out[x] = (x % w == 0 ? head : tails[static_cast<size_t>(x)] + head) * scale;
            }
        }
    });
    // Columns, back into the map: the same on whole strips of rows at once.
    pool.run(bands, [&](int band) {
        const int x0 = band * bandRows;
        const int width = std::min(n, x0 + bandRows) - x0;
        std::vector<float> tails(static_cast<size_t>(padded) * width),
            heads(static_cast<size_t>(padded) * width);
        auto source = [&](int j) {
            return m_work.data() + static_cast<size_t>(std::clamp(j - radius, 0, n - 1)) * n + x0;
        };
        for (int start = 0; start < padded; start += w) {
            const int end = std::min(padded, start + w);
            for (int j = start; j < end; ++j) {
                const float* in = source(j);
                float* head = heads.data() + static_cast<size_t>(j) * width;
                const float* before = j == start ? nullptr : head - width;
                for (int x = 0; x < width; ++x) {
                    head[x] = before ? before[x] + in[x] : in[x];
                }
            }
            for (int j = end - 1; j >= start; --j) {
                const float* in = source(j);
                float* tail = tails.data() + static_cast<size_t>(j) * width;
                const float* after = j == end - 1 ? nullptr : tail + width;
                for (int x = 0; x < width; ++x) {
                    tail[x] = after ? after[x] + in[x] : in[x];
                }
            }
        }
        for (int y = 0; y < n; ++y) {
            const float* head = heads.data() + static_cast<size_t>(y + w - 1) * width;
            const float* tail = tails.data() + static_cast<size_t>(y) * width;
            float* out = map.data() + static_cast<size_t>(y) * n + x0;
            if (y % w == 0) {
                for (int x = 0; x < width; ++x) {
                    out[x] = head[x] * scale;
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    out[x] = (tail[x] + head[x]) * scale;
                }
            }
        }
    });
}

bool ShadowMap::locate(const QVector3D& point, Texel& texel) const {
    if (!m_active) {
        return false;
    }
    // The light's view is a rotation and a move: no projective part.
    const float* m = m_lightView.constData(); // column-major
    const float px = m[0] * point.x() + m[4] * point.y() + m[8] * point.z() + m[12];
    const float py = m[1] * point.x() + m[5] * point.y() + m[9] * point.z() + m[13];
    const float w = -(m[2] * point.x() + m[6] * point.y() + m[10] * point.z() + m[14]);
    if (w <= 1e-6f) {
        return false;
    }
    const float half = m_size / 2.0f;
    const float k = half * reciprocal(w * m_tanHalf);
    const float u = half + px * k - 0.5f;
    const float v = half - py * k - 0.5f;
    // No caster's blurred shadow reaches the border band, where the blur
    // only repeats the edge: anything there or beyond is lit.
    const float high = m_size - 1 - m_border;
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

float ShadowMap::sample(const std::vector<float>& map, const Texel& t) const {
    const float* row = map.data() + static_cast<size_t>(t.y) * m_size + t.x;
    const float top = row[0] + (row[1] - row[0]) * t.fx;
    const float bottom = row[m_size] + (row[m_size + 1] - row[m_size]) * t.fx;
    return top + (bottom - top) * t.fy;
}

float ShadowMap::visibility(const QVector3D& point) const {
    Texel t;
    if (!locate(point, t)) {
        return 1.0f;
    }
    return std::min(1.0f, sample(m_map, t) * fastExp(-sharpness * (t.depth - 1.0f)));
}

void ShadowMap::floorVisibilities(const QVector3D& first, const QVector3D& step, int count,
                                  float* out) const {
    if (!m_active) {
        std::fill(out, out + count, 1.0f);
        return;
    }
    // In the light's space the points still lie evenly along a line.
    const float* m = m_lightView.constData(); // column-major, no projective part
    const float x0 = m[0] * first.x() + m[4] * first.y() + m[8] * first.z() + m[12];
    const float y0 = m[1] * first.x() + m[5] * first.y() + m[9] * first.z() + m[13];
    const float w0 = -(m[2] * first.x() + m[6] * first.y() + m[10] * first.z() + m[14]);
    const float dx = m[0] * step.x() + m[4] * step.y() + m[8] * step.z();
    const float dy = m[1] * step.x() + m[5] * step.y() + m[9] * step.z();
    const float dw = -(m[2] * step.x() + m[6] * step.y() + m[10] * step.z());
    const float half = m_size / 2.0f;
    const float low = m_border;
    const float high = m_size - 1 - m_border;
    for (int i = 0; i < count; ++i) {
        const float w = w0 + dw * float(i);
        out[i] = 1.0f;
        if (w <= 1e-6f) {
            continue;
        }
        const float k = half * reciprocal(w * m_tanHalf);
        const float u = half + (x0 + dx * float(i)) * k - 0.5f;
        const float v = half - (y0 + dy * float(i)) * k - 0.5f;
        if (!(u >= low && v >= low && u < high && v < high)) {
            continue;
        }
        const int tx = static_cast<int>(u);
        const int ty = static_cast<int>(v);
        const Texel texel{tx, ty, u - float(tx), v - float(ty), 0};
        out[i] = std::clamp(1.0f - sample(m_cover, texel), 0.0f, 1.0f);
    }
}

float ShadowMap::floorVisibility(const QVector3D& point) const {
    Texel t;
    if (!locate(point, t)) {
        return 1.0f;
    }
    return std::clamp(1.0f - sample(m_cover, t), 0.0f, 1.0f);
}

} // namespace solid
