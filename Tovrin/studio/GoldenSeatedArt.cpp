/*
 * Names the seated sheet and loads its frames once, on first use. A clip time maps to a loop frame
 * by taking the shared frame index modulo the 24-frame count.
 */
#include "studio/GoldenSeatedArt.h"

#include "studio/StudioSheet.h"
#include "studio/StudioTiming.h"

const QString& GoldenSeatedArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppySeated-v2");
    return name;
}

const FrameList& GoldenSeatedArt::frames() {
    static FrameSource source([] { return StudioSheet::loadFrames(sheetName()); });
    return source.frames();
}

int GoldenSeatedArt::frameIndex(double t) {
    return int(StudioTiming::frameIndex(t) % frameCount);
}
