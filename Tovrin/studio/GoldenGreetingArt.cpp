#include "studio/GoldenGreetingArt.h"

#include "studio/StudioPictures.h"
#include "studio/StudioSheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const QString& GoldenGreetingArt::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyGreeting");
    return name;
}

namespace {

// FIXME(cutting): the cutting library's greeting trim replaces this.
std::optional<QRect> trimRect(const QImage& cell) {
    int minX = cell.width(), maxX = 0, minY = cell.height(), maxY = 0;
    for (int y = 0; y < cell.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
        for (int x = 0; x < cell.width(); ++x) {
            if (qAlpha(row[x]) > 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (!(minX < maxX && minY < maxY)) {
        return std::nullopt;
    }
    return QRect(std::max(minX - 2, 0), std::max(minY - 2, 0),
                 std::min(maxX - minX + 5, cell.width() - minX + 2),
                 std::min(maxY - minY + 5, cell.height() - minY + 2));
}

} // namespace

FrameList GoldenGreetingArt::trimmedFrames(const std::optional<QImage>& sheet) {
    FrameList frames;
    for (const stage::TexturePtr& cell : StudioSheet::cut(sheet, sheetName())) {
        const QImage image = cell->image();
        const std::optional<QRect> trim = trimRect(image);
        if (!trim) {
            continue;
        }
        const QRect inside = trim->intersected(image.rect());
        if (inside.isEmpty()) {
            continue;
        }
        frames.push_back(stage::Texture::fromImage(image.copy(inside), sheetName(), cell->index()));
    }
    return frames;
}

const FrameList& GoldenGreetingArt::frames() {
    static FrameSource source([] { return trimmedFrames(StudioPictures::load(sheetName())); });
    return source.frames();
}

int GoldenGreetingArt::frameIndex(double t) {
    if (!(t >= motionStart) || t >= motionEnd) {
        return 0;
    }
    return int(std::min(std::floor((t - motionStart) * 24 + 0.000001), double(frameCount - 1)));
}

double GoldenGreetingArt::lift(double t) {
    const double f = (t - motionStart) * 24;
    if (f > 7 && f < 14) {
        return jumpHeight * std::sin((f - 7) * std::numbers::pi / 7);
    }
    return 0;
}
