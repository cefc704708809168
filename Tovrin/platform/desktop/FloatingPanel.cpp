#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/SharedImageTransfer.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace desktop {

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Keeps unmanaged panels above the windows the desktop raises or maps over
// them. One for the process: the events it asks for on the root window
// reach one filter, and Qt must not see them (a configure event on the root
// makes it read the screens again).
class StackingGuard : public QAbstractNativeEventFilter {
public:
    static StackingGuard& instance() {
        static StackingGuard* guard = new StackingGuard; // lives as long as the connection
        return *guard;
    }

    void add(FloatingPanel* panel) {
        if (!panels_.contains(panel)) {
            panels_.append(panel);
        }
    }
    void remove(FloatingPanel* panel) { panels_.removeAll(panel); }

    // Asks for the root's children's changes, beside what Qt asked for on
    // the root: an event mask is per client and per window, so ours is
    // Qt's with one more bit. Asked again at every show, in case Qt set the
    // root's mask anew meanwhile.
    void watch(xcb_connection_t* c) {
        if (!installed_) {
            installed_ = true;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        connection_ = c;
        const xcb_window_t root = rootOf(c);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        if (!attributes) {
            return;
        }
        const uint32_t mask = attributes->your_event_mask;
        std::free(attributes);
        if (!(mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY)) {
            const uint32_t wanted = mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &wanted);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !connection_) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        const xcb_window_t root = rootOf(connection_);
        switch (type) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->event != root || e->window == root) {
                return false;
            }
            // Only a change of place in the stack counts, not a move.
            const auto [place, added] = below_.try_emplace(e->window, e->above_sibling);
            if (!added && place->second == e->above_sibling) {
                return true;
            }
            place->second = e->above_sibling;
            if (!e->override_redirect) {
                keepAbove(e->window);
            }
            return true;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->event != root || e->window == root) {
                return false;
            }
            if (!e->override_redirect) {
                keepAbove(e->window);
            }
            return true;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (e->event != root || e->window == root) {
                return false;
            }
            below_.erase(e->window);
            return true;
        }
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            return e->parent == root;
        }
        case XCB_UNMAP_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
        case XCB_CIRCULATE_NOTIFY: {
            // The same layout in all four: the window told, then the one changed.
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            return e->event == root && e->window != root;
        }
        default:
            return false;
        }
    }

private:
    // `window` (a managed window or its frame, a child of the root) has just
    // been put somewhere in the stack: every shown panel beneath it goes just
    // above it, the panels keeping their order among themselves.
    void keepAbove(xcb_window_t window) {
        xcb_connection_t* c = connection_;
        std::vector<xcb_window_t> beneath; // our shown panels under `window`, top first
        bool anyShown = false;
        for (FloatingPanel* panel : std::as_const(panels_)) {
            anyShown = anyShown || panel->isVisible();
        }
        if (!anyShown) {
            return;
        }
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(c, xcb_query_tree(c, rootOf(c)), nullptr);
        if (!tree) {
            return;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree); // bottom to top
        const int count = xcb_query_tree_children_length(tree);
        int raised = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (children[i] == window) {
                raised = i;
                continue;
            }
            if (raised < 0) {
                continue;
            }
            for (FloatingPanel* panel : std::as_const(panels_)) {
                if (panel->isVisible() &&
                    static_cast<xcb_window_t>(panel->winId()) == children[i]) {
                    beneath.push_back(children[i]);
                }
            }
        }
        std::free(tree);
        if (beneath.empty() || !withinBudget()) {
            return;
        }
        for (xcb_window_t panel : beneath) {
            const uint32_t values[] = {window, XCB_STACK_MODE_ABOVE};
            xcb_configure_window(c, panel, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                 values);
        }
        xcb_flush(c);
    }

    // Another program that keeps its own window on top the same way would
    // answer each of our moves with one of its own: past a few moves a
    // second, we stop answering until the second is over.
    bool withinBudget() {
        if (!clock_.isValid() || clock_.elapsed() >= 1000) {
            clock_.start();
            moves_ = 0;
        }
        return ++moves_ <= movesPerSecond;
    }

    static constexpr int movesPerSecond = 20;
    QList<FloatingPanel*> panels_;
    xcb_connection_t* connection_ = nullptr;
    bool installed_ = false;
    std::unordered_map<xcb_window_t, xcb_window_t> below_; // each child's sibling beneath
    QElapsedTimer clock_;
    int moves_ = 0;
};

} // namespace

FloatingPanel::FloatingPanel(const QString& title, Input input)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // The panel never becomes the active window, and Qt shows tooltips only
    // in the active window unless its top-level says otherwise.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    create();
    if (input == Input::passedThrough) {
        windowHandle()->setFlag(Qt::WindowTransparentForInput, true);
        clickThrough_ = true;
    }
    windowHandle()->installEventFilter(this);
}

FloatingPanel::~FloatingPanel() {
    StackingGuard::instance().remove(this);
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
                               visual.data->green_mask == 0xFF00 && visual.data->blue_mask == 0xFF;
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
    const QRect target =
        rect.intersected(picture.rect()).translated(windowPixel).intersected(windowPixels);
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
                      static_cast<int16_t>(target.x()), static_cast<int16_t>(target.y() + y), 0, 32,
                      static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4, data);
    }
    xcb_flush(c);
    return true;
}

void FloatingPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (xcb_connection_t* c = x11Connection()) {
        StackingGuard& guard = StackingGuard::instance();
        guard.add(this);
        guard.watch(c);
    }
}

} // namespace desktop
