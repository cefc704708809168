/*
 * Builds the rigs' frame lists from movies, PNG stills and numbered picture sequences under the
 * resource folder. Each list lives in a function-local static FrameSource, so it is read only on
 * the first request. The try loaders report failures through `error`, and the plain loaders turn
 * the same failures into a fatal stop. Golden clips are picked by name through a hash and a fixed
 * set of sources, and kitten clips by kind through an index-checked table. The preload functions
 * queue background jobs that fill these same sources, so a later foreground request either finds
 * them filled or waits on the fill already running.
 */
#include "scene/FrameSources.h"

#include "model/ResourceFolder.h"
#include "platform/media/MovieReader.h"
#include "platform/media/PictureFile.h"
#include "platform/media/PictureSequence.h"
#include "scene/ClipTransitionTable.h"
#include "scene/GoldenFoodArt.h"
#include "scene/GoldenIdleVideo.h"
#include "scene/GoldenSniffArt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>

#include <array>

namespace {

// The explicit std::abort makes the [[noreturn]] promise hold in this code itself.
[[noreturn]] void fatalResource(const QString& message) {
    qFatal("%s", qUtf8Printable(message));
    std::abort();
}

QString resourcePath(const QString& relative) {
    // The folder is read on every call, but sources are never refilled, so a folder set after a
    // source has filled does not change that source.
    return QDir(FrameSources::resourceFolder()).filePath(relative);
}

// Stage textures always sample linearly; a frame from a compact image is
// decoded on use through the shared cache.
stage::TexturePtr linearTexture(stage::CompactImagePtr image,
                                const stage::TexturePtr& samePixelsAs = nullptr) {
    return stage::Texture::fromCompactImage(std::move(image), samePixelsAs);
}

// Reads one PNG picture as a single frame.
std::optional<stage::TexturePtr> loadPicture(const QString& relative, QString* error) {
    const QString path = resourcePath(relative);
    QString why;
    std::shared_ptr<const media::PictureFile> picture = media::PictureFile::open(path, &why);
    // `error` is optional: a null pointer just skips the message, and the caller still sees
    // nullopt.
    if (!picture) {
        if (error) {
            *error = QStringLiteral("Cannot read the picture %1: %2").arg(path, why);
        }
        return std::nullopt;
    }
    return linearTexture(std::move(picture));
}

// One kitten action: its movie name, the exact frame count the movie must have, and the folder of
// its entry-flow pictures.
struct KittenSourceRow {
    const char* movie;
    int frames;
    const char* flowFolder;
};

// Kinds 0 ... 8: scratch, yarn, self-play, treat, tail chase, water, yawn, chin, sleep.
constexpr std::array<KittenSourceRow, 9> kittenSources{{
    {"kitten-scratch", 192, "PuppyVideo/KittenEntry"},
    {"kitten-yarn", 192, "PuppyVideo/KittenYarnEntry"},
    {"kitten-self-play", 192, "PuppyVideo/KittenSelfPlayEntry"},
    {"kitten-treat", 190, "PuppyVideo/KittenTreatEntry"},
    {"kitten-tail-chase", 185, "PuppyVideo/KittenTailEntry"},
    {"kitten-water", 202, "PuppyVideo/KittenWaterEntry"},
    {"kitten-yawn", 192, "PuppyVideo/KittenYawnEntry"},
    {"kitten-chin", 192, "PuppyVideo/KittenChinEntry"},
    {"kitten-sleep", 192, "PuppyVideo/KittenSleepEntry"},
}};

const KittenSourceRow& kittenSourceRow(int kind) {
    // qFatal stops the program here, so the index below is always in 0 ... 8.
    if (kind < 0 || kind >= int(kittenSources.size())) {
        qFatal("Kitten clips: no action of kind %d", kind);
    }
    return kittenSources[std::size_t(kind)];
}

// Maps a movie name to its source by comparing contents, not pointers; any name not listed,
// "excited" included, gets the excited source.
FrameSource& goldenClipSource(const char* movie) {
    // One source per movie, created on first use and kept.
    struct Sources {
        FrameSource excited{[] { return loadMovieFrames("excited", 192); }};
        FrameSource petting{[] { return loadMovieFrames("petting", 192); }};
        FrameSource grooming{[] { return loadMovieFrames("grooming", 192); }};
        FrameSource treat{[] { return loadMovieFrames("treat", 192); }};
        FrameSource water{[] { return loadMovieFrames("water", 192); }};
        FrameSource fetch{[] { return loadMovieFrames("fetch", 192); }};
        FrameSource fetchAlternate{[] { return loadMovieFrames("fetch-alternate", 192); }};
        FrameSource hungry{[] { return loadMovieFrames("hungry", 192); }};
        FrameSource roll{[] { return loadMovieFrames("roll", 192); }};
        FrameSource bubbles{[] { return loadMovieFrames("bubbles", 192); }};
        FrameSource sniffAligned{[] { return loadMovieFrames("sniff-aligned", 192); }};
    };
    // The struct is built once, in a thread-safe way, on the first call, but building a
    // FrameSource only stores its lambda: each movie is read only when its frames() is first
    // called.
    static Sources sources;
    const QLatin1StringView name(movie);
    if (name == "petting")
        return sources.petting;
    if (name == "grooming")
        return sources.grooming;
    if (name == "treat")
        return sources.treat;
    if (name == "water")
        return sources.water;
    if (name == "fetch")
        return sources.fetch;
    if (name == "fetch-alternate")
        return sources.fetchAlternate;
    if (name == "hungry")
        return sources.hungry;
    if (name == "roll")
        return sources.roll;
    if (name == "bubbles")
        return sources.bubbles;
    if (name == "sniff-aligned")
        return sources.sniffAligned;
    return sources.excited;
}

// Fills a source and decodes its first frames into the shared cache, off the caller's thread.
void preloadInBackground(std::function<const FrameList&()> source) {
    // The lambda owns the source function. Calling it fills the FrameSource through call_once, and
    // then only the first min(size, 6) frames are decoded, so a 192-frame movie warms frames 0 ...
    // 5.
    QThreadPool::globalInstance()->start([source = std::move(source)] {
        const FrameList& frames = source();
        const std::size_t count =
            std::min<std::size_t>(frames.size(), FrameSources::warmFrameCount);
        for (std::size_t i = 0; i < count; ++i) {
            frames[i]->preload();
        }
    });
}

} // namespace

