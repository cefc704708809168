/*
 * Linear colour blending on floating-point components; the lighter and darker shades are built on
 * it.
 */
#include "scene/SceneColor.h"

#include <algorithm>

QColor SceneColor::blended(const QColor& color, const QColor& target, double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Halfway (f 0.5), a red of 0.2 blended toward 1.0 gives 0.6.
    const auto mix = [f](float a, float b) { return float(a + (b - a) * f); };
    return QColor::fromRgbF(mix(color.redF(), target.redF()), mix(color.greenF(), target.greenF()),
                            mix(color.blueF(), target.blueF()),
                            mix(color.alphaF(), target.alphaF()));
}
