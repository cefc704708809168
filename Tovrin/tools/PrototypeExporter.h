#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The exporters of the puppy's two prototype animations: the 3D full body's
// wake and stretch seen from the side, and the warped portrait's idle loop
// or wake. Each writes an animated GIF at its path and PNG stills of chosen
// frames beside it (each still exactly the GIF's picture of that frame); no
// movie, no frame folder.
class PrototypeExporter {
public:
    PrototypeExporter() = delete;

    static constexpr int fullBodyFrames = 192;
    static constexpr int fullBodyPeakFrame = 80;
    // Frames of the portrait: the wake, or the idle loop.
    static int portraitFrames(bool wake) { return wake ? 144 : 96; }
    // The stills beside a portrait: frame 0 and frame 64, by name.
    static std::vector<std::pair<int, QString>> portraitStills(bool wake);

    // Write the files; the error (naming the file) or nothing.
    static std::optional<QString> writeFullBody(const QString& path);
    static std::optional<QString> writePortrait(const QString& path, bool wake);

    // The shared procedure: `frames` pictures of 1/24 s each, `frameAt(i)`
    // giving frame i (a null picture is an error), the stills written in the
    // folder of `path` as their frames come, the GIF moved into place only
    // once it is whole (an older one is replaced, never deleted first).
    // `openFailure` leads the error when the GIF cannot be begun.
    static std::optional<QString> writeAnimation(const QString& path, int frames,
                                                 const std::vector<std::pair<int, QString>>& stills,
                                                 const std::function<QImage(int)>& frameAt,
                                                 const QString& openFailure = {});
};

// The command-line forms: print their line on success, else the error on
// standard error and end the process with status 1.
void exportFullBody(const QString& path);
void exportGoldenPuppy(const QString& path, bool wake);
