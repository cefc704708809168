#include "platform/desktop/Pointer.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <optional>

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
//
// A query costs a round trip, and the pet's panel asks many times a second,
// so while the pointer rests the last answer is kept: the X server tells us
// of any motion or button of a real device (raw input events on the root
// window), and only then is the pointer asked again. Those events come as
// fast as the mouse reports while it moves, so we stop listening at the
// first one and ask at every call until two answers agree (the pointer rests
// again). A pointer moved by a program (a warp, as some window managers and
// scripts do) sends no raw event, so a kept answer is renewed four times a
// second all the same.
class X11Pointer : public Pointer, public QAbstractNativeEventFilter {
public:
    explicit X11Pointer(xcb_connection_t* connection) : connection_(connection) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection_, &xcb_input_id);
        if (input && input->present && QCoreApplication::instance()) {
            inputOpcode_ = input->major_opcode;
            canListen_ = true;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        clock_.start();
    }

    ~X11Pointer() override {
        // The connection is Qt's: once the application is gone, so is it.
        if (!qGuiApp) {
            return;
        }
        if (canListen_) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        if (listening_) {
            listen(false);
            xcb_flush(connection_);
        }
    }

    State state() const override {
        const qint64 now = clock_.elapsed();
        if (listening_ && !moved_ && answer_ && now - answeredAt_ < renewAfterMs) {
            return *answer_;
        }
        State state = ask();
        if (canListen_ && !listening_ && answer_ && state.position == answer_->position &&
            state.primaryDown == answer_->primaryDown) {
            // At rest: listen, and ask once more behind that request, so no
            // move between the two goes unseen.
            listen(true);
            state = ask();
        }
        moved_ = false;
        answer_ = state;
        answeredAt_ = now;
        return state;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            return false;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension != inputOpcode_ ||
            (generic->event_type != XCB_INPUT_RAW_MOTION &&
             generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS &&
             generic->event_type != XCB_INPUT_RAW_BUTTON_RELEASE)) {
            return false;
        }
        moved_ = true;
        if (listening_) {
            listen(false);
        }
        return true; // only we asked for these
    }

private:
    static constexpr qint64 renewAfterMs = 250;

    State ask() const {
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

    // Raw motion and buttons of every master device, or none.
    void listen(bool on) const {
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{};
        mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        mask.head.mask_len = 1;
        mask.bits = on ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION |
                             XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                             XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE
                       : 0;
        if (on && !listenedBefore_) {
            // The first time, wait for the answer: a server without the
            // input extension's second version refuses, and we keep asking.
            listenedBefore_ = true;
            xcb_generic_error_t* error = xcb_request_check(
                connection_, xcb_input_xi_select_events_checked(connection_, root_, 1, &mask.head));
            if (error) {
                std::free(error);
                canListen_ = false;
                return;
            }
        } else {
            xcb_input_xi_select_events(connection_, root_, 1, &mask.head);
        }
        listening_ = on;
    }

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
    uint8_t inputOpcode_ = 0;
    QElapsedTimer clock_;
    mutable bool canListen_ = false;
    mutable bool listenedBefore_ = false;
    mutable bool listening_ = false;
    mutable bool moved_ = false;
    mutable std::optional<State> answer_;
    mutable qint64 answeredAt_ = 0;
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
