#pragma once

#include "platform/stage/Texture.h"

#include <QString>

// The rest loop's constants and pictures: one still of the seated puppy
// ("GoldenRestMaster") and the same puppy with its eyes shut
// ("GoldenRestBlink"), both in one 384 × 256 unit space (y up) in which the
// rest shader's constants are given. Both pictures are read once, on first
// use, and kept; a missing or damaged one stops the program naming the file.
class GoldenRest120Art {
public:
    GoldenRest120Art() = delete;

    static constexpr int frameCount = 120;
    static constexpr int framesPerSecond = 24;
    static constexpr double duration = 5.0;
    static constexpr double unitWidth = 384;
    static constexpr double unitHeight = 256;

    static const stage::TexturePtr& master();
    static const stage::TexturePtr& closedEyes();
};

// The tail angle in radians at loop time t: three swings of 0.12 rad and a
// slow sway per 5 s, 0 at the start of every loop.
double restWagAngle(double t);
// The eyelid closure, 0 open to 1 shut: two blinks of 0.34 s per loop,
// starting at 1.55 s and 3.75 s.
double restBlinkAmount(double t);
// A picture of the resource folder as a texture; a missing or unreadable
// picture stops the program with a message naming it.
stage::TexturePtr loadBundleTexture(const QString& name);
