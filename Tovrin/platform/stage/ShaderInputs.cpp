/*
 * Answers a shader's lookups for one sprite draw: uniform values by name and type, and samplers
 * made on first use and cached by texture id, so repeated lookups of one texture share one
 * sampler.
 */
#include "platform/stage/ShaderInputs.h"

namespace stage {

ShaderInputs::ShaderInputs(TexturePtr spriteTexture, const std::vector<UniformPtr>& uniforms,
                           float alpha)
    : m_spriteTexture(std::move(spriteTexture)), m_uniforms(uniforms), m_alpha(alpha) {}

float ShaderInputs::floatUniform(const QString& name) const {
    for (const UniformPtr& u : m_uniforms) {
        // Both name and type must match, so a uniform of this name but another type is skipped
        // and, without a later match, the result is 0.
        if (u && u->type() == Uniform::Type::Float && u->name() == name) {
            return u->floatValue();
        }
    }
    return 0;
}

QVector4D ShaderInputs::vec4Uniform(const QString& name) const {
    for (const UniformPtr& u : m_uniforms) {
        if (u && u->type() == Uniform::Type::Vec4 && u->name() == name) {
            return u->vec4Value();
        }
    }
    return QVector4D();
}

TexturePtr ShaderInputs::textureUniform(const QString& name) const {
    // The sprite's own texture wins over any uniform also named u_texture.
    if (name == QLatin1String("u_texture")) {
        return m_spriteTexture;
    }
    for (const UniformPtr& u : m_uniforms) {
        if (u && u->type() == Uniform::Type::Texture && u->name() == name) {
            return u->textureValue();
        }
    }
    return nullptr;
}

const Sampler& ShaderInputs::texture() const {
    return samplerFor(m_spriteTexture);
}

const Sampler& ShaderInputs::sampler(const QString& uniformName) const {
    return samplerFor(textureUniform(uniformName));
}

const Sampler& ShaderInputs::samplerFor(const TexturePtr& texture) const {
    if (!texture || texture->isEmpty()) {
        return m_null;
    }
    auto it = m_samplers.find(texture->uniqueId());
    if (it == m_samplers.end()) {
        // Each sampler lives in its own heap block, so references already handed out stay valid
        // when the map grows.
        it = m_samplers.emplace(texture->uniqueId(), std::make_unique<Sampler>(texture->image()))
                 .first;
    }
    return *it->second;
}

} // namespace stage
