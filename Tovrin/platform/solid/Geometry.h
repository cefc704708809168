#pragma once

#include "platform/solid/Material.h"
#include "platform/solid/TriangleMesh.h"

#include <QVector3D>

#include <memory>

namespace solid {

class Geometry;
using GeometryPtr = std::shared_ptr<Geometry>;

// What a node draws, with one material: a sphere, a capsule, a triangle mesh
// or an infinite floor (the plane y = 0 of its node, seen from both sides).
// A capsule's height may change; everything else is fixed at creation.
//
// Like the nodes, a geometry of a scene is read and changed only inside the
// scene's transaction.
class Geometry {
public:
    enum class Kind { Sphere, Capsule, Mesh, Floor };

    // `segments` around; half as many from pole to pole.
    static GeometryPtr sphere(double radius, int segments = 36);
    // Cap radius and the height from end to end, caps included, along Y.
    static GeometryPtr capsule(double capRadius, double height, int segments = 36);
    static GeometryPtr mesh(TriangleMeshPtr mesh);
    static GeometryPtr floor();

    Kind kind() const { return m_kind; }
    // A sphere's radius or a capsule's cap radius; 0 otherwise.
    double radius() const { return m_radius; }
    // A capsule's height; 0 otherwise.
    double height() const { return m_height; }
    // Changes a capsule's height; ignored by other kinds.
    void setHeight(double height);

    const Material& material() const { return m_material; }
    void setMaterial(const Material& material) { m_material = material; }

    // The triangles to draw, in the geometry's space once scaled by
    // shapeScale() (a sphere is one shared unit sphere scaled by its
    // radius). Null for the floor.
    TriangleMeshPtr triangles() const;
    QVector3D shapeScale() const;

private:
    Geometry(Kind kind, double radius, double height, int segments, TriangleMeshPtr mesh);

    Kind m_kind;
    double m_radius;
    double m_height;
    int m_segments;
    Material m_material;
    mutable TriangleMeshPtr m_mesh; // a capsule's, rebuilt after a height change
};

} // namespace solid
