// Fennow's entry point. With a switch of the switch table it runs one check,
// the self-test or one exporter and ends; otherwise it is the desktop
// application, of which one process per user runs (a later launch asks that
// one to open its Home window and ends).
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "home/HomeView.h"
#include "model/PetStore.h"
#include "platform/desktop/DisplayAccess.h"
#include "platform/desktop/ProcessMemory.h"
#include "platform/desktop/SingleInstance.h"

#include <QApplication>

#include <cstdio>

namespace {

QWidget* makeHomeView(PetStore& store) {
    return new HomeView(store);
}

} // namespace

int main(int argc, char** argv) {
    // A switch's run is short and streams frames: their memory is reused
    // from one frame to the next. The desktop pet runs for days and gives
    // large blocks back.
    desktop::ProcessMemory::keepFreedBlocksForReuse();
    if (const std::optional<int> status = runCommandLine(argc, argv)) {
        return *status;
    }
    desktop::ProcessMemory::returnLargeBlocksToTheSystem();
    if (const std::optional<QString> problem = desktop::DisplayAccess::problem(
            desktop::DisplayAccess::requestedPlatform(argc, argv), qgetenv("DISPLAY"))) {
        std::fprintf(stderr, "fennow: Fennow needs an X11 display (or XWayland): %s\n",
                     qPrintable(*problem));
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Fennow"));
    QApplication::setApplicationName(QStringLiteral("Fennow"));
    // The pet lives on with every window closed; it quits from its menu.
    QApplication::setQuitOnLastWindowClosed(false);

    desktop::SingleInstance instance;
    switch (instance.start()) {
    case desktop::SingleInstance::Role::secondary:
        return 0;
    case desktop::SingleInstance::Role::failed:
        std::fprintf(stderr, "fennow: %s\n", qPrintable(instance.errorString()));
        return 1;
    case desktop::SingleInstance::Role::owner:
        break;
    }

    AppDelegate delegate(AppDelegate::Environment::standard(), makeHomeView);
    AppDelegate::setShared(&delegate);
    QObject::connect(&instance, &desktop::SingleInstance::openRequested, &delegate,
                     &AppDelegate::reopen);
    delegate.launch();
    app.exec();
    AppDelegate::setShared(nullptr);
    return 0;
}
