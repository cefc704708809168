#pragma once

#include <QColor>

#include <memory>

namespace solid {

// A light of its node. An ambient light lights every surface evenly; an omni
// light shines from its node's position in every direction, without falling
// off with distance. Intensity 1000 is full strength (the colour as it is).
//
// An omni light that casts shadows gets a shadow map fitted to the shadow
// casters as seen from it; shadowRadius is the blur radius in texels of that
// map, so a fixed blur in the scene whatever the camera shows.
struct Light {
    enum class Type { Ambient, Omni };

    Type type = Type::Omni;
    QColor color = Qt::white;
    double intensity = 1000;
    bool castsShadow = false;
    double shadowRadius = 3;
};

using LightPtr = std::shared_ptr<Light>;

} // namespace solid
