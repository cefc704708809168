#pragma once

#include "platform/stage/Scene.h"

#include "tools/OutputFolders.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The steps the exporters share: drawing a scene off screen, composing a
// frame over a background, where a run's files go, and the clip procedure
// (numbered PNG frames, an animated GIF and an H.264 movie of one clip).
class ExportSteps {
public:
    ExportSteps() = delete;

    // The background of the clip exporters' animated pictures.
    static QColor clipBackground();

    // Makes sure the process has its application object, which drawing text
    // and pictures needs; it is never run.
    static void ensureApplication();
    // The scene drawn at one pixel per point, cropped to (0, 0) and `size`,
    // with its transparency; a null image when nothing could be drawn.
    static QImage renderFrame(const stage::Scene& scene, QSize size);
    // `frame` drawn unscaled over `background` into an opaque RGBA picture of
    // `size`; a null image when the picture cannot be made.
    static QImage composeFrame(const QImage& frame, QSize size, const QColor& background);

    // --- where a run's files go
    // The movie beside `path`: the file name's last extension replaced by
    // "mp4", or ".mp4" added when the name has none (a leading dot does not
    // start an extension, and a folder's dots are not the file's).
    static QString moviePath(const QString& path);
    // The folder that holds `path` ("." for a bare file name).
    static QString folderOf(const QString& path);
    // `name` inside the folder that holds `path`.
    static QString besidePath(const QString& path, const QString& name);
    // Refuses a run whose outputs would land on one another: `path` must
    // differ from every path in `others` (compared as absolute, clean paths).
    // Returns the error or nothing.
    static std::optional<QString> distinctOutputs(const QString& path, const QStringList& others);
    // Makes the folder of `path` with its parents, through `folders`; an
    // error when `path` is an existing folder or its folder cannot be made.
    static std::optional<QString> prepareFolderOf(const QString& path, OutputFolders& folders);

    // --- animated GIF timing
    // Frame i starts at round(100 i × step) centiseconds, so a GIF lasts as
    // long as the clip (1/40 s frames alternate 3 and 2 cs, 1/24 s frames
    // 4, 4, 5, ...). The delay of frame i in seconds, a whole number of cs.
    static double gifDelay(int index, double step);

    // --- the clip procedure
    struct Clip {
        // Frame folder beside the GIF.
        QString folderName;
        int frames = 0;
        double step = 1.0 / 24; // seconds between frames
        int movieRate = 24;     // frames per second of the movie
        QSize size{760, 360};
        // Puts the scene at time t and returns it to be drawn.
        std::function<const stage::Scene&(double t)> pose;
        // Told on the calling thread after each frame is drawn and handed to
        // the writers (progress, measurements).
        std::function<void(int frame)> frameDrawn;
        // When above 0, the shared picture cache's budget during the run: a
        // clip whose pictures are seldom shown again beyond the next frame
        // needs little of it.
        qint64 pictureCacheBytes = 0;
    };
    static constexpr qint64 movieBitRate = 3'000'000;
    // Writes the PNG frames (as rendered, with transparency) into the frame
    // folder beside `path`, the GIF at `path` and the movie beside it (both
    // composed over the clip background). Both writers are open before the
    // frame folder is made. The GIF and the movie appear only when the whole
    // run succeeded, and then together; an older file of either name is
    // replaced, never deleted first. A run that fails leaves no empty folder
    // it made. Returns the error.
    static std::optional<QString> writeClip(const QString& path, const Clip& clip);

    // Lowers the shared picture cache's budget to `bytes` while it lives
    // (never raises it). A clip that shows each picture once or twice gains
    // nothing from a large cache, which would only grow through the run.
    class SmallPictureCache {
    public:
        explicit SmallPictureCache(qint64 bytes);
        ~SmallPictureCache();
        SmallPictureCache(const SmallPictureCache&) = delete;
        SmallPictureCache& operator=(const SmallPictureCache&) = delete;

    private:
        qint64 m_saved;
    };

    // Prints `error` on standard error and ends the process with status 1.
    [[noreturn]] static void fail(const QString& error);
};
