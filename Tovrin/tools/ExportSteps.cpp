/*
 * Writes one clip to three outputs: numbered PNG frames in a folder beside the path, a GIF at the
 * path and an H.264 movie at the path with its extension changed to .mp4. writeClip checks that
 * the names differ, makes the folders, opens both writers, then poses, draws and hands each frame
 * to an ExportPipeline that composes, quantizes and writes it. Only when every frame is through
 * are both files completed and then committed, and the made folders kept. The other helpers work
 * out paths and GIF delays, make the Qt application, lower the texture cache budget for a clip and
 * end the process on failure.
 */
#include "tools/ExportSteps.h"

#include "platform/desktop/ProcessMemory.h"
#include "platform/media/GifWriter.h"
#include "platform/media/Mp4Writer.h"
#include "platform/media/PictureSequence.h"
#include "platform/stage/Renderer.h"
#include "platform/stage/TextureCache.h"
#include "tools/ExportPipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Off unless asked for (QT_LOGGING_RULES="fennow.export.debug=true"): the
// process's resident memory after each frame of a clip, for benchmarks.
Q_LOGGING_CATEGORY(exportLog, "fennow.export", QtInfoMsg)
} // namespace

QColor ExportSteps::clipBackground() {
    // Opaque; the GIF and the movie frames are composed over it, the PNG frames are not.
    return QColor::fromRgbF(0.94f, 0.97f, 0.94f, 1.0f);
}

void ExportSteps::ensureApplication() {
    // An application made elsewhere is left as it is.
    if (QCoreApplication::instance()) {
        return;
    }
    // Static because QGuiApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tovrin";
    static char* argv[] = {name, nullptr};
    // Kept for the rest of the process, like the application object it stands for.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

QImage ExportSteps::renderFrame(const stage::Scene& scene, QSize size) {
    // An empty size gives a null image, which writeClip reports as a frame it cannot draw.
    if (size.isEmpty()) {
        return QImage();
    }
    stage::Renderer renderer;
    // A pixel ratio of 1 makes image pixels equal points, so a 760 × 360 clip draws a 760 × 360
    // image.
    renderer.setDevicePixelRatio(1);
    return renderer.renderScene(scene, QRectF(QPointF(0, 0), QSizeF(size)));
}

QImage ExportSteps::composeFrame(const QImage& frame, QSize size, const QColor& background) {
    QImage composed(size, QImage::Format_RGBA8888_Premultiplied);
    // Null when the size is empty or the image cannot be allocated; the caller turns that into an
    // error.
    if (composed.isNull()) {
        return composed;
    }
    composed.fill(background);
    QPainter painter(&composed);
    QImage source = frame;
    // The copy's ratio is set to 1 so drawImage maps the frame's top-left size-sized pixels one to
    // one, whatever ratio the drawn image carried.
    source.setDevicePixelRatio(1);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source,
                      QRectF(QPointF(0, 0), QSizeF(size)));
    return composed;
}

// ---------------------------------------------------------------- paths

QString ExportSteps::moviePath(const QString& path) {
    // "out/clip.gif" gives "out/clip.mp4"; "out/.gif" gives "out/.gif.mp4"; "a.b/clip" gives
    // "a.b/clip.mp4", since its dot lies before the last slash.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the file name, or one inside a folder's name, does
    // not begin an extension.
    if (dot > slash + 1) {
        return path.left(dot) + QStringLiteral(".mp4");
    }
    return path + QStringLiteral(".mp4");
}

QString ExportSteps::folderOf(const QString& path) {
    // A bare file name gives ".", the working folder.
    return QFileInfo(path).path();
}

QString ExportSteps::besidePath(const QString& path, const QString& name) {
    return QDir(folderOf(path)).filePath(name);
}

std::optional<QString> ExportSteps::distinctOutputs(const QString& path,
                                                    const QStringList& others) {
    // Both sides are made absolute and cleaned, so "./clip.gif" and "clip.gif" match; a path
    // "clip.mp4" equals its own movie path and is refused.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString& other : others) {
        if (QDir::cleanPath(QFileInfo(other).absoluteFilePath()) == target) {
            return QStringLiteral("%1: the output would overwrite %2 written beside it; choose "
                                  "another name")
                .arg(path, other);
        }
    }
    return std::nullopt;
}

std::optional<QString> ExportSteps::prepareFolderOf(const QString& path, OutputFolders& folders) {
    if (path.isEmpty()) {
        return QStringLiteral("No output path given");
    }
    // An existing folder at the path is refused before anything is made.
    if (QFileInfo(path).isDir()) {
        return QStringLiteral("%1: is a folder, not a file").arg(path);
    }
    const QString folder = folderOf(path);
    // The folder is recorded in `folders`, which writeClip keeps only after both files are
    // committed.
    if (!folders.make(folder)) {
        return QStringLiteral("%1: cannot create the folder %2").arg(path, folder);
    }
    return std::nullopt;
}

