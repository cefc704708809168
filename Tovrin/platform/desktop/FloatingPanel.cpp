#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/SharedImageTransfer.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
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
    windowHandle()->installEventFilter(this);
}

FloatingPanel::~FloatingPanel() {
    xcb_connection_t* c = x11Connection();
    if (sharedImages_ && c) {
        sharedImages_->close();
    }
    if (directContext_ != 0 && c) {
        xcb_free_gc(c, directContext_);
        xcb_flush(c);
    }
}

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

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    // Pixels put straight into the window are not in Qt's backing store, which
    // an expose would copy back as it is: repaint everything instead, from
    // the pictures the widgets keep.
    if (event->type() == QEvent::Expose && watched == windowHandle() && presentedDirectly_) {
        presentedDirectly_ = false;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

bool FloatingPanel::prepareDirectPixels() {
    if (!windowHandle()) {
        return false;
    }
    const auto window = static_cast<xcb_window_t>(winId());
    if (window == directWindow_) {
        return directCapable_;
    }
    // Looked up once per native window: finding the display connection
    // through Qt's native interface costs more than a frame's request.
    xcb_connection_t* c = x11Connection();
    directConnection_ = c;
    if (!c) {
        return false;
    }
    directWindow_ = window;
    directCapable_ = false;

    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) {
        return false;
    }
    const xcb_visualid_t visualId = attributes->visual;
    std::free(attributes);

    // Our pictures are premultiplied ARGB in native-endian 32-bit words: the
    // window must be 32 bits deep with the usual masks, and the server must
    // read images in the same byte order at 32 bits a pixel.
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool serverLittleEndian = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (serverLittleEndian != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)) {
        return false;
    }
    bool formatOk = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == 32) {
            formatOk = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
        }
    }
    bool visualOk = false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem && !visualOk;
         xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == visualId) {
                    visualOk = depth.data->depth == 32 &&
                               visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                               visual.data->red_mask == 0xFF0000 &&
                               visual.data->green_mask == 0xFF00 &&
                               visual.data->blue_mask == 0xFF;
                }
            }
        }
    }
    if (!formatOk || !visualOk) {
        return false;
    }
    if (directContext_ == 0) {
        directContext_ = xcb_generate_id(c);
        // Made on this window, the context has its depth; any window of that
        // depth on this screen can use it.
        xcb_create_gc(c, directContext_, window, 0, nullptr);
    }
    directCapable_ = true;
    return true;
}

bool FloatingPanel::presentPixels(const QImage& picture, const QRect& rect, QPoint windowPixel) {
    if (!isVisible() || !windowHandle() || !windowHandle()->isExposed() ||
        picture.format() != QImage::Format_ARGB32_Premultiplied || !prepareDirectPixels()) {
        return false;
    }
    xcb_connection_t* c = directConnection_;
    const qreal dpr = windowHandle()->devicePixelRatio();
    const QRect windowPixels(0, 0, static_cast<int>(std::ceil(width() * dpr)),
                             static_cast<int>(std::ceil(height() * dpr)));
    const QRect target = rect.intersected(picture.rect())
                             .translated(windowPixel)
                             .intersected(windowPixels);
    presentedDirectly_ = true;
    if (target.isEmpty()) {
        return true;
    }
    const QPoint source = target.topLeft() - windowPixel;
    if (!sharedImages_) {
        sharedImages_ = std::make_unique<SharedImageTransfer>(c);
    }
    if (sharedImages_->put(static_cast<uint32_t>(directWindow_), directContext_, picture,
                           QRect(source, target.size()), target.topLeft())) {
        xcb_flush(c);
        return true;
    }
    const int w = target.width();
    // A request may be only so long: tall areas go in bands of rows.
    const uint64_t maxBytes = uint64_t(xcb_get_maximum_request_length(c)) * 4;
    const int rowsPerRequest =
        std::max(1, static_cast<int>((maxBytes - 64) / (static_cast<uint64_t>(w) * 4)));
    for (int y = 0; y < target.height(); y += rowsPerRequest) {
        const int h = std::min(rowsPerRequest, target.height() - y);
        const uint8_t* data = nullptr;
        if (w == picture.width() && source.x() == 0 &&
            picture.bytesPerLine() == static_cast<qsizetype>(w) * 4) {
            data = picture.constScanLine(source.y() + y);
        } else {
            // The rows side by side, as the request carries them.
            rows_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (int row = 0; row < h; ++row) {
                std::memcpy(rows_.data() + static_cast<size_t>(row) * static_cast<size_t>(w),
                            picture.constScanLine(source.y() + y + row) + source.x() * 4,
                            static_cast<size_t>(w) * 4);
            }
            data = reinterpret_cast<const uint8_t*>(rows_.data());
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(directWindow_),
                      directContext_, static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                      static_cast<int16_t>(target.x()), static_cast<int16_t>(target.y() + y), 0,
                      32, static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4, data);
    }
    xcb_flush(c);
    return true;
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
