#pragma once

#include "platform/stage/ShaderInputs.h"
#include "platform/stage/ShaderSpan.h"
#include "platform/stage/Texture.h"
#include "platform/stage/Uniform.h"

#include <QRectF>
#include <QVector4D>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

class Shader;
using ShaderPtr = std::shared_ptr<Shader>;

// A fragment shader written in C++. For every destination pixel of the
// sprite, its pixel function receives the sprite's texture coordinate (0 to
// 1, y up, origin at the bottom left; warped sprites pass the warped source
// coordinate) and returns a premultiplied RGBA colour in 0 to 1. The program
// is called once per draw with the inputs and returns the pixel function, so
// uniforms and samplers are looked up once, not per pixel. The output is
// drawn as it is: multiply by inputs.alpha() to honour the node's alpha.
//
// A span shader does the same a run of pixels at a time: its span function
// receives a ShaderSpan (the texture coordinates of neighbouring pixels of
// one row) and writes one premultiplied ARGB32 pixel per pixel of the run
// (see packPremultiplied). It costs one call per row instead of one per
// pixel and lets the shader sample whole runs (Sampler::sampleSpan) and skip
// what it knows to be transparent. Both forms draw the same way; every
// shader has both functions.
//
// A mix shader is a weighted sum of textures placed in rectangles of the
// sprite: output = alpha * sum(weight_i * texture_i at the rectangle's
// coordinates), transparent outside a rectangle. For a sprite that is only
// scaled and moved (no rotation, no warp) the renderer runs no per-pixel
// shader code: each texture, already scaled to the display (and cached),
// is added with its weight into a cleared layer (see AdditiveLayer), which
// then goes over the scene. Otherwise the same sum runs per pixel; both ways
// give the same pixels within 1/255.
class Shader {
public:
    using PixelFunction = std::function<QVector4D(float u, float v)>;
    using Program = std::function<PixelFunction(const ShaderInputs& inputs)>;
    using SpanFunction = std::function<void(const ShaderSpan& span, uint32_t* out)>;
    using SpanProgram = std::function<SpanFunction(const ShaderInputs& inputs)>;

    struct MixLayer {
        TexturePtr texture;
        // In the sprite's unit coordinates (y up): x, y of the bottom-left
        // corner, width, height.
        QRectF rect;
        float weight = 0;
    };
    using MixProgram = std::function<std::vector<MixLayer>(const ShaderInputs& inputs)>;

    explicit Shader(Program program, std::vector<UniformPtr> uniforms = {});
    static ShaderPtr make(Program program, std::vector<UniformPtr> uniforms = {});
    static ShaderPtr makeSpan(SpanProgram program, std::vector<UniformPtr> uniforms = {});
    static ShaderPtr makeMix(MixProgram program, std::vector<UniformPtr> uniforms = {});

    const std::vector<UniformPtr>& uniforms() const { return m_uniforms; }
    void addUniform(UniformPtr uniform);
    UniformPtr uniformNamed(const QString& name) const;

    bool isMix() const { return static_cast<bool>(m_mix); }
    // The layers of a mix shader for these inputs (empty for other shaders).
    std::vector<MixLayer> mixLayers(const ShaderInputs& inputs) const;
    // The per-pixel function; mix shaders get one built from their layers,
    // span shaders one that shades a run of one pixel.
    PixelFunction pixelFunction(const ShaderInputs& inputs) const;
    // The span function; pixel shaders get one that calls their pixel
    // function for each pixel, mix shaders one built from their layers.
    SpanFunction spanFunction(const ShaderInputs& inputs) const;

private:
    Shader() = default;

    Program m_program;
    SpanProgram m_span;
    MixProgram m_mix;
    std::vector<UniformPtr> m_uniforms;
};

} // namespace stage
