#pragma once

#include "platform/stage/Node.h"
#include "platform/stage/Shader.h"
#include "platform/stage/SpriteNode.h"
#include "platform/stage/Uniform.h"

#include <QVector2D>

#include <optional>
#include <vector>

// The warped portrait: the body picture deformed through an 8 × 12 warp
// grid (the breath, or the wake's stretch), its eyes closed by the eyelid
// shader, and the tail picture behind it, turning about its base. The rig's
// origin is the body's bottom centre; the body stands 160 points high.
//
// The nodes always exist; only with both layers are they added, otherwise
// the rig shows nothing.
class GoldenPuppyRig : public stage::Node {
public:
    // With the layers cut from the bundled picture.
    GoldenPuppyRig();
    // With these layers: body, then tail.
    explicit GoldenPuppyRig(const std::vector<stage::TexturePtr>& layers);

    // Sets the tail's turn, the eyelid uniform and the body's warp. Without
    // a wake time it poses the idle loop at `time`; with one, the wake and
    // stretch at `wakeTime` (the tail's wag still follows `time`).
    void pose(std::optional<double> wakeTime, double time);

    // The eyelid span shader over the body picture, driven by `blink`
    // ("u_blink", 0 open ... 1 shut). Outside the two eyes it only samples.
    static stage::ShaderPtr eyelidShader(const stage::UniformPtr& blink);
    // The eyes in the body picture's unit coordinates (v up), and their
    // semi-axes.
    static constexpr QVector2D eyeCentres[2] = {{0.278f, 0.810f}, {0.501f, 0.786f}};
    static constexpr QVector2D eyeRadii{0.067f, 0.055f};

    stage::SpriteNodePtr body;
    stage::SpriteNodePtr tail;
    const int columns = 8;
    const int rows = 12;
    // The grid's 9 × 13 source positions, row by row from the bottom.
    const std::vector<QVector2D> mesh;
    stage::UniformPtr eyelids;
};

using GoldenPuppyRigPtr = std::shared_ptr<GoldenPuppyRig>;
