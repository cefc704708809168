#pragma once

#include <QVector3D>

#include <cstdint>
#include <memory>
#include <vector>

namespace solid {

class TriangleMesh;
using TriangleMeshPtr = std::shared_ptr<const TriangleMesh>;

// An immutable list of triangles: positions, one normal per position, and
// three 32-bit indices per triangle. A triangle with an index out of range is
// skipped when drawn; without a normal per position each triangle is shaded
// flat with its own face normal.
//
// The mesh carries a hash of its content, so two meshes built alike compare
// equal by content (a view redraws only when what it shows changed, not
// when a mesh was merely rebuilt).
class TriangleMesh {
public:
    TriangleMesh(std::vector<QVector3D> positions, std::vector<QVector3D> normals,
                 std::vector<uint32_t> indices);

    const std::vector<QVector3D>& positions() const { return m_positions; }
    const std::vector<QVector3D>& normals() const { return m_normals; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    bool hasNormals() const { return m_normals.size() == m_positions.size(); }
    size_t triangleCount() const { return m_indices.size() / 3; }
    uint64_t contentHash() const { return m_hash; }

    // A sphere of radius 1 about the origin: `segments` around, half as many
    // from pole to pole, outward faces counter-clockwise. Shared per count.
    static TriangleMeshPtr unitSphere(int segments);
    // A capsule along the Y axis centred on the origin: two hemispheres of
    // the cap radius joined by a cylinder, `height` from end to end (never
    // less than the two caps).
    static TriangleMeshPtr capsule(double capRadius, double height, int segments);

private:
    std::vector<QVector3D> m_positions;
    std::vector<QVector3D> m_normals;
    std::vector<uint32_t> m_indices;
    uint64_t m_hash = 0;
};

} // namespace solid
