/*
 * record() builds a living pet scene at growth 0.9 for the first breed, starts the care reaction,
 * then renders frameCount frames into a GIF, returning the first failure as text. exportCareDemo()
 * prints that text and exits with status 1, or prints the saved path.
 */
#include "tools/CareDemoExporter.h"

#include "model/Breed.h"
#include "platform/media/GifWriter.h"
#include "scene/LivingPetScene.h"
#include "tools/ExportSteps.h"

#include <cstdio>
#include <cstdlib>

PetMotion CareDemoExporter::kindFromArgument(const QString& argument) {
    // Only the exact argument "water" gives drinking; anything else, the empty string included,
    // gives eating.
    return argument == QLatin1String("water") ? PetMotion::drink : PetMotion::eat;
}

std::optional<QString> CareDemoExporter::record(PetMotion kind, const QString& path) {
    // Runs before the scene is created and before any rendering.
    ExportSteps::ensureApplication();
    const QSize size(width, height);
    auto scene = LivingPetScene::create(QSizeF(size));
    scene->setBreed(Breed::all().first());
    scene->setGrowth(0.9);
    // Requested before the first update, so the frames start from the reaction.
    scene->react(kind);

    // Each failure says what failed in the exporter's words, then why.
    const auto failed = [](const char* what, const QString& why) {
        return QString::fromLatin1(what) + QStringLiteral(": ") + why;
    };
    media::GifWriter gif;
    QString detail;
    OutputFolders folders;
    if (auto error = ExportSteps::prepareFolderOf(path, folders)) {
        return failed("Cannot create animation preview", *error);
    }
    if (!gif.open(path, size, &detail)) {
        return failed("Cannot create animation preview", detail);
    }
    const QColor background = QColor::fromRgbF(0.98f, 0.97f, 0.94f, 1.0f);
    // Each frame of the visit shows a new picture of the puppy.
    ExportSteps::SmallPictureCache smallCache(24ll * 1024 * 1024);
    for (int i = 0; i < frameCount; ++i) {
        // Frames 0 and 1 show the same scene time: the first update only
        // sets the scene's previous timestamp.
        scene->update(i / 20.0);
        const QImage frame = ExportSteps::renderFrame(*scene, size);
        if (frame.isNull()) {
            return QStringLiteral("Cannot render animation");
        }
        const QImage composed = ExportSteps::composeFrame(frame, size, background);
        if (composed.isNull()) {
            return QStringLiteral("Cannot create preview frame");
        }
        if (!gif.write(composed, ExportSteps::gifDelay(i, frameInterval), &detail)) {
            return failed("Cannot save animation", detail);
        }
    }
    if (!gif.finish(&detail)) {
        return failed("Cannot save animation", detail);
    }
    // Reached only when every frame was written and the GIF finished.
    folders.keep();
    return std::nullopt;
}

void exportCareDemo(PetMotion kind, const QString& path) {
    if (const std::optional<QString> error = CareDemoExporter::record(kind, path)) {
        std::fprintf(stderr, "%s\n", qPrintable(*error));
        std::fflush(stderr);
        // The error goes to stderr and the process ends with status 1; success prints to stdout
        // instead.
        std::exit(1);
    }
    std::printf("Saved animation preview: %s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
}
