#pragma once

#include <QColor>
#include <QVector3D>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace solid {

// Light adds up in linear light, not in the sRGB numbers of a colour: the
// renderer lights and averages samples in linear RGB and turns the result
// back into sRGB bytes at the end.
class LinearColor {
public:
    static float fromSrgb(float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    static QVector3D fromSrgb(const QColor& color) {
        return QVector3D(fromSrgb(color.redF()), fromSrgb(color.greenF()), fromSrgb(color.blueF()));
    }
    // A linear value (clamped to 0 ... 1) as an sRGB byte, through a table.
    static int toSrgbByte(float linear) {
        const auto& table = encodeTable();
        const float x = std::clamp(linear, 0.0f, 1.0f) * (steps - 1);
        return table[static_cast<size_t>(x + 0.5f)];
    }

private:
    static constexpr int steps = 8192;
    static const std::array<uint8_t, steps>& encodeTable() {
        static const std::array<uint8_t, steps> table = [] {
            std::array<uint8_t, steps> t{};
            for (int i = 0; i < steps; ++i) {
                const double l = double(i) / (steps - 1);
                const double s = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
                t[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(s * 255));
            }
            return t;
        }();
        return table;
    }
};

} // namespace solid
