/*
 * Reports QGuiApplication's screens through the Screens interface. Each screen addition, removal,
 * primary change or geometry change restarts a zero-interval single-shot timer. A burst of such
 * changes in one pass of the event loop therefore yields a single changed signal.
 */
#include "platform/desktop/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace desktop {

namespace {

class SystemScreens : public Screens {
public:
    SystemScreens() {
        coalesce_.setSingleShot(true);
        coalesce_.setInterval(0);
        connect(&coalesce_, &QTimer::timeout, this, &Screens::changed);
        auto* app = qGuiApp;
        // A new screen is watched before the timer starts; screens that already exist at
        // construction are watched in the loop below.
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            watch(screen);
            coalesce_.start();
        });
        connect(app, &QGuiApplication::screenRemoved, this, [this] { coalesce_.start(); });
        connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { coalesce_.start(); });
        for (QScreen* screen : QGuiApplication::screens()) {
            watch(screen);
        }
    }

    QList<ScreenGeometry> screens() const override {
        QList<ScreenGeometry> list;
        for (const QScreen* screen : QGuiApplication::screens()) {
            list.append({screen->geometry(), screen->availableGeometry()});
        }
        return list;
    }

    int primaryIndex() const override {
        // indexOf gives -1 when the primary screen is null or missing from the list, which matches
        // the rule for no screens.
        return static_cast<int>(
            QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    }

private:
    void watch(QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { coalesce_.start(); });
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { coalesce_.start(); });
    }

    QTimer coalesce_;
};

} // namespace

std::shared_ptr<Screens> Screens::system() {
    return std::make_shared<SystemScreens>();
}

} // namespace desktop
