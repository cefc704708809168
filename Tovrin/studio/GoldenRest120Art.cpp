/*
 * Loads the rest loop's two pictures lazily through single-frame sources. It also computes the
 * loop's two curves, tail angle and eyelid closure. Both curves repeat every 5 s and treat
 * negative times as 0.
 */
#include "studio/GoldenRest120Art.h"

#include "studio/StudioPictures.h"

#include "scene/FrameSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

stage::TexturePtr loadBundleTexture(const QString& name) {
    return StudioPictures::loadRequired(name);
}

const stage::TexturePtr& GoldenRest120Art::master() {
    static FrameSource source(
        [] { return FrameList{loadBundleTexture(QStringLiteral("GoldenRestMaster"))}; });
    return source.frames().front();
}

const stage::TexturePtr& GoldenRest120Art::closedEyes() {
    static FrameSource source(
        [] { return FrameList{loadBundleTexture(QStringLiteral("GoldenRestBlink"))}; });
    return source.frames().front();
}

double restWagAngle(double t) {
    const double p = 2 * std::numbers::pi * std::fmod(std::max(t, 0.0), 5.0) / 5.0;
    // The 3p term makes three swings per loop. The constant is subtracted so the slow sway term,
    // and with it the angle, is 0 at p = 0.
    return 0.12 * std::sin(3 * p) + 0.035 * (std::sin(p + 0.4) - 0.3894183423086505);
}

double restBlinkAmount(double t) {
    const double u = std::fmod(std::max(t, 0.0), 5.0);
    constexpr std::array<double, 2> starts{1.55, 3.75};
    for (const double start : starts) {
        const double b = u - start;
        if (b < 0 || b > 0.34) {
            continue;
        }
        double c = 1;
        // Each blink closes over 0.13 s, stays shut until 0.19 s and opens over 0.15 s. The cubic
        // then eases c. At u = 1.615, b = 0.065, c = 0.5 and the result is 0.5.
        if (b < 0.13) {
            c = b / 0.13;
        } else if (b > 0.19) {
            c = (0.34 - b) / 0.15;
        }
        c = std::clamp(c, 0.0, 1.0);
        return (3 - 2 * c) * c * c;
    }
    return 0;
}
