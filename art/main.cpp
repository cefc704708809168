// The art generator: draws every picture and movie of the resource folder from code,
// checks them and writes review sheets.
//   tovrin_art <resource folder> <review folder> [threads]
//   tovrin_art --preview <part of a file name> <folder>   (review sheets only, no files)
//   tovrin_art --studio <resource folder> <review folder>  (the studio's pictures only)
#include "ArtGenerator.h"
#include "ContactSheet.h"
#include "KittenClips.h"
#include "Puppet.h"
#include "PuppyClips.h"
#include "StudioArt.h"
#include "StudioCheck.h"
#include "WalkFlows.h"

#include <QDir>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the generator can draw with no display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // --preview renders sample frames of each puppy and kitten clip whose file name contains
    // argv[2]. It writes them as contact sheets into argv[3], plus the first sample frame on its
    // own, and writes no resource files.
    if (argc == 4 && QString(argv[1]) == "--preview") {
        std::vector<ClipScript> clips = PuppyClips::scripts();
        for (ClipScript& c : KittenClips::scripts(ArtGenerator::kittenScale())) {
            clips.push_back(c);
        }
        QDir().mkpath(argv[3]);
        for (const ClipScript& c : clips) {
            if (!c.file.contains(argv[2])) {
                continue;
            }
            Puppet pet(c.kitten ? PetStyle::tabby() : PetStyle::golden());
            std::vector<std::pair<int, QImage>> frames;
            for (int f : ContactSheet::sampleFrames(c.frames)) {
                frames.emplace_back(f, c.render(pet, f));
            }
            // Slashes become dashes and percent signs are dropped, so the clip's path yields one
            // flat file name: "a/b%d" becomes "a-bd".
            QString name = QString(c.file).replace('/', '-').remove('%');
            ContactSheet::make(c.file, frames).save(QString(argv[3]) + "/" + name + ".png");
            frames.front().second.save(QString(argv[3]) + "/" + name + "-first.png");
        }
        return 0;
    }
    // --studio draws the studio pictures and the walk sheet with its atlases into argv[2], then
    // runs StudioCheck with argv[3]. Any reported check failure gives exit code 1.
    if (argc == 4 && QString(argv[1]) == "--studio") {
        QDir().mkpath(argv[2]);
        for (const StudioArt::Picture& pic : StudioArt::all()) {
            pic.draw().save(QString(argv[2]) + "/" + pic.file);
        }
        QString error;
        if (!WalkFlows::write(
                argv[2],
                [&](const QImage& img, const QString& file, QString*) {
                    // Saves into argv[2], the same folder WalkFlows::write reads the sheet back
                    // from.
                    return img.save(QString(argv[2]) + "/" + file);
                },
                &error)) {
            std::fprintf(stderr, "art: %s\n", qPrintable(error));
            return 1;
        }
        const QStringList fails = StudioCheck(argv[2], argv[3]).run(2);
        for (const QString& f : fails) {
            std::fprintf(stderr, "art: %s\n", qPrintable(f));
        }
        return fails.isEmpty() ? 0 : 1;
    }
    // Usage errors exit with 2, kept apart from 1 for a failed run.
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovrin_art <resource folder> <review folder> [threads]\n");
        return 2;
    }
    // hardware_concurrency may return 0, and atoi gives 0 for a non-numeric argument. Both cases,
    // like any negative count, fall back to a single thread.
    int threads = int(std::thread::hardware_concurrency());
    if (argc > 3) {
        threads = std::atoi(argv[3]);
    }
    if (threads <= 0) {
        threads = 1;
    }
    ArtGenerator gen(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), threads);
    return gen.run() ? 0 : 1;
}
