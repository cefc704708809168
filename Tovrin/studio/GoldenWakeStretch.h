#pragma once

#include <QVector2D>

// The warped portrait's one-shot wake and stretch (5.5 s): the eyes open,
// the shoulders lift and reach toward the head's side, then settle back.
class GoldenWakeStretch {
public:
    GoldenWakeStretch() = delete;

    static constexpr double duration = 5.5;

    // 0 ... 1: rises from 1.3 s to 2.6 s, holds, falls from 3.1 s to 4.7 s.
    static double stretchEnvelope(double time);
    // 1 shut until 0.65 s, open from 1.45 s.
    static double lidClosure(double time);
    // Each grid row moves as a whole: rows above v = 0.4 shift toward the
    // head's side (-u), rows above v = 0.12 lift; scaled by the envelope.
    static QVector2D stretchOffset(float u, float v, double time);
};
