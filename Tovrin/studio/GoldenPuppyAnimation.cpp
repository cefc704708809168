/*
 * Cuts the portrait's layers once and computes the idle loop's values for a given time: a chest
 * warp, an eyelid amount and a tail angle. layers() fills a static vector under std::call_once, so
 * concurrent first calls still cut only once. If the picture fails to load, the vector stays empty
 * for good.
 */
#include "studio/GoldenPuppyAnimation.h"

#include "studio/StudioPictures.h"
#include "studio/cutting/LayerHalves.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

double squaredSine(double x) {
    const double s = std::sin(x);
    return s * s;
}

} // namespace

const std::vector<stage::TexturePtr>& GoldenPuppyAnimation::layers() {
    static std::vector<stage::TexturePtr> cut;
    static std::once_flag once;
    std::call_once(once, [] {
        if (const auto picture = StudioPictures::load(QStringLiteral("GoldenPuppyLayers-collar"))) {
            cut = cutLayers(*picture);
        }
    });
    return cut;
}

std::vector<stage::TexturePtr> GoldenPuppyAnimation::cutLayers(const QImage& picture) {
    std::vector<stage::TexturePtr> textures;
    int index = 0;
    for (const QImage& layer : LayerHalves::cut(picture)) {
        textures.push_back(
            stage::Texture::fromImage(layer, QStringLiteral("GoldenPuppyLayers-collar"), index++));
    }
    return textures;
}

QVector2D GoldenPuppyAnimation::breathingOffset(float u, float v, double time) {
    if (!(v > 0.18f && v < 0.65f && u > 0.15f && u < 0.85f)) {
        return QVector2D(0, 0);
    }
    const double pi = std::numbers::pi;
    // a and b are sin² bumps across the chest box: 0 at its edges and 1 at its centre (v = 0.415,
    // u = 0.5). breath rises from 0 to 1 over 2 s and falls back over the next 2 s.
    const double a = squaredSine(pi * (double(v) - 0.18) / 0.47);
    const double b = squaredSine(pi * (double(u) - 0.15) / 0.7);
    const double breath = (1 - std::cos(pi * time / 2)) / 2;
    const double k = a * b * breath;
    // x pushes outward from u = 0.5 by at most 0.011 at the box's sides, and y lifts by at most
    // 0.004.
    return QVector2D(static_cast<float>((double(u) - 0.5) * 0.022 * k),
                     static_cast<float>(0.004 * k));
}

double GoldenPuppyAnimation::blinkAmount(double time) {
    const double t = std::max(time, 0.0);
    // The phase lies in [0, 4), so the blink runs from 2.5 s to 2.82 s and peaks at 2.66 s. A
    // negative time is treated as 0.
    const double phase = t - duration * std::floor(t / duration);
    const double x = (phase - 2.5) / 0.32;
    return x >= 0 && x <= 1 ? squaredSine(std::numbers::pi * x) : 0;
}

double GoldenPuppyAnimation::tailAngle(double time) {
    return 0.28 * std::sin(std::numbers::pi * time);
}