double ExportSteps::gifDelay(int index, double step) {
    // Rounded on the running time, not per frame, so the rounding never adds up: at 1/40 s frame 0
    // gets 0.03 s and frame 1 gets 0.02 s, and 40 frames make exactly 1 s.
    const long start = std::lround(100.0 * index * step);
    const long next = std::lround(100.0 * (index + 1) * step);
    return double(next - start) / 100.0;
}

// ---------------------------------------------------------------- clips

std::optional<QString> ExportSteps::writeClip(const QString& path, const Clip& clip) {
    ensureApplication();
    const QString movie = moviePath(path);
    const QString folder = besidePath(path, clip.folderName);
    // Checked before any folder or file is made.
    if (auto error = distinctOutputs(path, {movie, folder})) {
        return error;
    }
    OutputFolders folders;
    if (auto error = prepareFolderOf(path, folders)) {
        return error;
    }
    // What can fail on its own comes first: the writers, then the frame folder.
    QString error;
    media::Mp4Writer movieWriter;
    if (!movieWriter.open(movie, clip.size, clip.movieRate, movieBitRate, &error)) {
        return error;
    }
    media::GifWriter gif;
    if (!gif.open(path, clip.size, &error)) {
        return error;
    }
    if (!folders.make(folder)) {
        return QStringLiteral("%1: cannot create the frame folder").arg(folder);
    }
    // The cache budget is lowered only when the clip asks for it, and restored when writeClip
    // returns on any path.
    std::optional<SmallPictureCache> cacheBudget;
    if (clip.pictureCacheBytes > 0) {
        cacheBudget.emplace(clip.pictureCacheBytes);
    }
    const QColor background = clipBackground();
    const QSize size = clip.size;
    {
        // The PNG frames are the pictures as drawn; the GIF and the movie get
        // them composed over the background. The pipeline ends before the
        // writers do.
        ExportPipeline pipeline(
            [&](ExportPipeline::Frame& frame) -> std::optional<QString> {
                // The composed image feeds both the GIF quantizer here and the movie step.
                frame.composed = composeFrame(frame.picture, size, background);
                if (frame.composed.isNull()) {
                    return QStringLiteral("%1: cannot compose frame %2").arg(path).arg(frame.index);
                }
                // Quantized here, on the frame workers, so the GIF step only writes.
                frame.gif = media::GifWriter::quantize(frame.composed);
                return std::nullopt;
            },
            [&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                QString failure;
                // The PNG holds the picture as drawn; its index names the file, so these writes
                // may finish in any order.
                if (!media::PictureSequence::writeFrame(folder, frame.index, frame.picture,
                                                        &failure)) {
                    return failure;
                }
                return std::nullopt;
            },
            {[&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                 QString failure;
                 // The delay comes from the frame index, so the GIF timing follows the pose times
                 // i × step.
                 if (!gif.writeQuantized(frame.gif, gifDelay(frame.index, clip.step), &failure)) {
                     return failure;
                 }
                 return std::nullopt;
             },
             [&](const ExportPipeline::Frame& frame) -> std::optional<QString> {
                 QString failure;
                 if (!movieWriter.write(frame.composed, &failure)) {
                     return failure;
                 }
                 return std::nullopt;
             }});
        // Drawing stops early once a step has failed; finish() then returns that error.
        for (int i = 0; i < clip.frames && !pipeline.failed(); ++i) {
            // Poses and draws on this thread, one frame at a time, since the same scene is posed
            // for every frame.
            const stage::Scene& scene = clip.pose(i * clip.step);
            const QImage frame = renderFrame(scene, clip.size);
            if (frame.isNull()) {
                // Returning here destroys the pipeline, which waits for the frames already handed
                // on before the writers go.
                return QStringLiteral("%1: cannot draw frame %2").arg(path).arg(i);
            }
            pipeline.add(i, frame);
            // The memory is read only when the debug category is on.
            if (exportLog().isDebugEnabled()) {
                qCDebug(exportLog, "%s: after frame %d: %.1f MB resident", qPrintable(path), i + 1,
                        double(desktop::ProcessMemory::residentBytes()) / (1024.0 * 1024.0));
            }
            if (clip.frameDrawn) {
                // Told after the frame is handed on, not after it is written.
                clip.frameDrawn(i);
            }
        }
        // Finished inside the block, so every frame is through before the writers are completed
        // below.
        if (auto failure = pipeline.finish()) {
            return failure;
        }
    }
    // Both files are complete before either is moved into place.
    if (!movieWriter.complete(&error) || !gif.complete(&error) || !movieWriter.commit(&error) ||
        !gif.commit(&error)) {
        return error;
    }
    // Reached only after both commits succeeded.
    folders.keep();
    return std::nullopt;
}

ExportSteps::SmallPictureCache::SmallPictureCache(qint64 bytes)
    : m_saved(stage::TextureCache::shared().budgetBytes()) {
    stage::TextureCache::shared().setBudgetBytes(std::min(bytes, m_saved));
}

ExportSteps::SmallPictureCache::~SmallPictureCache() {
    stage::TextureCache::shared().setBudgetBytes(m_saved);
}

void ExportSteps::fail(const QString& error) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    std::fflush(stderr);
    // Exits with status 1 once the message is flushed.
    std::exit(1);
}
