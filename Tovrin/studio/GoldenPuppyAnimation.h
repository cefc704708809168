#pragma once

#include "platform/stage/Texture.h"

#include <QImage>
#include <QVector2D>

#include <vector>

// The warped portrait's idle loop (period 4 s): a slow breath that moves
// only the chest, one blink a cycle and a tail wag; and the portrait's two
// painted layers. Offsets are in the body picture's unit coordinates (u from
// the left edge, v from the bottom).
class GoldenPuppyAnimation {
public:
    GoldenPuppyAnimation() = delete;

    static constexpr double duration = 4.0;

    // The layers cut from the picture "GoldenPuppyLayers-collar": the body,
    // then the tail. Cut once, on first use, and kept; shorter when the
    // picture is missing, damaged or a half shows nothing.
    static const std::vector<stage::TexturePtr>& layers();
    // The layers of a picture: each half (the body left, the tail right)
    // cropped to its visible pixels; a half without any is left out.
    static std::vector<stage::TexturePtr> cutLayers(const QImage& picture);

    // The chest widens about its middle and lifts a little with the breath;
    // zero outside the chest (0.15 < u < 0.85, 0.18 < v < 0.65).
    static QVector2D breathingOffset(float u, float v, double time);
    // 0 open ... 1 shut: one blink of 0.32 s from 2.5 s into every cycle.
    static double blinkAmount(double time);
    // Radians: a wag of 0.28 with a period of 2 s.
    static double tailAngle(double time);
};
