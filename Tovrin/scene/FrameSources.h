#pragma once

#include "scene/FrameSource.h"

#include <QString>

#include <optional>

// Where the clip rigs' movies and pictures are read from. The folder can be
// set (tests use a folder of their own) before the first source is filled;
// by default it is the application's resource folder.
class FrameSources {
public:
    static QString resourceFolder();
    static void setResourceFolder(const QString& folder);

    // Number of leading frames of each preloaded source that the launch
    // preloads decode into the shared cache.
    static constexpr int warmFrameCount = 6;
};

// Loaders. Each reads a resource of the resource folder completely and returns
// its frames in order; a missing, unreadable or wrongly sized resource stops
// the program with a message naming it. The `try` forms return nothing and set
// `error` instead.
FrameList loadMovieFrames(const QString& name, int expectedCount);
stage::TexturePtr loadStillTexture(const QString& name);
FrameList loadEntryFlowFrames(const QString& folder);
FrameList loadPictureSequence(const QString& folder, const QString& nameFormat, int count);

std::optional<FrameList> tryLoadMovieFrames(const QString& name, int expectedCount, QString* error);
std::optional<stage::TexturePtr> tryLoadStillTexture(const QString& name, QString* error);
std::optional<FrameList> tryLoadPictureSequence(const QString& folder, const QString& nameFormat,
                                                int count, QString* error);

// Number of flow pictures of each kitten action: one per idle frame 0 ... 118.
inline constexpr int kittenEntryFlowCount = 119;

// The golden puppy's action clips by clip name: "sniff-walk", "fetch-alternate",
// "water", "bubbles", "roll", "hungry", "treats", "petting", "grooming",
// "fetching", "look" and "food" have sources of their own; any other name gives
// the "excited" frames. The array is shared, never copied.
const FrameList& framesForClip(const QString& clipName);
// The golden puppy's sleep clip (movie "sleep", 120 frames).
const FrameList& goldenSleepFrames();
// The seated still "GoldenReferenceSeated" that sets the puppy rig's scale.
const stage::TexturePtr& goldenSeatedStill();

// The kitten's action movie of a kind (0 scratch ... 8 sleep) and its 119 entry
// flow pictures. A kind outside 0 ... 8 is a programming error.
const FrameList& kittenClipFrames(int kind);
const FrameList& kittenEntryFlowFrames(int kind);

// Launch preloads: each fills its source and decodes the first frames into the
// shared cache on a worker thread; the caller does not wait.
void preloadPettingFrames();
void preloadFeedingFrames();
// The launch sequence: idle loop, petting, feeding and look-around frames, in that order.
void preloadLaunchFrames();
