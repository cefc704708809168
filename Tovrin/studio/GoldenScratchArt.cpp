/*
 * Names the scratch sheet and loads its frames once, on first use, through a FrameSource. The
 * alignment offsets are measured once from those frames, so asking for the offsets first loads the
 * frames.
 */
#include "studio/GoldenScratchArt.h"

#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenRestArt.h"
#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"

const QString& GoldenScratchArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyScratch");
    return name;
}

const FrameList& GoldenScratchArt::frames() {
    static FrameSource source([] { return StudioSheet::loadFrames(sheetName()); });
    return source.frames();
}

const std::vector<QPointF>& GoldenScratchArt::offsets() {
    static const std::vector<QPointF> measured = alignmentOffsets(frames());
    return measured;
}
