#pragma once

#include <QString>

#include <functional>
#include <optional>

// The seven clip exporters: one clip of the puppy drawn off screen at
// 760 × 360 points, frame after frame at fixed times, into numbered PNG
// frames, an animated GIF at the path and an H.264 movie beside it.
class ClipExporter {
public:
    enum class Member {
        food,             // the desktop feeding visit, 432 frames at 1/40 s
        referencePetting, // the reference scene's petting, 72 frames
        referenceExcited, // its excited jump
        referenceLoop,    // its idle loop
        rest,             // the rest loop, 240 frames
        scratch,          // scratch and stretch, 240 frames
        seated,           // the seated loop, 96 frames
        greeting,         // the greeting, 72 frames
        walk,             // the walk, 168 frames
    };

    ClipExporter() = delete;

    // The frame folder written beside the GIF.
    static QString folderName(Member member);
    static int frameCount(Member member);
    // Writes the member's files for output path `path`; the error, or nothing.
    // `frameDrawn` is told after each frame is drawn and handed to the writers.
    static std::optional<QString> write(Member member, const QString& path,
                                        const std::function<void(int)>& frameDrawn = {});
};

// The command-line exporters: each writes its files or prints the error and
// ends the process with status 1. They print nothing when they succeed.
void exportGoldenFood(const QString& path);
void exportGoldenReference(const QString& path, bool petting, bool excited);
void exportRestLoop(const QString& path);
void exportScratchBehaviours(const QString& path);
void exportSeatedLoop(const QString& path);
void exportGreeting(const QString& path);
void exportWalk(const QString& path);
