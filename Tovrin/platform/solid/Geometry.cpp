/*
 * Builds the four kinds of geometry through factories around a private constructor, and hands out
 * their triangles. A sphere asks TriangleMesh for the unit sphere at its segment count and is
 * sized by shapeScale(). A capsule builds its mesh on the first triangles() call and keeps it in
 * the mutable m_mesh. A mesh returns what it was given, and a floor has no triangles. setHeight
 * drops the capsule's kept mesh so that the next triangles() call rebuilds it at the new height.
 */
#include "platform/solid/Geometry.h"

namespace solid {

Geometry::Geometry(Kind kind, double radius, double height, int segments, TriangleMeshPtr mesh)
    : m_kind(kind), m_radius(radius), m_height(height), m_segments(segments),
      m_mesh(std::move(mesh)) {}

GeometryPtr Geometry::sphere(double radius, int segments) {
    return GeometryPtr(new Geometry(Kind::Sphere, radius, 0, segments, nullptr));
}

GeometryPtr Geometry::capsule(double capRadius, double height, int segments) {
    return GeometryPtr(new Geometry(Kind::Capsule, capRadius, height, segments, nullptr));
}

GeometryPtr Geometry::mesh(TriangleMeshPtr mesh) {
    return GeometryPtr(new Geometry(Kind::Mesh, 0, 0, 0, std::move(mesh)));
}

GeometryPtr Geometry::floor() {
    return GeometryPtr(new Geometry(Kind::Floor, 0, 0, 0, nullptr));
}

void Geometry::setHeight(double height) {
    // With the same height, or on any other kind, nothing changes and a capsule keeps its built
    // mesh.
    if (m_kind == Kind::Capsule && height != m_height) {
        m_height = height;
        m_mesh.reset();
    }
}

TriangleMeshPtr Geometry::triangles() const {
    switch (m_kind) {
    case Kind::Sphere:
        return TriangleMesh::unitSphere(m_segments);
    case Kind::Capsule:
        // The first call after creation or after a height change builds the mesh; later calls
        // return that same pointer.
        if (!m_mesh) {
            m_mesh = TriangleMesh::capsule(m_radius, m_height, m_segments);
        }
        return m_mesh;
    case Kind::Mesh:
        return m_mesh;
    case Kind::Floor:
        break;
    }
    return nullptr;
}

QVector3D Geometry::shapeScale() const {
    if (m_kind == Kind::Sphere) {
        const auto r = static_cast<float>(m_radius);
        return QVector3D(r, r, r);
    }
    return QVector3D(1, 1, 1);
}

} // namespace solid
