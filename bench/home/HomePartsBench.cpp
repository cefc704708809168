// CPU of the Home window's self-contained views while they play, on the X display
// it is given (under xvfb-run), pinned to one core by `make bench`:
//   - the kitten's idle portrait looping (304 x 180);
//   - the Puppy studio preview replaying "Petting" back to back (the page's 360-high
//     panel, 860 wide);
//   - the same preview on the idle loop alone.
// `--seconds N` sets each measuring window (60 by default); `--only kitten|petting|idle`
// measures one view.
#include "home/KittenIdlePortrait.h"
#include "home/StudioAnimationPreview.h"
#include "support/ProcessFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

using benchfigures::selfCpuSeconds;

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows `view` in a window, lets it settle, then measures the process's CPU over
// `seconds` of wall time, as a percentage of one core.
double cpuWhileShown(QWidget* view, QSize size, double seconds) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window.resize(size);
    window.show();
    wait(6000); // one whole loop: first decodes and scaled copies
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = selfCpuSeconds();
    wait(int(seconds * 1000));
    const double cpu = selfCpuSeconds() - cpu0;
    return 100.0 * cpu / (double(wall.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double seconds = 60;
    QByteArray only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--seconds") {
            seconds = QByteArray(argv[i + 1]).toDouble();
        } else if (QByteArray(argv[i]) == "--only") {
            only = argv[i + 1];
        }
    }
    auto wanted = [&](const char* name) { return only.isEmpty() || only == name; };
    std::printf("Home views, CPU over %.0f s of each (percent of one core):\n", seconds);

    if (wanted("kitten")) {
        const double kitten = cpuWhileShown(new KittenIdlePortrait, QSize(304, 180), seconds);
        std::printf("  kitten idle portrait looping:            %6.2f %%\n", kitten);
    }
    if (wanted("petting")) {

        auto* petting = new StudioAnimationPreview(StudioAnimation::petting, 0, true);
        // Back to back: a new "Petting" as soon as the last one ended.
        QTimer replay;
        QObject::connect(&replay, &QTimer::timeout, petting,
                         [petting] { petting->setReplay(petting->replay() + 1); });
        replay.start(int(StudioAnimation(StudioAnimation::petting).duration() * 1000));
        const double studio = cpuWhileShown(petting, QSize(860, 360), seconds);
        replay.stop();
        std::printf("  Puppy studio replaying Petting:          %6.2f %%\n", studio);
    }
    if (wanted("idle")) {

        const double idle = cpuWhileShown(
            new StudioAnimationPreview(StudioAnimation::idle, 0, true), QSize(860, 360), seconds);
        std::printf("  Puppy studio idle loop alone:            %6.2f %%\n", idle);
    }
    return 0;
}
