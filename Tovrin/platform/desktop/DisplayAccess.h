#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace desktop {

// Whether the desktop application can reach the X11 display it draws on
// (the panel, the pointer and the shared-memory frames are X11 work;
// XWayland serves as well). Asked before Qt's platform starts, which would
// otherwise abort the process with a message about reinstalling.
class DisplayAccess {
public:
    DisplayAccess() = delete;

    // The platform Qt will start: the value of a "-platform" argument, else
    // QT_QPA_PLATFORM; empty for Qt's default.
    static QByteArray requestedPlatform(int argc, char** argv);

    // Why the X11 display cannot be reached, or nothing. Only the X11
    // platform ("xcb", the default here) needs it; another platform asked for
    // by name (an off-screen one) is left to Qt. `display` is DISPLAY's value.
    static std::optional<QString> problem(const QByteArray& platform, const QByteArray& display);
};

} // namespace desktop
