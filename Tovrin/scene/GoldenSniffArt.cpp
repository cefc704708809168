/*
 * Keeps one frame source for the self-play movie, built on first call.
 */
#include "scene/GoldenSniffArt.h"

const FrameList& GoldenSniffArt::frames() {
    static FrameSource source(
        [] { return loadMovieFrames(QStringLiteral("self-play"), frameCount); });
    return source.frames();
}
