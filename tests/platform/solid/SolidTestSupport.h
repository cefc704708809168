#pragma once

#include "platform/solid/Node.h"
#include "platform/solid/Scene.h"

#include <QImage>
#include <QVector3D>

#include <cmath>
#include <memory>
#include <numbers>

namespace solidtest {

// A scene with a black background and an orthographic camera at (0, 0, 10)
// looking down -Z, showing `scale` units either side of the centre
// vertically.
struct Stage {
    std::shared_ptr<solid::Scene> scene = std::make_shared<solid::Scene>();
    solid::NodePtr camera = solid::Node::create(QStringLiteral("camera"));

    explicit Stage(double scale = 2) {
        scene->setBackground(Qt::black);
        auto lens = std::make_shared<solid::Camera>();
        lens->orthographicScale = scale;
        lens->zFar = 50;
        camera->setCamera(lens);
        camera->setPosition(QVector3D(0, 0, 10));
        scene->rootNode()->addChild(camera);
    }

    solid::NodePtr add(solid::GeometryPtr geometry, QVector3D position = {},
                       QVector3D scale = {1, 1, 1}) {
        auto node = solid::Node::create();
        node->setGeometry(std::move(geometry));
        node->setPosition(position);
        node->setScale(scale);
        scene->rootNode()->addChild(node);
        return node;
    }

    solid::NodePtr light(solid::Light::Type type, double intensity, QVector3D position = {},
                         bool shadows = false) {
        auto lamp = std::make_shared<solid::Light>();
        lamp->type = type;
        lamp->intensity = intensity;
        lamp->castsShadow = shadows;
        lamp->shadowRadius = 4;
        auto node = solid::Node::create();
        node->setLight(lamp);
        node->setPosition(position);
        scene->rootNode()->addChild(node);
        return node;
    }
};

inline solid::Material matte(QColor colour, bool doubleSided = false) {
    solid::Material m;
    m.diffuse = colour;
    m.roughness = 1;
    m.doubleSided = doubleSided;
    return m;
}

inline solid::GeometryPtr painted(solid::GeometryPtr geometry, const solid::Material& material) {
    geometry->setMaterial(material);
    return geometry;
}

// A square of side 2 about the origin in the plane z = 0, facing +Z
// (counter-clockwise seen from +Z), with normals.
inline solid::TriangleMeshPtr square() {
    return std::make_shared<solid::TriangleMesh>(
        std::vector<QVector3D>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
        std::vector<QVector3D>(4, QVector3D(0, 0, 1)), std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
}

inline int grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

// The renderer lights in linear light; these are the standard sRGB curves.
inline double linearOf(double srgb) {
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}
inline int srgbByteOf(double linear) {
    const double s =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(s * 255));
}

} // namespace solidtest
