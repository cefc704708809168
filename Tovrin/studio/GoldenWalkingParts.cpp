/*
 * Cuts the parts sheet into textures. segment runs the parts segmentation and keeps the result
 * only when it yields exactly eight parts and none is null. Each part becomes a texture tagged
 * with the sheet name and its index. loadWalkingParts feeds segment the loaded sheet, and textures
 * keeps that outcome once.
 */
#include "studio/GoldenWalkingParts.h"

#include "studio/StudioPictures.h"
#include "studio/cutting/PartsSegmentation.h"

#include <cstdio>

const QString& GoldenWalkingParts::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyWalkParts");
    return name;
}

FrameList GoldenWalkingParts::segment(const std::optional<QImage>& sheet) {
    if (!sheet || sheet->isNull()) {
        return {};
    }
    const PartsSegmentation::Result cut = PartsSegmentation::cut(*sheet);
    // Any count other than eight, more or fewer, gives no parts at all.
    if (cut.parts.size() != std::size_t(partCount)) {
        std::printf("Walking parts: expected 8, found %zu\n", cut.kept.size());
        std::fflush(stdout);
        return {};
    }
    FrameList textures;
    // Parts keep the segmentation's order, and the Part enum indexes into that order.
    for (std::size_t i = 0; i < cut.parts.size(); ++i) {
        if (cut.parts[i].isNull()) {
            return {}; // a part that could not be made: no rig rather than a broken one
        }
        textures.push_back(stage::Texture::fromImage(cut.parts[i], sheetName(), int(i)));
    }
    return textures;
}

FrameList loadWalkingParts() {
    return GoldenWalkingParts::segment(StudioPictures::load(GoldenWalkingParts::sheetName()));
}

const FrameList& GoldenWalkingParts::textures() {
    static FrameSource source(loadWalkingParts);
    return source.frames();
}
