#include "platform/desktop/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

namespace desktop {

namespace {

class QtPointer : public Pointer {
public:
    State state() const override {
        return {QCursor::pos(), QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)};
    }
};

// One query to the X server gives both the position and the buttons. X
// reports device pixels; they are Qt's points whenever no screen is scaled,
// otherwise Qt converts the position.
class X11Pointer : public Pointer {
public:
    explicit X11Pointer(xcb_connection_t* connection) : connection_(connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
    }

    State state() const override {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        if (!reply) {
            return QtPointer().state();
        }
        State state;
        state.position = QPoint(reply->root_x, reply->root_y);
        state.primaryDown = (reply->mask & XCB_BUTTON_MASK_1) != 0;
        std::free(reply);
        if (scaled()) {
            state.position = QCursor::pos();
        }
        return state;
    }

private:
    static bool scaled() {
        for (const QScreen* screen : QGuiApplication::screens()) {
            if (screen->devicePixelRatio() != 1.0) {
                return true;
            }
        }
        return false;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

} // namespace

std::shared_ptr<Pointer> Pointer::system() {
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            return std::make_shared<X11Pointer>(connection);
        }
    }
    return std::make_shared<QtPointer>();
}

} // namespace desktop
