/*
 * Snapshots a scene for drawing. capture walks the node tree from the root, composing each node's
 * local transform with its parent's world matrix, and gathers drawable geometry as items and
 * lights as lamps. It then hashes everything that affects the picture into a signature. Without a
 * point of view that has a camera, the list holds no items or lamps, and only the background and
 * default camera values feed the hash.
 */
#include "platform/solid/DrawList.h"

#include "platform/solid/ContentHash.h"
#include "platform/solid/LinearColor.h"
#include "platform/solid/Scene.h"

namespace solid {

namespace {

void collect(const Node& node, const QMatrix4x4& parentWorld, std::vector<DrawList::Item>& items,
             std::vector<DrawList::Lamp>& lamps) {
    // Parent on the left, so the child's local transform applies first.
    const QMatrix4x4 world = parentWorld * node.localTransform();
    if (const GeometryPtr& geometry = node.geometry()) {
        DrawList::Item item;
        item.world = world;
        // The shape scale goes into the item only; children receive the unscaled world.
        item.world.scale(geometry->shapeScale());
        // Derived after scaling, so normals follow a non-uniform shape scale.
        item.normalMatrix = item.world.normalMatrix();
        item.mesh = geometry->triangles();
        item.material = geometry->material();
        // A floor is kept without a mesh; other geometry without triangles is dropped.
        if (item.mesh || geometry->kind() == Geometry::Kind::Floor) {
            items.push_back(std::move(item));
        }
    }
    if (const LightPtr& light = node.light()) {
        DrawList::Lamp lamp;
        lamp.type = light->type;
        // Colour is linearised, then scaled by intensity / 1000: 1000 gives the full colour, 500
        // gives half.
        const float k = static_cast<float>(light->intensity / 1000.0);
        lamp.color = LinearColor::fromSrgb(light->color) * k;
        // The node's origin in world space.
        lamp.position = world.map(QVector3D(0, 0, 0));
        // Only omni lights are marked as casting shadows.
        lamp.castsShadow = light->castsShadow && light->type == Light::Type::Omni;
        lamp.shadowRadius = static_cast<float>(light->shadowRadius);
        lamps.push_back(lamp);
    }
    for (const NodePtr& child : node.children()) {
        collect(*child, world, items, lamps);
    }
}

void addColor(ContentHash& hash, const QColor& color) {
    hash.add(color.rgba64());
}

} // namespace

DrawList DrawList::capture(const Scene& scene, const Node* pointOfView) {
    DrawList list;
    list.m_background = scene.background();
    if (pointOfView && pointOfView->camera()) {
        list.m_hasCamera = true;
        list.m_camera = *pointOfView->camera();
        list.m_view = pointOfView->worldTransform().inverted();
        collect(*scene.rootNode(), QMatrix4x4(), list.m_items, list.m_lamps);
    }

    ContentHash hash;
    addColor(hash, list.m_background);
    hash.add(list.m_hasCamera);
    hash.add(list.m_camera.orthographicScale);
    hash.add(list.m_camera.zNear);
    hash.add(list.m_camera.zFar);
    hash.addBytes(list.m_view.constData(), 16 * sizeof(float));
    for (const Item& item : list.m_items) {
        hash.addBytes(item.world.constData(), 16 * sizeof(float));
        // Meshes are compared by their content hash, so an equal mesh in a new object hashes the
        // same; no mesh adds 0.
        hash.add(item.mesh ? item.mesh->contentHash() : uint64_t(0));
        addColor(hash, item.material.diffuse);
        hash.add(item.material.roughness);
        hash.add(item.material.doubleSided);
    }
    for (const Lamp& lamp : list.m_lamps) {
        hash.add(lamp.type);
        hash.add(lamp.color);
        hash.add(lamp.position);
        hash.add(lamp.castsShadow);
        hash.add(lamp.shadowRadius);
    }
    list.m_signature = hash.value();
    return list;
}

} // namespace solid
