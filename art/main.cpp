#include "ContactSheet.h"
#include "PuppyClips.h"
#include "Puppet.h"

#include <QGuiApplication>
#include <QImage>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Puppet dog(PetStyle::golden());
    QString only = argc > 1 ? argv[1] : "idle";
    for (const ClipScript& c : PuppyClips::scripts()) {
        if (!c.file.contains(only)) {
            continue;
        }
        std::vector<std::pair<int, QImage>> fr;
        for (int f : ContactSheet::sampleFrames(c.frames)) {
            fr.emplace_back(f, c.render(dog, f));
        }
        ContactSheet::make(c.file, fr).save("/tmp/sheet-" + only + ".png");
    }
    return 0;
}
