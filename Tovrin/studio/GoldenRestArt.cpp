/*
 * Loads the rest sheet's frames once through a frame source. It measures their alignment offsets
 * from those frames on the first request. The sheet name is a shared static string.
 */
#include "studio/GoldenRestArt.h"

#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenRestArt.h"
#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"

const QString& GoldenRestArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyRest");
    return name;
}

const FrameList& GoldenRestArt::frames() {
    static FrameSource source([] { return StudioSheet::loadFrames(sheetName()); });
    return source.frames();
}

const std::vector<QPointF>& GoldenRestArt::offsets() {
    static const std::vector<QPointF> measured = alignmentOffsets(frames());
    return measured;
}
