/*
 * Factory functions create a Uniform of one type and set only that type's value; the other values
 * keep their defaults.
 */
#include "platform/stage/Uniform.h"

namespace stage {

Uniform::Uniform(const QString& name, Type type) : m_name(name), m_type(type) {}

UniformPtr Uniform::makeFloat(const QString& name, float value) {
    // Plain new, because the constructor is private.
    UniformPtr u(new Uniform(name, Type::Float));
    u->m_float = value;
    return u;
}

UniformPtr Uniform::makeVec4(const QString& name, const QVector4D& value) {
    UniformPtr u(new Uniform(name, Type::Vec4));
    u->m_vec4 = value;
    return u;
}

UniformPtr Uniform::makeTexture(const QString& name, TexturePtr value) {
    UniformPtr u(new Uniform(name, Type::Texture));
    u->m_texture = std::move(value);
    return u;
}

} // namespace stage
