/*
 * Computes the desktop panel's size and the rig's anchor from a size factor, the growth passed to
 * the scene for each breed, and how far the panel may hang below the screen edge.
 */
#include "scene/CompanionVisualSize.h"

#include <algorithm>
#include <cmath>

namespace {
// The clip canvas (784 x 524 movie pixels) at the desktop scale.
constexpr double kCanvasScale = 0.49136363636363645;
constexpr double kGroundPerScale = 51.17060909090909;
constexpr double kSceneScale = 0.94;
} // namespace

CompanionVisualSize::Metrics CompanionVisualSize::metrics(double scale) {
    const double k = kCanvasScale * scale;
    Metrics m;
    // At scale 1, k is about 0.4914, so the width is ceil(385.23 + 24) = 410, the height is
    // ceil(257.47 + 24) = 282 and anchorX is 205.
    m.panelWidth = std::ceil(784 * k + 24);
    m.panelHeight = std::ceil(524 * k + 24);
    m.anchorX = m.panelWidth / 2;
    m.groundY = 12 + kGroundPerScale * scale;
    return m;
}

double CompanionVisualSize::scale(const QString& breedID, double growth, double visualScale) {
    // Only these two breed IDs ignore growth. For a drawn breed, growth 0.8 with visualScale 1.2
    // gives 0.96.
    const bool clipRig = breedID == QLatin1String("golden") || breedID == QLatin1String("tabby");
    return visualScale * (clipRig ? 1.0 : growth);
}

double CompanionVisualSize::groundOffset(const QString& breedID, double scale) {
    double offset = 0;
    if (breedID == QLatin1String("tabby")) {
        offset =
            std::floor(12 + kGroundPerScale * scale - 4.555417972831769 * kSceneScale * scale) - 4;
    } else if (breedID == QLatin1String("golden")) {
        offset = std::floor(12 + 6.272727272727273 * kSceneScale * scale) - 4;
    }
    // At scale 1, "golden" gives floor(12 + 5.896) - 4 = 13 and "tabby" gives floor(63.17 - 4.28)
    // - 4 = 54; any other breed stays at 0.
    return std::max(offset, 0.0);
}
