#include "platform/stage/Shader.h"

namespace stage {

Shader::Shader(Program program, std::vector<UniformPtr> uniforms)
    : m_program(std::move(program)), m_uniforms(std::move(uniforms)) {}

ShaderPtr Shader::make(Program program, std::vector<UniformPtr> uniforms) {
    return std::make_shared<Shader>(std::move(program), std::move(uniforms));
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
    if (!m_mix) {
        return m_program ? m_program(inputs) : PixelFunction();
    }
    struct Layer {
        const Sampler* sampler;
        float x, y, w, h, weight;
    };
    std::vector<Layer> layers;
    for (const MixLayer& layer : m_mix(inputs)) {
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
    const float alpha = inputs.alpha();
    return [layers, alpha](float u, float v) {
        QVector4D sum;
        for (const Layer& layer : layers) {
            const float lu = (u - layer.x) / layer.w;
            const float lv = (v - layer.y) / layer.h;
            if (lu < 0 || lu > 1 || lv < 0 || lv > 1) {
                continue;
            }
            sum += layer.sampler->sample(lu, lv) * layer.weight;
        }
        return sum * alpha;
    };
}

} // namespace stage
