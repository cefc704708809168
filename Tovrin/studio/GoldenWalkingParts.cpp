#include "studio/GoldenWalkingParts.h"

#include "studio/StudioPictures.h"

#include <QRect>

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

// FIXME(cutting): the cutting library's segmentation replaces this.
struct Component {
    std::vector<QPoint> pixels;
    QRect box;
};

std::vector<Component> components(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<unsigned char> visited(std::size_t(w) * std::size_t(h), 0);
    const auto alpha = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    };
    std::vector<Component> found;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (visited[std::size_t(y) * w + x] || alpha(x, y) <= 20) {
                continue;
            }
            Component c;
            int minX = x, maxX = x, minY = y, maxY = y;
            std::deque<QPoint> queue{QPoint(x, y)};
            visited[std::size_t(y) * w + x] = 1;
            while (!queue.empty()) {
                const QPoint p = queue.front();
                queue.pop_front();
                c.pixels.push_back(p);
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
                const QPoint next[4] = {
                    {p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() - 1}, {p.x(), p.y() + 1}};
                for (const QPoint& n : next) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) {
                        continue;
                    }
                    auto& seen = visited[std::size_t(n.y()) * w + n.x()];
                    if (!seen && alpha(n.x(), n.y()) > 20) {
                        seen = 1;
                        queue.push_back(n);
                    }
                }
            }
            c.box = QRect(QPoint(minX, minY), QPoint(maxX, maxY));
            if (c.pixels.size() > 4000) {
                found.push_back(std::move(c));
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [h](const Component& a, const Component& b) {
        const int ha = (a.box.top() + a.box.bottom()) / h;
        const int hb = (b.box.top() + b.box.bottom()) / h;
        if (ha != hb) {
            return ha < hb;
        }
        return a.box.left() < b.box.left();
    });
    return found;
}

} // namespace

const QString& GoldenWalkingParts::sheetName() {
    static const QString name = QStringLiteral("GoldenPuppyWalkParts");
    return name;
}

FrameList GoldenWalkingParts::segment(const std::optional<QImage>& sheet) {
    if (!sheet || sheet->isNull()) {
        return {};
    }
    const std::vector<Component> parts = components(*sheet);
    if (parts.size() != std::size_t(partCount)) {
        std::printf("Walking parts: expected 8, found %zu\n", parts.size());
        std::fflush(stdout);
        return {};
    }
    FrameList textures;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Component& c = parts[i];
        QImage part(c.box.size(), QImage::Format_ARGB32_Premultiplied);
        if (part.isNull()) {
            return {};
        }
        part.fill(0);
        for (const QPoint& p : c.pixels) {
            reinterpret_cast<QRgb*>(part.scanLine(p.y() - c.box.top()))[p.x() - c.box.left()] =
                reinterpret_cast<const QRgb*>(sheet->constScanLine(p.y()))[p.x()];
        }
        textures.push_back(stage::Texture::fromImage(part, sheetName(), int(i)));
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
