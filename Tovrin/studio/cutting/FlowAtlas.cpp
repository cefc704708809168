/*
 * Turns walk frames into one flow atlas picture. bake() checks the frames, flattens each onto
 * grey, asks the caller's flow function for each pair chosen by pair(), and encodes each field
 * into a cell with encode(); assemble() then lays the eight cells in a 4 by 2 grid. No state is
 * shared between calls, and any failure returns a null picture with a reason prefixed by the atlas
 * name. cells() gives back the rectangles for reading an atlas.
 */
#include "studio/cutting/FlowAtlas.h"

#include "studio/cutting/SheetCells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGrey = 128;          // a grey of 0.5
constexpr float kRange = 384;       // pixels of flow across the byte range's half
constexpr int kDotsPerMeter = 3780; // 96 dpi, written into the PNG whoever writes it

int channel(float v) {
    if (!std::isfinite(v)) {
        v = 0;
    }
    // Maps ±384 pixels onto 0..255 and truncates: dx = 96 gives 0.75 × 255 = 191.25, so 191; zero
    // flow gives 127.5, so 127, not 128.
    float byte = (v / kRange + 0.5f) * 255.0f;
    byte = std::clamp(byte, 0.0f, 255.0f);
    return int(byte);
}

} // namespace

QString FlowAtlas::name(Direction direction) {
    return direction == Direction::Forward ? QStringLiteral("GoldenWalkFlowForward")
                                           : QStringLiteral("GoldenWalkFlowBackward");
}

std::pair<int, int> FlowAtlas::pair(Direction direction, int u, int frameCount) {
    // The last pair wraps: with 8 frames, u = 7 pairs frame 0 with frame 7; a frame count of 0 or
    // less pins next to 0.
    const int next = frameCount > 0 ? (u + 1) % frameCount : 0;
    return direction == Direction::Forward ? std::make_pair(next, u) : std::make_pair(u, next);
}

QImage FlowAtlas::flattenOnGrey(const QImage& frame) {
    const QImage src = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        return out;
    }
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            // Premultiplied colour over grey adds grey × (1 − alpha), rounded: alpha 0 adds (128 ×
            // 255 + 127) / 255 = 128, alpha 255 adds 0, alpha 128 adds 64.
            const int under = (kGrey * (255 - qAlpha(p)) + 127) / 255;
            o[x] = qRgba(std::min(255, qRed(p) + under), std::min(255, qGreen(p) + under),
                         std::min(255, qBlue(p) + under), 255);
        }
    }
    return out;
}

QRgb FlowAtlas::encode(float dx, float dy) {
    // y is negated, so downward motion lowers the green byte.
    return qRgba(channel(dx), channel(-dy), 128, 255);
}

QImage FlowAtlas::encodeCell(const media::FlowField& field) {
    QImage cell(field.width, field.height, QImage::Format_ARGB32_Premultiplied);
    const size_t count = size_t(std::max(field.width, 0)) * size_t(std::max(field.height, 0));
    // A field of no pixels gives a null cell, and short dx or dy vectors are refused before they
    // are indexed row-major by i.
    if (cell.isNull() || field.dx.size() < count || field.dy.size() < count) {
        return QImage();
    }
    size_t i = 0;
    for (int y = 0; y < field.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < field.width; ++x, ++i) {
            row[x] = encode(field.dx[i], field.dy[i]);
        }
    }
    return cell;
}

QImage FlowAtlas::assemble(const std::vector<QImage>& cells) {
    // Checking the count first means front() is only read when there are exactly eight cells.
    if (cells.size() != size_t(kPairs) || cells.front().isNull()) {
        return QImage();
    }
    const QSize size = cells.front().size();
    for (const QImage& c : cells) {
        if (c.size() != size) {
            return QImage();
        }
    }
    QImage atlas(kColumns * size.width(), kRows * size.height(),
                 QImage::Format_ARGB32_Premultiplied);
    if (atlas.isNull()) {
        return atlas;
    }
    atlas.setDotsPerMeterX(kDotsPerMeter);
    atlas.setDotsPerMeterY(kDotsPerMeter);
    for (int u = 0; u < kPairs; ++u) {
        // Converting each cell to the atlas's format lets rows be copied as raw words; cell u = 5
        // lands at column 1, row 1.
        const QImage cell = cells[size_t(u)].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int x0 = (u % kColumns) * size.width();
        const int y0 = (u / kColumns) * size.height();
        for (int y = 0; y < size.height(); ++y) {
            std::copy_n(reinterpret_cast<const QRgb*>(cell.constScanLine(y)), size.width(),
                        reinterpret_cast<QRgb*>(atlas.scanLine(y0 + y)) + x0);
        }
    }
    return atlas;
}

std::vector<QRect> FlowAtlas::cells(QSize atlas) {
    return SheetCells::rects(atlas, kColumns, kRows);
}

QImage FlowAtlas::bake(const std::vector<QImage>& frames, Direction direction,
                       const FlowFunction& flow, QString* error, const PairObserver& onPair) {
    const auto failed = [&](const QString& why) {
        if (error) {
            *error = name(direction) + QStringLiteral(": ") + why;
        }
        return QImage();
    };
    // Only the first eight frames are used; any more are ignored.
    if (frames.size() < size_t(kPairs)) {
        return failed(QStringLiteral("%1 walk frames, %2 needed").arg(frames.size()).arg(kPairs));
    }
    const QSize size = frames.front().size();
    std::vector<QImage> flat;
    for (int i = 0; i < kPairs; ++i) {
        if (frames[size_t(i)].size() != size || size.isEmpty()) {
            return failed(QStringLiteral("walk frame %1 is not %2 x %3 pixels")
                              .arg(i)
                              .arg(size.width())
                              .arg(size.height()));
        }
        flat.push_back(flattenOnGrey(frames[size_t(i)]));
        if (flat.back().isNull()) {
            return failed(QStringLiteral("no memory for walk frame %1").arg(i));
        }
    }
    std::vector<QImage> cells;
    for (int u = 0; u < kPairs; ++u) {
        // pair() uses its default count of eight, so pair 7 wraps to frame 0 in both directions.
        const auto [from, to] = pair(direction, u);
        QString why;
        const std::optional<media::FlowField> field =
            flow(flat[size_t(from)], flat[size_t(to)], &why);
        if (!field) {
            // Messages number pairs from 1, while u counts from 0.
            return failed(QStringLiteral("pair %1: %2").arg(u + 1).arg(why));
        }
        if (field->width != size.width() || field->height != size.height()) {
            return failed(QStringLiteral("pair %1: the flow is not the frames' size").arg(u + 1));
        }
        // The observer sees each field before it is encoded, so it sees it even when the cell then
        // fails.
        if (onPair) {
            onPair(u, *field);
        }
        cells.push_back(encodeCell(*field));
        if (cells.back().isNull()) {
            return failed(QStringLiteral("pair %1: the cell cannot be made").arg(u + 1));
        }
    }
    QImage atlas = assemble(cells);
    if (atlas.isNull()) {
        return failed(QStringLiteral("no memory for the atlas"));
    }
    return atlas;
}
