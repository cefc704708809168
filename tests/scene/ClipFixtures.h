#pragma once

// A small stand-in for the application's clip resources: every movie, picture
// sequence, still and flow folder the clip rigs read, with the exact frame
// counts, in tiny pictures of plain colours. Built once into the build tree and
// reused by later test runs.

#include "platform/media/MovWriter.h"
#include "platform/media/PictureSequence.h"
#include "scene/FrameSources.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace clipfixtures {

// Colours of the stand-in pictures: every idle frame is idleColour, every
// action, sleep and feeding frame actionColour.
inline QColor idleColour() {
    return QColor(200, 40, 40);
}
inline QColor actionColour() {
    return QColor(40, 40, 200);
}

// Pixel sizes. Sleep frames are taller than 360 pixels so that they take the
// upper placement on the clip canvas; the other clips are short.
inline QSize idleSize() {
    return QSize(38, 18);
}
inline QSize clipSize() {
    return QSize(40, 26);
}
inline QSize sleepSize() {
    return QSize(8, 400);
}
inline QSize kittenSize() {
    return QSize(16, 16);
}
inline QSize flowSize() {
    return QSize(16, 8);
}

inline QImage plain(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

inline bool writeMovie(const QString& path, int count, QSize size, QColor colour, QString* error) {
    media::MovWriter writer;
    if (!writer.open(path, size, 24, error)) {
        return false;
    }
    const QImage frame = plain(size, colour);
    for (int i = 0; i < count; ++i) {
        if (!writer.write(frame, error)) {
            return false;
        }
    }
    return writer.finish(error);
}

inline bool writeSequence(const QString& folder, const QString& format, int count,
                          const QImage& picture, QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = "cannot create " + folder;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const QString path = folder + "/" + media::PictureSequence::fileName(format, i) + ".png";
        if (!media::PictureSequence::writePng(path, picture, error)) {
            return false;
        }
    }
    return true;
}

inline bool buildFixtures(const QString& root, QString* error) {
    const QString movies = root + "/PuppyVideo";
    if (!QDir().mkpath(movies)) {
        *error = "cannot create " + movies;
        return false;
    }
    struct Movie {
        const char* name;
        int count;
        QSize size;
        QColor colour;
    };
    const Movie list[] = {
        {"idle", 120, idleSize(), idleColour()},
        {"sleep", 120, sleepSize(), actionColour()},
        {"excited", 192, clipSize(), actionColour()},
        {"petting", 192, clipSize(), actionColour()},
        {"grooming", 192, clipSize(), actionColour()},
        {"treat", 192, clipSize(), actionColour()},
        {"water", 192, clipSize(), actionColour()},
        {"fetch", 192, clipSize(), actionColour()},
        {"fetch-alternate", 192, clipSize(), actionColour()},
        {"hungry", 192, clipSize(), actionColour()},
        {"roll", 192, clipSize(), actionColour()},
        {"bubbles", 192, clipSize(), actionColour()},
        {"sniff-aligned", 192, clipSize(), actionColour()},
        {"self-play", 168, clipSize(), actionColour()},
        {"butterfly", 192, clipSize(), actionColour()},
        {"kitten-idle", 120, kittenSize(), idleColour()},
        {"kitten-scratch", 192, kittenSize(), actionColour()},
        {"kitten-yarn", 192, kittenSize(), actionColour()},
        {"kitten-self-play", 192, kittenSize(), actionColour()},
        {"kitten-treat", 190, kittenSize(), actionColour()},
        {"kitten-tail-chase", 185, kittenSize(), actionColour()},
        {"kitten-water", 202, kittenSize(), actionColour()},
        {"kitten-yawn", 192, kittenSize(), actionColour()},
        {"kitten-chin", 192, kittenSize(), actionColour()},
        {"kitten-sleep", 192, kittenSize(), actionColour()},
    };
    for (const Movie& movie : list) {
        const QString path = movies + "/" + movie.name + ".mov";
        if (!writeMovie(path, movie.count, movie.size, movie.colour, error)) {
            return false;
        }
    }
    // Flow pictures without displacement: every channel byte at 128.
    const QImage still = plain(flowSize(), QColor(128, 128, 0));
    const char* flowFolders[] = {"KittenEntry",      "KittenYarnEntry", "KittenSelfPlayEntry",
                                 "KittenTreatEntry", "KittenTailEntry", "KittenWaterEntry",
                                 "KittenYawnEntry",  "KittenChinEntry", "KittenSleepEntry"};
    for (const char* folder : flowFolders) {
        if (!writeSequence(movies + "/" + folder, "flow-%03d", 119, still, error)) {
            return false;
        }
    }
    if (!writeSequence(root + "/GoldenFeedingContinuous", "feed_%03d", 241,
                       plain(clipSize(), actionColour()), error)) {
        return false;
    }
    return media::PictureSequence::writePng(root + "/GoldenReferenceSeated.png",
                                            plain(QSize(33, 22), idleColour()), error);
}

// A fixture folder of the build tree named `name`, built by `build` on first
// use (atomically, so parallel test processes never see a half-built one).
inline QString builtFixtureFolder(const QString& name,
                                  const std::function<bool(const QString&, QString*)>& build) {
    const QString base = QStringLiteral(TOVRIN_TEST_RESOURCE_DIR "/../test-fixtures");
    const QString done = base + "/" + name;
    if (QFile::exists(done + "/complete")) {
        return QDir::cleanPath(done);
    }
    const QString staging = base + "/staging-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString error;
    if (!QDir().mkpath(staging) || !build(staging, &error)) {
        ADD_FAILURE() << "cannot build the fixtures " << qPrintable(name) << ": "
                      << qPrintable(error);
    }
    QFile marker(staging + "/complete");
    marker.open(QIODevice::WriteOnly);
    marker.close();
    if (!QDir().rename(staging, done)) {
        QDir(staging).removeRecursively(); // another process got there first
    }
    return QDir::cleanPath(done);
}

// The clip fixture folder.
inline QString fixtureFolder() {
    static const QString folder = builtFixtureFolder(QStringLiteral("clips-v1"), buildFixtures);
    return folder;
}

// Points the frame sources at the fixture folder.
inline void useClipFixtures() {
    FrameSources::setResourceFolder(fixtureFolder());
}

} // namespace clipfixtures