QString FrameSources::resourceFolder() {
    return ResourceFolder::path();
}

void FrameSources::setResourceFolder(const QString& folder) {
    ResourceFolder::setPath(folder);
}

std::optional<FrameList> tryLoadMovieFrames(const QString& name, int expectedCount,
                                            QString* error) {
    // The name "excited" reads PuppyVideo/excited.mov, relative to the current resource folder.
    const QString path = resourcePath(QStringLiteral("PuppyVideo/%1.mov").arg(name));
    QString why;
    auto reader = media::MovieReader::open(path, &why);
    if (!reader) {
        if (error) {
            *error = QStringLiteral("Cannot read the movie %1: %2").arg(path, why);
        }
        return std::nullopt;
    }
    // A count mismatch rejects the whole movie rather than returning a short or long list.
    if (reader->frameCount() != expectedCount) {
        if (error) {
            *error = QStringLiteral("The movie %1 has %2 frames where %3 are expected")
                         .arg(path)
                         .arg(reader->frameCount())
                         .arg(expectedCount);
        }
        return std::nullopt;
    }
    FrameList frames;
    frames.reserve(std::size_t(expectedCount));
    const auto& images = reader->frames();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A picture the movie stores again is decoded and scaled once.
        const int same = reader->firstIdenticalFrame(int(i));
        // Because same < i, frames[same] has already been pushed; when same equals i, the frame
        // gets pixels of its own.
        frames.push_back(
            linearTexture(images[i], same < int(i) ? frames[std::size_t(same)] : nullptr));
    }
    return frames;
}

FrameList loadMovieFrames(const QString& name, int expectedCount) {
    QString error;
    auto frames = tryLoadMovieFrames(name, expectedCount, &error);
    if (!frames) {
        // fatalResource does not return, so the dereference below only runs on success.
        fatalResource(error);
    }
    return std::move(*frames);
}

std::optional<stage::TexturePtr> tryLoadStillTexture(const QString& name, QString* error) {
    // The name is given without its extension, for example "GoldenReferenceSeated" reads
    // GoldenReferenceSeated.png.
    return loadPicture(name + QStringLiteral(".png"), error);
}

stage::TexturePtr loadStillTexture(const QString& name) {
    QString error;
    auto texture = tryLoadStillTexture(name, &error);
    if (!texture) {
        fatalResource(error);
    }
    return *texture;
}

