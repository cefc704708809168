#include "platform/desktop/FloatingPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// An EWMH request to the window manager about one of our windows.
void sendToRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.data.data32[i] = data[i];
    }
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

} // namespace

FloatingPanel::FloatingPanel(const QString& title, Input input)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    create();
    if (input == Input::passedThrough) {
        windowHandle()->setFlag(Qt::WindowTransparentForInput, true);
        clickThrough_ = true;
    }
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::orderFront() {
    if (!isVisible()) {
        show();
    }
    // Headless platforms keep no stacking order. An open menu (the pet's own,
    // or the Home window's) is a window of its own: raising the panel while it
    // is open would cover it, so the panel waits until it closes.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") &&
        !QApplication::activePopupWidget()) {
        raise();
    }
}

void FloatingPanel::orderOut() {
    hide();
}

void FloatingPanel::setClickThrough(bool on) {
    if (on == clickThrough_) {
        return;
    }
    clickThrough_ = on;
    // On the window, not the widget: changing a widget's flags would hide it.
    windowHandle()->setFlag(Qt::WindowTransparentForInput, on);
}

void FloatingPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyDesktopHints();
}

void FloatingPanel::applyDesktopHints() {
    xcb_connection_t* c = x11Connection();
    if (!c) {
        return;
    }
    struct Atoms {
        xcb_atom_t wmState, wmDesktop;
        std::array<xcb_atom_t, 4> states;
    };
    static const Atoms atoms = [c] {
        return Atoms{
            internAtom(c, "_NET_WM_STATE"),
            internAtom(c, "_NET_WM_DESKTOP"),
            {internAtom(c, "_NET_WM_STATE_STICKY"), internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
             internAtom(c, "_NET_WM_STATE_SKIP_PAGER"), internAtom(c, "_NET_WM_STATE_ABOVE")}};
    }();
    const auto window = static_cast<xcb_window_t>(winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    constexpr uint32_t allDesktops = 0xFFFFFFFF;
    constexpr uint32_t add = 1;
    constexpr uint32_t normalSource = 1;

    // The properties, for whoever reads them before a window manager takes
    // the window (ours join the states already there), ...
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atoms.wmState, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t state : atoms.states) {
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.wmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.wmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    // ... and the requests to the window manager that manages it.
    sendToRoot(c, root, window, atoms.wmDesktop, {allDesktops, normalSource, 0, 0, 0});
    sendToRoot(c, root, window, atoms.wmState,
               {add, atoms.states[0], atoms.states[1], normalSource, 0});
    sendToRoot(c, root, window, atoms.wmState,
               {add, atoms.states[2], atoms.states[3], normalSource, 0});
    xcb_flush(c);
}

} // namespace desktop
