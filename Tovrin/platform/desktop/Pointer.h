#pragma once

#include <QPoint>

#include <memory>

namespace desktop {

// Where the mouse pointer is and whether its primary button is held,
// anywhere on the desktop, not only over our own windows.
class Pointer {
public:
    struct State {
        QPoint position; // Qt's logical screen coordinates
        bool primaryDown = false;
    };

    virtual ~Pointer() = default;
    virtual State state() const = 0;

    // The system's: asked of the X server on xcb (one round trip, skipped
    // while the X server reports no motion since the last answer), else what
    // Qt last saw. Needs a QGuiApplication.
    static std::shared_ptr<Pointer> system();
};

} // namespace desktop
