#pragma once

#include "platform/stage/Shader.h"

#include <QPointF>

#include <vector>

// The rest loop's span shader over the still of the seated puppy, in the
// rest pictures' 384 × 256 unit space (y up):
// - "u_wag" (radians) swings the tail about its root. The tail is cut from
//   the haunch along the transparent gap between them; its root stays
//   covered by its own fur and the swung tail shows only behind what stays,
//   and the ear's fur is never touched.
// - "u_blink" (0 open to 1 shut) squeezes each open eye and fades in the shut
//   eye of "u_closed" (the blink picture, whose eyes sit a little apart).
// The output is multiplied by the node's alpha. Pixels away from the tail
// and the eyes are the master's own.
class GoldenRestShader {
public:
    GoldenRestShader() = delete;

    static constexpr QPointF tailPivot{249, 56};
    static constexpr QPointF tailRootCentre{251, 66};
    static constexpr QPointF tailRootRadii{25, 20};
    static constexpr double tailSwingFactor = 1.30;
    // Open-eye centres in the master and shut-eye centres in the blink picture.
    static constexpr QPointF openEyes[2] = {{161, 179}, {193, 178}};
    static constexpr QPointF closedEyes[2] = {{158, 179}, {197, 178}};
    static constexpr QPointF eyeRadii{14, 16};

    // The shader, with the uniforms "u_wag", "u_blink" and "u_closed".
    static stage::ShaderPtr make(std::vector<stage::UniformPtr> uniforms);
    // 1 where a point (units, y up) belongs to the tail's region, else 0.
    static float tailShape(float x, float y);
};
