#pragma once

#include "platform/solid/Camera.h"
#include "platform/solid/Light.h"
#include "platform/solid/Material.h"
#include "platform/solid/TriangleMesh.h"

#include <QColor>
#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace solid {

class Node;
class Scene;

// What one frame draws, copied out of a scene so that the drawing can run
// without the scene's lock: every geometry with its transform into the
// scene and its material, every light, the point of view's camera and the
// background. Meshes are shared, never copied (they are immutable).
//
// The signature is a hash of all of it, by content: two lists with the same
// signature draw the same picture at the same size.
class DrawList {
public:
    struct Item {
        QMatrix4x4 world;        // the geometry's space into the scene's
        QMatrix3x3 normalMatrix; // its inverse transpose, for normals
        TriangleMeshPtr mesh;    // null for a floor (its node's plane y = 0)
        Material material;
    };
    struct Lamp {
        Light::Type type = Light::Type::Omni;
        QVector3D color; // linear RGB, 1 at intensity 1000
        QVector3D position;
        bool castsShadow = false;
        float shadowRadius = 0;
    };

    DrawList() = default;

    // Copies the scene as seen from `pointOfView` (a node with a camera).
    // Call it inside the scene's transaction. Without a camera the list holds
    // only the background.
    static DrawList capture(const Scene& scene, const Node* pointOfView);

    // A normal through an item's normal matrix (not normalised).
    static QVector3D mapNormal(const QMatrix3x3& m, const QVector3D& n) {
        const float* c = m.constData(); // column-major
        return QVector3D(c[0] * n.x() + c[3] * n.y() + c[6] * n.z(),
                         c[1] * n.x() + c[4] * n.y() + c[7] * n.z(),
                         c[2] * n.x() + c[5] * n.y() + c[8] * n.z());
    }

    const std::vector<Item>& items() const { return m_items; }
    const std::vector<Lamp>& lamps() const { return m_lamps; }
    QColor background() const { return m_background; }
    bool hasCamera() const { return m_hasCamera; }
    const Camera& camera() const { return m_camera; }
    // The scene's space into the camera's (x right, y up, looking down -Z).
    const QMatrix4x4& viewMatrix() const { return m_view; }
    uint64_t signature() const { return m_signature; }

private:
    std::vector<Item> m_items;
    std::vector<Lamp> m_lamps;
    QColor m_background;
    bool m_hasCamera = false;
    Camera m_camera;
    QMatrix4x4 m_view;
    uint64_t m_signature = 0;
};

} // namespace solid
