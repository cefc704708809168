#pragma once

#include <QColor>

namespace solid {

// How a surface reflects light: its diffuse colour, a roughness from 0
// (glossy) to 1 (matte) that sets how broad and faint its highlight is, and
// whether its back faces are drawn (shaded with the normal turned toward the
// viewer) or left out.
struct Material {
    QColor diffuse = Qt::white;
    float roughness = 0.5f;
    bool doubleSided = false;

    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace solid
