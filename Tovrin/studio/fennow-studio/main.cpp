// fennow-studio: the animation studio's developer window, where the people
// who approve the puppy's clips play, pause and replay every studio page.
// It reads the application's resource folder and is not started by the app.

#include "studio/StudioWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fennow Studio"));
    StudioWindow window;
    window.show();
    return app.exec();
}
