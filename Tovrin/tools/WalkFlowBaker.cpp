/*
 * Computes optical flow between neighbouring walk frames in both directions, packs each direction
 * into an atlas with FlowAtlas::bake, and saves the two atlases as PNG files. While baking, a
 * callback prints sample vectors from the first pair and one progress line per pair, flushing
 * stdout each time. Nothing is written until both atlases exist. Both files are encoded and
 * written before either is committed. bakeWalkFlow feeds the bundled walk textures in and ends
 * through ExportSteps::fail on error.
 */
#include "tools/WalkFlowBaker.h"

#include "platform/media/OpticalFlow.h"
#include "platform/media/OutputFile.h"
#include "platform/media/PictureSequence.h"
#include "studio/GoldenWalkArt.h"
#include "studio/cutting/FlowAtlas.h"
#include "tools/ExportSteps.h"
#include "tools/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// Only the printed lines use this word; the file names come from FlowAtlas::name.
QString directionName(FlowAtlas::Direction direction) {
    return direction == FlowAtlas::Direction::Forward ? QStringLiteral("Forward")
                                                      : QStringLiteral("Backward");
}

void printLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    // Flushing after every line makes progress appear at once even when stdout is piped.
    std::fflush(stdout);
}

} // namespace

const std::vector<QPoint>& WalkFlowBaker::samplePoints() {
    // Pixel positions in the flow field, x then y.
    static const std::vector<QPoint> points = {{220, 380}, {80, 350}, {250, 300}, {140, 150}};
    return points;
}

QString WalkFlowBaker::sampleLine(const QString& direction, QPoint point, float dx, float dy) {
    return QStringLiteral("FLOW %1 (%2, %3) %4 %5")
        .arg(direction)
        .arg(point.x())
        .arg(point.y())
        .arg(NumberText::decimal(dx), NumberText::decimal(dy));
}

std::optional<QString> WalkFlowBaker::bake(const std::vector<QImage>& frames, const QString& folder,
                                           const FlowAtlas::FlowFunction& given) {
    // Checked first, so no flow is computed for a folder that cannot take the output.
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("%1: no such folder").arg(folder);
    }
    // An empty given function falls back to media::OpticalFlow::compute.
    const FlowAtlas::FlowFunction flow =
        given ? given : [](const QImage& from, const QImage& to, QString* why) {
            return media::OpticalFlow::compute(from, to, why);
        };
    std::vector<std::pair<QString, QImage>> atlases;
    for (FlowAtlas::Direction direction :
         {FlowAtlas::Direction::Forward, FlowAtlas::Direction::Backward}) {
        const QString name = directionName(direction);
        QString error;
        const QImage atlas = FlowAtlas::bake(
            frames, direction, flow, &error, [&name](int u, const media::FlowField& field) {
                // Sample lines come only from the first pair, u 0.
                if (u == 0) {
                    for (QPoint p : samplePoints()) {
                        // A point outside a smaller field is not read.
                        if (p.x() >= field.width || p.y() >= field.height) {
                            continue;
                        }
                        // The index is row-major. Example: point (220, 380) in a field 400 wide
                        // reads entry 380 * 400 + 220 = 152220.
                        const std::size_t i =
                            std::size_t(p.y()) * std::size_t(field.width) + std::size_t(p.x());
                        printLine(sampleLine(name, p, field.dx[i], field.dy[i]));
                    }
                }
                // Printed for every pair, counting from 1.
                printLine(QStringLiteral("Baked %1 pair %2/8").arg(name).arg(u + 1));
            });
        if (atlas.isNull()) {
            // A failed direction returns its error before any file is written, so a Backward
            // failure leaves no Forward file either.
            return error;
        }
        atlases.emplace_back(FlowAtlas::name(direction), atlas);
    }
    // Both files are written in full before either replaces an older one.
    std::vector<std::unique_ptr<media::OutputFile>> files;
    for (const auto& [name, atlas] : atlases) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        QString error;
        const std::optional<QByteArray> png = media::PictureSequence::encodePng(atlas, &error);
        if (!png) {
            return QStringLiteral("%1: %2").arg(path, error);
        }
        auto file = std::make_unique<media::OutputFile>(path);
        // An open or write failure returns before any file is committed.
        if (!file->open() || !file->write(png->constData(), png->size())) {
            return QStringLiteral("%1: cannot write: %2").arg(path, file->errorString());
        }
        files.push_back(std::move(file));
    }
    // Commits start only once both files hold their full PNG data; the first failed commit returns
    // its error.
    for (const auto& file : files) {
        if (!file->commit()) {
            return QStringLiteral("%1: cannot save: %2").arg(file->path(), file->errorString());
        }
    }
    return std::nullopt;
}

void bakeWalkFlow(const QString& folder) {
    ExportSteps::ensureApplication();
    std::vector<QImage> frames;
    // Each texture's image becomes one frame, in the order GoldenWalkArt::frames gives them.
    for (const stage::TexturePtr& frame : GoldenWalkArt::frames()) {
        frames.push_back(frame->image());
    }
    if (const std::optional<QString> error = WalkFlowBaker::bake(frames, folder)) {
        ExportSteps::fail(*error);
    }
}
