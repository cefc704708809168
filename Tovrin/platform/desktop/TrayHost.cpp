/*
 * Watches for a system tray on two independent channels and combines them. XFixes selection
 * notifications tell when the screen's XEmbed tray selection changes owner, and session-bus
 * signals tell when a StatusNotifier host registers or leaves. Each channel updates its own field;
 * report() then compares their union with the last reported value and emits availableChanged only
 * on a change. The constructor reads both starting states before storing the first value, so no
 * signal fires during construction.
 */
#include "platform/desktop/TrayHost.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

const QString notifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString notifierWatcherPath = QStringLiteral("/StatusNotifierWatcher");

class SystemTrayHost : public TrayHost, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Either watcher may give up without an error (no X connection, no XFixes, no session bus);
    // the other still works alone.
    SystemTrayHost() {
        watchXEmbed();
        watchNotifierHost();
        available_ = isAvailable();
    }

    ~SystemTrayHost() override {
        // The filter was installed only if watchXEmbed() got that far, and the application may
        // already be gone at destruction.
        if (filtering_ && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool isAvailable() const override { return xembedOwner_ != XCB_NONE || notifierHost_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks events sent by another client, so it is masked off;
        // XFixes event codes count from the extension's first event number.
        if ((event->response_type & 0x7f) != xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != trayAtom_) {
            return false;
        }
        // A new owner, or none: the owner's window went away or it let go.
        xembedOwner_ =
            notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER ? notify->owner : 0;
        report();
        return true; // only we asked about this selection
    }

private slots:
    void notifierHostChanged() {
        // A blocking property read on the watcher; if the service has gone, the interface is
        // invalid and the host counts as absent.
        QDBusInterface watcher(notifierWatcher, notifierWatcherPath, notifierWatcher,
                               QDBusConnection::sessionBus());
        notifierHost_ =
            watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
        report();
    }

private:
    // Comparing with the last reported value keeps repeated notifications of the same state
    // silent.
    void report() {
        const bool now = isAvailable();
        if (now != available_) {
            available_ = now;
            emit availableChanged(now);
        }
    }

    // The selection is the screen's own: "_NET_SYSTEM_TRAY_S" and the
    // screen number the display names (0 unless it says ":1.2").
    void watchXEmbed() {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) {
            return;
        }
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present) {
            return;
        }
        // The extension answers nothing before its version is asked.
        std::free(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        int screen = 0;
        const QByteArray display = qgetenv("DISPLAY");
        const int dot = display.lastIndexOf('.');
        // The screen number is taken only from a dot after the last colon: ":1.2" gives 2, while
        // ":0" gives 0. A dot inside the host part, before the colon, is ignored.
        if (dot > display.lastIndexOf(':')) {
            screen = display.mid(dot + 1).toInt();
        }
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        // The loop stops at the last screen, so a number past the end uses the last root instead
        // of running off the list.
        for (int i = 0; i < screen && roots.rem > 1; ++i) {
            xcb_screen_next(&roots);
        }
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        // only_if_exists is 0, so the server creates the atom if it does not know it yet.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr);
        if (!atom) {
            return;
        }
        trayAtom_ = atom->atom;
        std::free(atom);
        xfixesFirstEvent_ = xfixes->first_event;
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
        xcb_xfixes_select_selection_input(
            c, roots.data->root, trayAtom_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // Asked after listening, so an owner that comes between is not missed.
        if (xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, trayAtom_), nullptr)) {
            xembedOwner_ = owner->owner;
            std::free(owner);
        }
    }

    void watchNotifierHost() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return;
        }
        // The service watcher reports the watcher service appearing or vanishing, for instance
        // when a panel restarts; the two signals below report hosts registering on a running
        // watcher.
        auto* watcher = new QDBusServiceWatcher(notifierWatcher, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &SystemTrayHost::notifierHostChanged);
        for (const char* signal :
             {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
            bus.connect(notifierWatcher, notifierWatcherPath, notifierWatcher,
                        QString::fromLatin1(signal), this, SLOT(notifierHostChanged()));
        }
        // The starting state is read synchronously; without a registered watcher it stays false.
        if (bus.interface() && bus.interface()->isServiceRegistered(notifierWatcher)) {
            QDBusInterface watcherObject(notifierWatcher, notifierWatcherPath, notifierWatcher,
                                         bus);
            notifierHost_ = watcherObject.isValid() &&
                            watcherObject.property("IsStatusNotifierHostRegistered").toBool();
        }
    }

    xcb_atom_t trayAtom_ = XCB_NONE;
    uint8_t xfixesFirstEvent_ = 0;
    bool filtering_ = false;
    xcb_window_t xembedOwner_ = XCB_NONE;
    bool notifierHost_ = false;
    bool available_ = false;
};

} // namespace

std::shared_ptr<TrayHost> TrayHost::system() {
    // Each call creates a separate watcher with its own filter and bus connections.
    return std::make_shared<SystemTrayHost>();
}

} // namespace desktop

#include "TrayHost.moc"
