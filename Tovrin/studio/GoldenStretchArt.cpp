/*
 * Names the stretch sheet and builds its frames once from the loaded picture and the rest sheet's
 * frames, using the idle sheets' stretch builder. The vertical offsets are measured once from
 * those frames, so asking for the offsets loads the frames first.
 */
#include "studio/GoldenStretchArt.h"

#include "studio/GoldenIdleSheets.h"
#include "studio/GoldenRestArt.h"
#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"

const QString& GoldenStretchArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyStretch");
    return name;
}

const FrameList& GoldenStretchArt::frames() {
    static FrameSource source([] {
        return GoldenIdleSheets::stretchFrames(StudioPictures::load(sheetName()),
                                               GoldenRestArt::frames());
    });
    return source.frames();
}

const std::vector<QPointF>& GoldenStretchArt::offsets() {
    static const std::vector<QPointF> measured = verticalOffsets(frames());
    return measured;
}
