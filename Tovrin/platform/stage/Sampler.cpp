#include "platform/stage/Sampler.h"

#include <algorithm>
#include <cmath>

namespace stage {

Sampler::Sampler(const QImage& image)
    : m_image(image.format() == QImage::Format_ARGB32_Premultiplied
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
    if (!m_image.isNull()) {
        m_bits = m_image.constBits();
        m_stride = m_image.bytesPerLine();
        m_width = m_image.width();
        m_height = m_image.height();
    }
}

QVector4D Sampler::texel(int x, int yFromTop) const {
    if (isNull()) {
        return QVector4D();
    }
    x = std::clamp(x, 0, m_width - 1);
    yFromTop = std::clamp(yFromTop, 0, m_height - 1);
    const uint32_t p = reinterpret_cast<const uint32_t*>(m_bits + yFromTop * m_stride)[x];
    constexpr float k = 1.0f / 255.0f;
    return QVector4D(static_cast<float>((p >> 16) & 0xff) * k,
                     static_cast<float>((p >> 8) & 0xff) * k, static_cast<float>(p & 0xff) * k,
                     static_cast<float>(p >> 24) * k);
}

} // namespace stage