std::optional<FrameList> tryLoadPictureSequence(const QString& folder, const QString& nameFormat,
                                                int count, QString* error) {
    QString why;
    auto pictures = media::PictureSequence::open(resourcePath(folder), nameFormat, count, &why);
    if (!pictures) {
        if (error) {
            *error = QStringLiteral("Cannot read the picture sequence %1 in %2: %3")
                         .arg(nameFormat, resourcePath(folder), why);
        }
        return std::nullopt;
    }
    FrameList frames;
    frames.reserve(pictures->size());
    for (stage::CompactImagePtr& picture : *pictures) {
        frames.push_back(linearTexture(std::move(picture)));
    }
    return frames;
}

FrameList loadPictureSequence(const QString& folder, const QString& nameFormat, int count) {
    QString error;
    auto frames = tryLoadPictureSequence(folder, nameFormat, count, &error);
    if (!frames) {
        fatalResource(error);
    }
    return std::move(*frames);
}

FrameList loadEntryFlowFrames(const QString& folder) {
    // Asks for kittenEntryFlowCount (119) pictures named by the pattern flow-%03d, so a folder
    // with another count stops the program.
    return loadPictureSequence(folder, QStringLiteral("flow-%03d"), kittenEntryFlowCount);
}

const FrameList& framesForClip(const QString& clipName) {
    // "look" and "food" come from picture-sequence classes of their own, not from a movie.
    if (clipName == QLatin1String("look")) {
        return GoldenSniffArt::frames();
    }
    if (clipName == QLatin1String("food")) {
        return GoldenFoodArt::frames();
    }
    // Clip names differ from movie names in places: "treats" plays "treat", "fetching" plays
    // "fetch" and "sniff-walk" plays "sniff-aligned"; an unlisted name, "excited" included, falls
    // back to "excited".
    static const QHash<QString, const char*> movies{
        {"sniff-walk", "sniff-aligned"},
        {"fetch-alternate", "fetch-alternate"},
        {"water", "water"},
        {"bubbles", "bubbles"},
        {"roll", "roll"},
        {"hungry", "hungry"},
        {"treats", "treat"},
        {"petting", "petting"},
        {"grooming", "grooming"},
        {"fetching", "fetch"},
    };
    return goldenClipSource(movies.value(clipName, "excited")).frames();
}

const FrameList& goldenSleepFrames() {
    static FrameSource source([] { return loadMovieFrames(QStringLiteral("sleep"), 120); });
    return source.frames();
}

const stage::TexturePtr& goldenSeatedStill() {
    static FrameSource source(
        [] { return FrameList{loadStillTexture(QStringLiteral("GoldenReferenceSeated"))}; });
    // The list holds exactly one texture and is never changed, so the returned reference stays
    // valid for the whole run.
    return source.frames().front();
}

const FrameList& kittenClipFrames(int kind) {
    // Called only for its range check, which must come before the array is indexed below.
    kittenSourceRow(kind); // stops on a kind outside 0 ... 8
    // FrameSource cannot be copied, so the sources are allocated once and kept as pointers for the
    // life of the process; each lambda captures its own k, so it loads its own row.
    static std::array<FrameSource*, 9> sources = [] {
        std::array<FrameSource*, 9> made{};
        for (std::size_t k = 0; k < made.size(); ++k) {
            made[k] = new FrameSource([k] {
                return loadMovieFrames(QString::fromLatin1(kittenSources[k].movie),
                                       kittenSources[k].frames);
            });
        }
        return made;
    }();
    return sources[std::size_t(kind)]->frames();
}

const FrameList& kittenEntryFlowFrames(int kind) {
    kittenSourceRow(kind);
    // Same scheme as the clip movies, but each source reads its row's flow folder instead.
    static std::array<FrameSource*, 9> sources = [] {
        std::array<FrameSource*, 9> made{};
        for (std::size_t k = 0; k < made.size(); ++k) {
            made[k] = new FrameSource([k] {
                return loadEntryFlowFrames(QString::fromLatin1(kittenSources[k].flowFolder));
            });
        }
        return made;
    }();
    return sources[std::size_t(kind)]->frames();
}

void preloadPettingFrames() {
    // Goes through framesForClip, so it fills the same source the rig later asks for.
    preloadInBackground([]() -> const FrameList& { return framesForClip("petting"); });
}

void preloadFeedingFrames() {
    preloadInBackground([]() -> const FrameList& { return GoldenFoodArt::frames(); });
}

// The four jobs are queued in this order; the pool may run them side by side.
void preloadLaunchFrames() {
    preloadInBackground([]() -> const FrameList& { return GoldenIdleVideo::frames(); });
    preloadPettingFrames();
    preloadFeedingFrames();
    preloadInBackground([]() -> const FrameList& { return GoldenSniffArt::frames(); });
}
