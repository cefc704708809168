/*
 * Builds the wake curves from the shared smoothStep over shifted and scaled time. stretchOffset
 * multiplies two ramps in v by the envelope.
 */
#include "studio/GoldenWakeStretch.h"

#include "studio/StudioTiming.h"

double GoldenWakeStretch::stretchEnvelope(double time) {
    return StudioTiming::smoothStep((time - 1.3) / 1.3) *
           (1 - StudioTiming::smoothStep((time - 3.1) / 1.6));
}

double GoldenWakeStretch::lidClosure(double time) {
    return 1 - StudioTiming::smoothStep((time - 0.65) / 0.8);
}

QVector2D GoldenWakeStretch::stretchOffset(float /*u*/, float v, double time) {
    const double envelope = stretchEnvelope(time);
    // At full envelope, a row at v = 0.6 is past both ramps and moves by (−0.025, 0.045).
    return QVector2D(
        static_cast<float>(-0.025 * StudioTiming::smoothStep((double(v) - 0.4) / 0.16) * envelope),
        static_cast<float>(0.045 * StudioTiming::smoothStep((double(v) - 0.12) / 0.22) * envelope));
}
