#pragma once

#include <QObject>

#include <memory>

namespace desktop {

// Whether a system tray is there to host a status icon, and when that
// changes. Trays come and go on their own: at login the desktop's panel
// often starts after the programs of the autostart, and a panel that
// restarts takes its tray away for a moment. A tray is either an XEmbed tray
// (the owner of the screen's "_NET_SYSTEM_TRAY_S<n>" selection) or a
// StatusNotifier host registered on the session bus.
class TrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;

    // The desktop's: the X server's selection (on xcb) and the session bus.
    // Needs a QGuiApplication.
    static std::shared_ptr<TrayHost> system();

signals:
    void availableChanged(bool available);
};

} // namespace desktop
