/*
 * Cuts the greeting sheet into trimmed frame textures and maps clip time to a frame index and a
 * jump lift. trimmedFrames walks the sheet's cells in order and keeps only cells whose trim and
 * copy succeed. Each texture is tagged with the sheet name and its cell index, so the tags can
 * skip numbers. frames() hands that recipe to a function-local static FrameSource and returns its
 * frames.
 */
#include "studio/GoldenGreetingArt.h"

#include "studio/StudioPictures.h"
#include "studio/cutting/GreetingTrim.h"
#include "studio/cutting/SheetCells.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const QString& GoldenGreetingArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyGreeting");
    return name;
}

FrameList GoldenGreetingArt::trimmedFrames(const std::optional<QImage>& sheet) {
    FrameList frames;
    if (!sheet || sheet->isNull()) {
        return frames;
    }
    // Trimmed straight from the sheet: only the trimmed pictures are kept.
    const std::vector<QRect> cells = SheetCells::rects(sheet->size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::optional<QRect> trim = GreetingTrim::rect(*sheet, cells[i]);
        if (!trim) {
            continue;
        }
        const QImage picture = sheet->copy(*trim);
        if (picture.isNull()) {
            continue;
        }
        frames.push_back(stage::Texture::fromImage(picture, sheetName(), int(i)));
    }
    return frames;
}

const FrameList& GoldenGreetingArt::frames() {
    static FrameSource source([] { return trimmedFrames(StudioPictures::load(sheetName())); });
    return source.frames();
}

int GoldenGreetingArt::frameIndex(double t) {
    // Written as !(t >= motionStart) so that a NaN time also falls back to frame 0.
    if (!(t >= motionStart) || t >= motionEnd) {
        return 0;
    }
    // The epsilon stops an exact frame boundary from flooring one low. For example, t = 1.0 gives
    // 0.5 × 24 = 12, so frame 12. The min keeps a time just under 1.5 from reaching 24.
    return int(std::min(std::floor((t - motionStart) * 24 + 0.000001), double(frameCount - 1)));
}

double GoldenGreetingArt::lift(double t) {
    const double f = (t - motionStart) * 24;
    // f counts motion frames. The lift is a half sine over the open range 7 to 14: it peaks at 58
    // points at f = 10.5 and is zero at both ends, outside the range and before the motion starts.
    if (f > 7 && f < 14) {
        return jumpHeight * std::sin((f - 7) * std::numbers::pi / 7);
    }
    return 0;
}
