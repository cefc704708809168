#include "platform/solid/TriangleMesh.h"

#include "platform/solid/ContentHash.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace solid {

namespace {

// One ring of a surface of revolution about the Y axis.
struct Ring {
    float radius;  // distance from the axis
    float y;       // height
    float normalR; // the outward normal's part away from the axis
    float normalY; // and along it
};

// A surface of revolution from rings listed top to bottom: `segments`
// columns around (the seam's vertices doubled so each column is whole),
// outward faces counter-clockwise. Where a ring has no radius (a pole) the
// quad collapses to one triangle and only that one is emitted.
TriangleMeshPtr lathe(const std::vector<Ring>& rings, int segments) {
    const int columns = segments + 1;
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    positions.reserve(rings.size() * static_cast<size_t>(columns));
    normals.reserve(positions.capacity());
    for (const Ring& ring : rings) {
        for (int j = 0; j < columns; ++j) {
            const double theta = 2 * std::numbers::pi * j / segments;
            const float c = static_cast<float>(std::cos(theta));
            const float s = static_cast<float>(std::sin(theta));
            positions.emplace_back(ring.radius * c, ring.y, -ring.radius * s);
            normals.emplace_back(ring.normalR * c, ring.normalY, -ring.normalR * s);
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve((rings.size() - 1) * static_cast<size_t>(segments) * 6);
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint32_t>(k * columns + j); // top left
            const auto b = a + static_cast<uint32_t>(columns);     // bottom left
            const uint32_t c = b + 1;                              // bottom right
            const uint32_t d = a + 1;                              // top right
            if (rings[k + 1].radius > 0) { // b and c are one point at a pole
                indices.insert(indices.end(), {a, b, c});
            }
            if (rings[k].radius > 0) { // as are a and d
                indices.insert(indices.end(), {a, c, d});
            }
        }
    }
    return std::make_shared<TriangleMesh>(std::move(positions), std::move(normals),
                                          std::move(indices));
}

} // namespace

TriangleMesh::TriangleMesh(std::vector<QVector3D> positions, std::vector<QVector3D> normals,
                           std::vector<uint32_t> indices)
    : m_positions(std::move(positions)), m_normals(std::move(normals)),
      m_indices(std::move(indices)) {
    ContentHash hash;
    hash.addWord(static_cast<uint32_t>(m_positions.size()));
    hash.addBytes(m_positions.data(), m_positions.size() * sizeof(QVector3D));
    hash.addWord(static_cast<uint32_t>(m_normals.size()));
    hash.addBytes(m_normals.data(), m_normals.size() * sizeof(QVector3D));
    hash.addWord(static_cast<uint32_t>(m_indices.size()));
    hash.addBytes(m_indices.data(), m_indices.size() * sizeof(uint32_t));
    m_hash = hash.value();
}

TriangleMeshPtr TriangleMesh::unitSphere(int segments) {
    segments = std::max(4, segments + (segments & 1));
    static std::mutex mutex;
    static std::map<int, TriangleMeshPtr> cache;
    std::lock_guard lock(mutex);
    TriangleMeshPtr& mesh = cache[segments];
    if (!mesh) {
        const int rows = segments / 2;
        std::vector<Ring> rings;
        for (int k = 0; k <= rows; ++k) {
            const double phi = std::numbers::pi * k / rows;
            // Exact zeros at the poles, so the pole quads collapse cleanly.
            const float r = (k == 0 || k == rows) ? 0.0f : static_cast<float>(std::sin(phi));
            const float y = static_cast<float>(std::cos(phi));
            rings.push_back({r, y, r, y});
        }
        mesh = lathe(rings, segments);
    }
    return mesh;
}

TriangleMeshPtr TriangleMesh::capsule(double capRadius, double height, int segments) {
    segments = std::max(4, segments + (segments & 1));
    const double r = std::max(0.0, capRadius);
    const double half = std::max(height, 2 * r) / 2 - r; // the cylinder's half height
    const int capRows = std::max(1, segments / 4);
    std::vector<Ring> rings;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k <= capRows; ++k) {
            // Top cap from its pole down to the equator, then the bottom cap
            // from its equator down to its pole.
            const int step = side == 0 ? k : capRows + k;
            const double phi = std::numbers::pi * step / (2 * capRows);
            const bool pole = step == 0 || step == 2 * capRows;
            const float s = pole ? 0.0f : static_cast<float>(std::sin(phi));
            const float c = static_cast<float>(std::cos(phi));
            const double y = (side == 0 ? half : -half) + r * c;
            rings.push_back({static_cast<float>(r * s), static_cast<float>(y), s, c});
        }
    }
    return lathe(rings, segments);
}

} // namespace solid
