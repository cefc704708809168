#include "app/HomeWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

HomeWindow::HomeWindow(QWidget* content, std::function<QRect()> availableArea)
    : content_(content), scroll_(new QScrollArea(this)), availableArea_(std::move(availableArea)) {
    setWindowTitle(QStringLiteral("Fennow"));
    if (!availableArea_) {
        availableArea_ = [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? screen->availableGeometry() : QRect();
        };
    }
    content_->setMinimumSize(
        content_->minimumSize().expandedTo(QSize(minimumWidth, minimumHeight)));
    // The view fills the window and scrolls only where the window is
    // smaller than the view's minimum.
    scroll_->setObjectName(QStringLiteral("homeWindowScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content_);
    setCentralWidget(scroll_);
    const QRect area = availableArea_();
    setMinimumSize(windowSizeFor(content_->minimumSize(), area));
    resize(windowSizeFor(QSize(defaultWidth, defaultHeight), area));
}

QSize HomeWindow::windowSizeFor(QSize view, const QRect& area) const {
    const QWidget* bar = menuWidget();
    const int barHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
    QSize size(view.width(), view.height() + barHeight);
    if (area.isValid()) {
        // The window manager's frame is known once the window is shown.
        const QSize frame = frameGeometry().size() - geometry().size();
        size = size.boundedTo(area.size() - frame.expandedTo(QSize(0, 0)));
    }
    return size;
}

void HomeWindow::fitToArea() {
    const QRect area = availableArea_();
    setMinimumSize(windowSizeFor(content_->minimumSize(), area));
    const QSize largest = windowSizeFor(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), area);
    if (area.isValid() && !size().boundedTo(largest).isEmpty() &&
        size().boundedTo(largest) != size()) {
        resize(size().boundedTo(largest));
    }
}

bool HomeWindow::event(QEvent* event) {
    // The window manager's frame arrives after the window is shown: the
    // window then shrinks to keep the frame inside the work area.
    if (event->type() == QEvent::Move && isVisible() && !isMaximized() && !isFullScreen()) {
        fitToArea();
    }
    return QMainWindow::event(event);
}

void HomeWindow::present() {
    const QRect area = availableArea_();
    // The menu bar is filled after the window is made: its height counts now.
    setMinimumSize(windowSizeFor(content_->minimumSize(), area));
    if (!placed_) {
        placed_ = true;
        resize(windowSizeFor(QSize(defaultWidth, defaultHeight), area));
        if (area.isValid()) {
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
