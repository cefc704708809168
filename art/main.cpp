// The art generator: draws every picture and movie of the resource folder from code,
// checks them and writes review sheets.
//   tovrin_art <resource folder> <review folder> [threads]
#include "ArtGenerator.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tovrin_art <resource folder> <review folder> [threads]\n");
        return 2;
    }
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
