/*
 * Renders the golden puppy prototype, either the full body or the portrait, as a 600×480 GIF at 24
 * frames a second, and saves chosen frames as PNG stills beside it. writeAnimation checks the
 * output names, prepares the folder and opens the GIF, in that order. It then feeds each frame
 * through a pipeline that reduces the picture's colours, writes any still for that frame and hands
 * the frames to the GIF in order. Only after the GIF finishes are the folders it made kept. The
 * two export functions report an error through ExportSteps::fail, or print a success line.
 */
#include "tools/PrototypeExporter.h"

#include "platform/media/GifWriter.h"
#include "platform/media/PictureSequence.h"
#include "platform/solid/Renderer.h"
#include "platform/solid/Transaction.h"
#include "studio/GoldenFullBody.h"
#include "studio/GoldenPuppyScene.h"
#include "tools/ExportPipeline.h"
#include "tools/ExportSteps.h"

#include <QDir>

#include <cstdio>

namespace {

// Each frame is drawn at this size, and the GIF is opened with it.
const QSize kSize(600, 480);
// Frame i is posed at i/24 s, so frame 64 falls at about 2.67 s.
constexpr double kStep = 1.0 / 24;

std::optional<QString> writeStill(const QString& file, const QImage& picture) {
    QString error;
    if (!media::PictureSequence::writePng(file, picture, &error)) {
        return error;
    }
    return std::nullopt;
}

} // namespace

// Both modes save stills at frames 0 and 64; `wake` only chooses their file names.
std::vector<std::pair<int, QString>> PrototypeExporter::portraitStills(bool wake) {
    if (wake) {
        return {{0, QStringLiteral("GoldenPuppy-wake-start.png")},
                {64, QStringLiteral("GoldenPuppy-wake-peak.png")}};
    }
    return {{0, QStringLiteral("GoldenPuppy-open.png")},
            {64, QStringLiteral("GoldenPuppy-blink.png")}};
}

std::optional<QString> PrototypeExporter::writeAnimation(
    const QString& path, int frames, const std::vector<std::pair<int, QString>>& stills,
    const std::function<QImage(int)>& frameAt, const QString& openFailure) {
    QStringList stillPaths;
    for (const auto& still : stills) {
        stillPaths << ExportSteps::besidePath(path, still.second);
    }
    // This runs before any folder is made or file opened, so clashing names fail with nothing
    // written.
    if (auto error = ExportSteps::distinctOutputs(path, stillPaths)) {
        return error;
    }
    // Only folder and open failures get the prefix: "Cannot export puppy preview: <error>" for
    // portraits, and the bare error for the full body, which passes no prefix.
    const auto cannotOpen = [&](const QString& error) {
        return openFailure.isEmpty() ? error : openFailure + QStringLiteral(": ") + error;
    };
    // Any return before keep() destroys this object, which removes the empty folders it made.
    OutputFolders folders;
    if (auto error = ExportSteps::prepareFolderOf(path, folders)) {
        return cannotOpen(*error);
    }
    QString error;
    media::GifWriter gif;
    if (!gif.open(path, kSize, &error)) {
        return cannotOpen(error);
    }
    {
        // Frames are drawn here in order; their GIF pictures are reduced and
        // the stills written on workers, and the GIF gets them in order. The
        // pipeline ends before the writer does.
        ExportPipeline pipeline(
            [](ExportPipeline::Frame& frame) -> std::optional<QString> {
                frame.gif = media::GifWriter::quantize(frame.picture);
                return std::nullopt;
            },
            [&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                // Each still is checked against every frame, so two stills with the same index are
                // both written from that frame.
                for (std::size_t s = 0; s < stills.size(); ++s) {
                    if (stills[s].first == frame.index) {
                        if (auto failed = writeStill(stillPaths[qsizetype(s)], frame.picture)) {
                            return failed;
                        }
                    }
                }
                return std::nullopt;
            },
            {[&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                QString failure;
                if (!gif.writeQuantized(frame.gif, ExportSteps::gifDelay(frame.index, kStep),
                                        &failure)) {
                    return failure;
                }
                return std::nullopt;
            }});
        // Adding stops once a worker has failed, and finish() then reports that failure.
        for (int i = 0; i < frames && !pipeline.failed(); ++i) {
            const QImage frame = frameAt(i);
            if (frame.isNull()) {
                // Returning here ends the pipeline's scope before the writer's, as at the block's
                // normal end.
                return QStringLiteral("%1: cannot draw frame %2").arg(path).arg(i);
            }
            pipeline.add(i, frame);
        }
        if (auto failure = pipeline.finish()) {
            return failure;
        }
    }
    // The block above has closed, so every frame has already reached the writer.
    if (!gif.finish(&error)) {
        return error;
    }
    folders.keep();
    return std::nullopt;
}

std::optional<QString> PrototypeExporter::writeFullBody(const QString& path) {
    ExportSteps::ensureApplication();
    GoldenFullBody model;
    {
        // The camera is set inside its own transaction, which ends before any rendering, as each
        // frame's pose does at 465.
        solid::Transaction transaction(*model.scene);
        model.setCameraAngle(QStringLiteral("Side"));
    }
    solid::Renderer renderer;
    return writeAnimation(path, fullBodyFrames,
                          {{fullBodyPeakFrame, QStringLiteral("GoldenPuppy-full-body-peak.png")}},
                          [&](int i) {
                              {
                                  solid::Transaction transaction(*model.scene);
                                  model.pose(i * kStep);
                              }
                              return renderer.render(*model.scene, *model.camera, kSize, 4);
                          });
}

std::optional<QString> PrototypeExporter::writePortrait(const QString& path, bool wake) {
    ExportSteps::ensureApplication();
    GoldenPuppyScene scene{QSizeF(kSize)};
    if (wake) {
        scene.startAnimation(true);
    }
    const QColor background = ExportSteps::clipBackground();
    return writeAnimation(
        path, portraitFrames(wake), portraitStills(wake),
        [&](int i) {
            const double t = i * kStep;
            scene.layoutPuppy();
            // The wake time is given only while the scene is waking; otherwise it is nullopt and
            // only t drives the pose.
            scene.puppy->pose(scene.waking ? std::optional<double>(t) : std::nullopt, t);
            const QImage rendered = ExportSteps::renderFrame(scene, kSize);
            // A null render is passed through, so writeAnimation reports "cannot draw frame i".
            return rendered.isNull() ? rendered
                                     : ExportSteps::composeFrame(rendered, kSize, background);
        },
        QStringLiteral("Cannot export puppy preview"));
}

void exportFullBody(const QString& path) {
    if (auto error = PrototypeExporter::writeFullBody(path)) {
        ExportSteps::fail(*error);
    }
    std::printf("Exported full-body stretch\n");
    std::fflush(stdout);
}

void exportGoldenPuppy(const QString& path, bool wake) {
    if (auto error = PrototypeExporter::writePortrait(path, wake)) {
        ExportSteps::fail(*error);
    }
    std::printf("Exported golden puppy animation: %s\n", path.toUtf8().constData());
    std::fflush(stdout);
}
