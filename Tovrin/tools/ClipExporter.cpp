/*
 * Gives each clip member its frame folder, frame count and scene, then hands
 * ExportSteps::writeClip a pose function that sets the scene to a time and returns it for drawing.
 * The studio scenes are posed by show(t) alone; the food clip instead runs a living scene through
 * update(t) after a meal reaction, with its own step, movie rate and picture cache budget. The
 * command-line functions wrap write() and end the process with status 1 on any error.
 */
#include "tools/ClipExporter.h"

#include "scene/LivingPetScene.h"
#include "studio/GoldenGreetingScene.h"
#include "studio/GoldenReferenceScene.h"
#include "studio/GoldenRest120Scene.h"
#include "studio/GoldenScratchScene.h"
#include "studio/GoldenSeatedScene.h"
#include "studio/GoldenWalkScene.h"
#include "tools/ExportSteps.h"

namespace {

// Every member's scene is built at this size.
constexpr QSizeF kClipSize(760, 360);

// A studio clip scene posed by show(t) alone.
template <typename SceneType>
std::optional<QString> writeStudioClip(const QString& path, ClipExporter::Member member,
                                       SceneType& scene,
                                       const std::function<void(int)>& frameDrawn) {
    ExportSteps::Clip clip;
    clip.frameDrawn = frameDrawn;
    clip.folderName = ClipExporter::folderName(member);
    clip.frames = ClipExporter::frameCount(member);
    // The pose captures the caller's scene by reference and returns that same scene for every
    // time, so each frame is drawn before the next call poses it again; writeClip calls it only
    // while this function, and so the scene, is running.
    clip.pose = [&scene](double t) -> const stage::Scene& {
        scene.show(t);
        return scene;
    };
    return ExportSteps::writeClip(path, clip);
}

std::optional<QString> writeFood(const QString& path, const std::function<void(int)>& frameDrawn) {
    LivingPetScene scene(kClipSize);
    // The scene is grown, placed and set eating before the first frame, so frame 0 already shows
    // the start of the visit.
    scene.setGrowth(1.3);
    scene.placeRig(240, 34);
    scene.react(PetMotion::eat);
    ExportSteps::Clip clip;
    clip.frameDrawn = frameDrawn;
    clip.folderName = ClipExporter::folderName(ClipExporter::Member::food);
    clip.frames = ClipExporter::frameCount(ClipExporter::Member::food);
    // 432 frames 1/40 s apart cover the whole 10.8 s meal.
    clip.step = 1.0 / 40;
    // The movie rate matches the step: 40 frames a second, one movie frame per drawn frame.
    clip.movieRate = 40;
    // The meal shows each picture of the puppy once or twice, and the next
    // frame's picture is always a new one: a small cache keeps what is drawn
    // again (the bowl, a repeated frame) and fills within the first frames,
    // where the default budget would keep growing through the whole visit.
    clip.pictureCacheBytes = 24ll * 1024 * 1024;
    clip.pose = [&scene](double t) -> const stage::Scene& {
        // update() advances the living scene to t, and writeClip calls it with rising times i ×
        // step.
        scene.update(t);
        return scene;
    };
    return ExportSteps::writeClip(path, clip);
}

void exportOrFail(ClipExporter::Member member, const QString& path) {
    if (const std::optional<QString> error = ClipExporter::write(member, path)) {
        ExportSteps::fail(*error);
    }
}

} // namespace

QString ClipExporter::folderName(Member member) {
    // Each member names its own folder, and writeClip rejects a folder name that equals the GIF or
    // movie path.
    switch (member) {
    case Member::food:
        return QStringLiteral("GoldenFoodSequence");
    case Member::referencePetting:
        return QStringLiteral("GoldenReferencePetting72");
    case Member::referenceExcited:
        return QStringLiteral("GoldenReferenceExcited72");
    case Member::referenceLoop:
        return QStringLiteral("GoldenReferenceLoop72");
    case Member::rest:
        return QStringLiteral("GoldenPuppyFurStableExport");
    case Member::scratch:
        return QStringLiteral("GoldenPuppyBehaviors24");
    case Member::seated:
        return QStringLiteral("GoldenPuppySeated24");
    case Member::greeting:
        return QStringLiteral("GoldenPuppyGreeting24");
    case Member::walk:
        return QStringLiteral("GoldenPuppyWalk24");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

// With the food step of 1/40 s, 432 frames make the 10.8 s meal.
int ClipExporter::frameCount(Member member) {
    switch (member) {
    case Member::food:
        return 432;
    case Member::rest:
    case Member::scratch:
        return 240;
    case Member::seated:
        return 96;
    case Member::walk:
        return 168;
    case Member::referencePetting:
    case Member::referenceExcited:
    case Member::referenceLoop:
    case Member::greeting:
        return 72;
    }
    return 0;
}

std::optional<QString> ClipExporter::write(Member member, const QString& path,
                                           const std::function<void(int)>& frameDrawn) {
    // Made before any scene below is constructed; writeClip makes the same call again, which then
    // returns at once.
    ExportSteps::ensureApplication();
    switch (member) {
    case Member::food:
        return writeFood(path, frameDrawn);
    case Member::referencePetting:
    case Member::referenceExcited:
    case Member::referenceLoop: {
        GoldenReferenceScene scene(kClipSize);
        // Each reference member sets at most one preview flag; the loop sets neither.
        scene.pettingPreview = member == Member::referencePetting;
        scene.excitedPreview = member == Member::referenceExcited;
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    case Member::rest: {
        GoldenRest120Scene scene(kClipSize);
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    case Member::scratch: {
        GoldenScratchScene scene(kClipSize);
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    case Member::seated: {
        GoldenSeatedScene scene(kClipSize);
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    case Member::greeting: {
        GoldenGreetingScene scene(kClipSize);
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    case Member::walk: {
        GoldenWalkScene scene(kClipSize);
        return writeStudioClip(path, member, scene, frameDrawn);
    }
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("Unknown clip");
}

void exportGoldenFood(const QString& path) {
    exportOrFail(ClipExporter::Member::food, path);
}

void exportGoldenReference(const QString& path, bool petting, bool excited) {
    // The folder is chosen from the flags, the excited jump first.
    const ClipExporter::Member member = excited   ? ClipExporter::Member::referenceExcited
                                        : petting ? ClipExporter::Member::referencePetting
                                                  : ClipExporter::Member::referenceLoop;
    // On success nothing is printed; on an error the message goes to standard error and the
    // process exits.
    exportOrFail(member, path);
}

void exportRestLoop(const QString& path) {
    exportOrFail(ClipExporter::Member::rest, path);
}

void exportScratchBehaviours(const QString& path) {
    exportOrFail(ClipExporter::Member::scratch, path);
}

void exportSeatedLoop(const QString& path) {
    exportOrFail(ClipExporter::Member::seated, path);
}

void exportGreeting(const QString& path) {
    exportOrFail(ClipExporter::Member::greeting, path);
}

void exportWalk(const QString& path) {
    exportOrFail(ClipExporter::Member::walk, path);
}
