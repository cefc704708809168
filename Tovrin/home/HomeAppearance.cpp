/*
 * Keeps one process-wide dark flag, taken from the lightness of the application palette's window
 * colour. It emits changed only when a palette change actually flips that flag. The instance is
 * made on first use, never deleted, and watches the application object through an event filter.
 */
#include "home/HomeAppearance.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace {

bool paletteIsDark() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness below 0.5 counts as dark: a window grey at 0.09 reads as dark, one at 0.98 as
    // light.
    return window.lightnessF() < 0.5;
}

} // namespace

HomeAppearance& HomeAppearance::shared() {
    static HomeAppearance* appearance = new HomeAppearance();
    return *appearance;
}

HomeAppearance::HomeAppearance() : dark_(paletteIsDark()) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

bool HomeAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange) {
        reread();
    }
    return QObject::eventFilter(watched, event);
}

void HomeAppearance::reread() {
    const bool dark = paletteIsDark();
    if (dark != dark_) {
        dark_ = dark;
        emit changed(dark_);
    }
}
