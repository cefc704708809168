/*
 * Checks before Qt starts whether the X11 display can be opened. requestedPlatform() finds the
 * platform named on the command line or in the environment, and problem() skips platforms other
 * than X11, then opens and closes a trial connection to DISPLAY.
 */
#include "platform/desktop/DisplayAccess.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>

namespace desktop {

QByteArray DisplayAccess::requestedPlatform(int argc, char** argv) {
    // argv[0] is skipped, a flag is used only when a value follows it, and the first such flag
    // wins. For example, {"app", "-platform", "offscreen"} gives "offscreen".
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return QByteArray(argv[i + 1]);
        }
    }
    return qgetenv("QT_QPA_PLATFORM");
}

std::optional<QString> DisplayAccess::problem(const QByteArray& platform,
                                              const QByteArray& display) {
    // "xcb" may carry options after a colon ("xcb:...").
    if (!platform.isEmpty() && platform != "xcb" && !platform.startsWith("xcb:")) {
        return std::nullopt;
    }
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is not set");
    }
    // xcb_connect returns a connection object even when it fails, so the error check and the
    // disconnect are both needed.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return QStringLiteral("the display \"%1\" cannot be opened")
            .arg(QString::fromLocal8Bit(display));
    }
    return std::nullopt;
}

} // namespace desktop
