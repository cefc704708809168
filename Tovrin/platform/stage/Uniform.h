#pragma once

#include "platform/stage/Texture.h"

#include <QString>
#include <QVector4D>

#include <memory>

namespace stage {

class Uniform;
using UniformPtr = std::shared_ptr<Uniform>;

// A named shader input: one float, four floats or a texture. Uniforms are
// shared objects: a rig keeps the uniform and changes its value each frame,
// and every shader holding it sees the new value.
class Uniform {
public:
    enum class Type { Float, Vec4, Texture };

    static UniformPtr makeFloat(const QString& name, float value = 0);
    static UniformPtr makeVec4(const QString& name, const QVector4D& value = QVector4D());
    static UniformPtr makeTexture(const QString& name, TexturePtr value = nullptr);

    const QString& name() const { return m_name; }
    Type type() const { return m_type; }

    float floatValue() const { return m_float; }
    void setFloatValue(float value) { m_float = value; }
    QVector4D vec4Value() const { return m_vec4; }
    void setVec4Value(const QVector4D& value) { m_vec4 = value; }
    const TexturePtr& textureValue() const { return m_texture; }
    void setTextureValue(TexturePtr value) { m_texture = std::move(value); }

private:
    Uniform(const QString& name, Type type);

    QString m_name;
    Type m_type;
    float m_float = 0;
    QVector4D m_vec4;
    TexturePtr m_texture;
};

} // namespace stage
