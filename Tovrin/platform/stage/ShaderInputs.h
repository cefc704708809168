#pragma once

#include "platform/stage/Sampler.h"
#include "platform/stage/Texture.h"
#include "platform/stage/Uniform.h"

#include <QString>
#include <QVector4D>

#include <map>
#include <memory>
#include <vector>

namespace stage {

// What a shader sees while one sprite is drawn: its uniforms by name, the
// sprite's own texture ("u_texture"), and the alpha of the node's colour mix
// (the node's alpha times its ancestors'). Samplers and their pictures stay
// alive as long as the inputs, so a pixel or span function may keep
// references to them.
class ShaderInputs {
public:
    ShaderInputs(TexturePtr spriteTexture, const std::vector<UniformPtr>& uniforms, float alpha);

    // The alpha of the node's colour mix; a shader multiplies its output by
    // it (the renderer does not apply the node's alpha again).
    float alpha() const { return m_alpha; }

    // Uniform values by name; a missing name gives 0, a zero vector or null.
    float floatUniform(const QString& name) const;
    QVector4D vec4Uniform(const QString& name) const;
    TexturePtr textureUniform(const QString& name) const;
    const TexturePtr& spriteTexture() const { return m_spriteTexture; }

    // Samplers over the sprite's texture and over a texture uniform; a
    // missing texture gives a null sampler, which samples transparent black.
    const Sampler& texture() const;
    const Sampler& sampler(const QString& uniformName) const;
    // A sampler over any texture (one per texture, kept with the inputs).
    const Sampler& samplerFor(const TexturePtr& texture) const;

private:
    TexturePtr m_spriteTexture;
    std::vector<UniformPtr> m_uniforms;
    float m_alpha;
    mutable std::map<quint64, std::unique_ptr<Sampler>> m_samplers;
    Sampler m_null;
};

} // namespace stage
