#include "app/HomeWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

HomeWindow::HomeWindow(QWidget* content) {
    setWindowTitle(QStringLiteral("Fennow"));
    setCentralWidget(content);
    setMinimumSize(minimumWidth, minimumHeight);
    resize(defaultWidth, defaultHeight);
}

void HomeWindow::present() {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            QRect frame(QPoint(0, 0), size());
            frame.moveCenter(area.center());
            // On a screen smaller than the window its title bar stays reachable.
            move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
        }
    }
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
    }
    activateWindow();
}
