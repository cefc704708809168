/*
 * Builds a shader's pixel and span functions for one draw from whichever program it holds, checked
 * in the order span, mix, pixel. Each form is adapted to the other: a pixel function is wrapped to
 * fill runs, a span function is called on a run of one, and mix layers are placed once per draw
 * and summed per pixel. Functions built from mix layers hold pointers to samplers owned by the
 * inputs, so they are usable only while those inputs live.
 */
#include "platform/stage/Shader.h"

namespace stage {

namespace {

// A mix layer ready to sample: its sampler and its rectangle.
struct PlacedLayer {
    const Sampler* sampler;
    float x, y, w, h, weight;
};

// Drops layers that cannot contribute (no texture, a zero or negative width or height, weight 0)
// and converts the rest to floats once, so the per-pixel loop does no checks or conversions.
std::vector<PlacedLayer> placedLayers(const std::vector<Shader::MixLayer>& mixLayers,
                                      const ShaderInputs& inputs) {
    std::vector<PlacedLayer> layers;
    for (const Shader::MixLayer& layer : mixLayers) {
        if (!layer.texture || layer.rect.width() <= 0 || layer.rect.height() <= 0 ||
            layer.weight == 0) {
            continue;
        }
        // The inputs keep the samplers alive for as long as the function runs.
        layers.push_back({&inputs.samplerFor(layer.texture), static_cast<float>(layer.rect.x()),
                          static_cast<float>(layer.rect.y()),
                          static_cast<float>(layer.rect.width()),
                          static_cast<float>(layer.rect.height()), layer.weight});
    }
    return layers;
}

// The weighted sum of the layers at one texture coordinate.
inline QVector4D mixAt(const std::vector<PlacedLayer>& layers, float u, float v) {
    QVector4D sum;
    for (const PlacedLayer& layer : layers) {
        // Maps the sprite coordinate into the layer's unit square: a layer at x 0.5 with width 0.5
        // sends u 0.75 to lu 0.5. The edges are inclusive, so a point on a border two layers share
        // gets both layers.
        const float lu = (u - layer.x) / layer.w;
        const float lv = (v - layer.y) / layer.h;
        if (lu < 0 || lu > 1 || lv < 0 || lv > 1) {
            continue;
        }
        sum += layer.sampler->sample(lu, lv) * layer.weight;
    }
    return sum;
}

} // namespace

Shader::Shader(Program program, std::vector<UniformPtr> uniforms)
    : m_program(std::move(program)), m_uniforms(std::move(uniforms)) {}

ShaderPtr Shader::make(Program program, std::vector<UniformPtr> uniforms) {
    return std::make_shared<Shader>(std::move(program), std::move(uniforms));
}

ShaderPtr Shader::makeSpan(SpanProgram program, std::vector<UniformPtr> uniforms) {
    ShaderPtr shader(new Shader());
    shader->m_span = std::move(program);
    shader->m_uniforms = std::move(uniforms);
    return shader;
}

ShaderPtr Shader::makeMix(MixProgram program, std::vector<UniformPtr> uniforms) {
    ShaderPtr shader(new Shader());
    shader->m_mix = std::move(program);
    shader->m_uniforms = std::move(uniforms);
    return shader;
}

void Shader::addUniform(UniformPtr uniform) {
    m_uniforms.push_back(std::move(uniform));
}

// Returns the first non-null uniform with that name, so any later uniform of the same name is
// never found.
UniformPtr Shader::uniformNamed(const QString& name) const {
    for (const UniformPtr& u : m_uniforms) {
        if (u && u->name() == name) {
            return u;
        }
    }
    return nullptr;
}

std::vector<Shader::MixLayer> Shader::mixLayers(const ShaderInputs& inputs) const {
    return m_mix ? m_mix(inputs) : std::vector<MixLayer>();
}

Shader::PixelFunction Shader::pixelFunction(const ShaderInputs& inputs) const {
    if (m_span) {
        SpanFunction span = m_span(inputs);
        if (!span) {
            return PixelFunction();
        }
        // One pixel through the span function, round-tripped through an 8-bit pixel, so the values
        // come back in steps of 1/255.
        return [span = std::move(span)](float u, float v) {
            uint32_t pixel = 0;
            span(ShaderSpan{u, v, 0, 0, 1}, &pixel);
            return unpackPremultiplied(pixel);
        };
    }
    if (!m_mix) {
        return m_program ? m_program(inputs) : PixelFunction();
    }
    const float alpha = inputs.alpha();
    // Layers and their samplers are resolved here once per draw, and alpha multiplies the whole
    // sum.
    return [layers = placedLayers(m_mix(inputs), inputs), alpha](float u, float v) {
        return mixAt(layers, u, v) * alpha;
    };
}

Shader::SpanFunction Shader::spanFunction(const ShaderInputs& inputs) const {
    if (m_span) {
        return m_span(inputs);
    }
    if (m_mix) {
        const float alpha = inputs.alpha();
        return [layers = placedLayers(m_mix(inputs), inputs), alpha](const ShaderSpan& span,
                                                                     uint32_t* out) {
            for (int i = 0; i < span.count; ++i) {
                out[i] = packPremultiplied(mixAt(layers, span.uAt(i), span.vAt(i)) * alpha);
            }
        };
    }
    // A pixel program that returns no function gives an empty span function as well.
    PixelFunction pixel = m_program ? m_program(inputs) : PixelFunction();
    if (!pixel) {
        return SpanFunction();
    }
    return [pixel = std::move(pixel)](const ShaderSpan& span, uint32_t* out) {
        for (int i = 0; i < span.count; ++i) {
            out[i] = packPremultiplied(pixel(span.uAt(i), span.vAt(i)));
        }
    };
}

} // namespace stage
