#pragma once

#include "app/DesktopGeometry.h"
#include "app/Scheduler.h"
#include "model/PetMotion.h"
#include "model/PetStoreEnvironment.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class HomeWindow;
class PetNotice;
class PetStore;
class PetView;
class QAction;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QWidget;

namespace desktop {
class FloatingPanel;
class Pointer;
class ScreenSleepWatcher;
class Screens;
class TrayHost;
} // namespace desktop

// The one controller of the desktop application: it owns the household's
// store, the floating panel with the pet, the notice bubble, the pet's menu
// (the tray icon's and the right click's), the Home window, the 1/30 s tick
// and every subscription, and it offers the user's commands.
//
// Positions of the panel are kept in desktop points with y up from the main
// screen's bottom left (DesktopGeometry); the saved origin "anchorX",
// "anchorY" is the resting panel's bottom-left corner in those points.
//
// Its preferences and update driver are FennowPreferences::shared() and
// FennowUpdater::shared(); tests install their own there.
//
// The Home window's pages reach the care actions through shared(), which is
// null until the entry point (or a test) sets a delegate. A test double
// derives from the protected constructor, which builds nothing, and
// overrides the Home entry points.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using HomeViewFactory = std::function<QWidget*(PetStore&)>;

    // What the delegate reads from its surroundings; tests pass their own.
    struct Environment {
        PetStoreEnvironment store;
        std::shared_ptr<desktop::Screens> screens;
        std::shared_ptr<desktop::Pointer> pointer;
        std::shared_ptr<Scheduler> scheduler;
        // Tells when the screens go dark and wake; none: they count as awake.
        std::shared_ptr<desktop::ScreenSleepWatcher> screenSleep;
        // Whether a tray hosts status icons, followed as trays come and go;
        // without one (or none given) the pet's menu also lives in the Home
        // window's menu bar as "Pet".
        std::shared_ptr<desktop::TrayHost> tray;
        // The application's picture ("FennowLogo").
        QImage logo;
        // Seconds of a monotonic clock (the pointer's pace); steady by default.
        std::function<double()> monotonic;

        // The user's settings, wall clock, the system's screens, pointer,
        // tray and screen power.
        static Environment standard();
    };

    static const QString anchorXKey; // "anchorX"
    static const QString anchorYKey; // "anchorY"
    // While the pet shows, the tick rides on its frames (24 or 60 a second),
    // at most every 1/30 s; a timer ticks once a second besides, which is
    // all the hunger moments (a minute long) need while nothing shows.
    static constexpr int tickIntervalMs = 33;
    static constexpr int restingTickIntervalMs = 1000;
    // How fast a pointer is taken to move (points a second): a pointer far
    // from the panel is not asked about again until it could have reached it.
    static constexpr double pointerSpeed = 4000;
    static constexpr double longestPointerPause = 0.25;
    static const QString tooltipText;
    static const QString aboutMessage;
    static const QString aboutInformative;

    // Creates the store (which loads the household), the notice bubble, the
    // panel sized for the stored pet size with the pet resting in it, the pet
    // view and the menu. Nothing shows until launch().
    AppDelegate(Environment environment, HomeViewFactory homeView);
    ~AppDelegate() override;

    // The application's delegate, or null without one.
    static AppDelegate* shared();
    static void setShared(AppDelegate* delegate);

    // The launch sequence: panel, callbacks, subscriptions, placement, the
    // first render, the Home window unless starting minimised, the tick.
    void launch();
    // Another launch asked for us: the Home window comes forward.
    void reopen();
    // The preferences changed: the tray icon shows exactly while the
    // "show the status icon" choice is on.
    void preferencesChanged();
    // A tray came or went: the pet's menu moves between the tray icon and
    // the Home window's "Pet" menu.
    void trayChanged();

    // --- the Home page's Treats, Water, Play and Pet buttons
    virtual void homeTreats();
    virtual void homeWater();
    virtual void homePlay();
    virtual void petCompanion();

    // The pet's right click: the menu, rebuilt, at this point of the screen.
    virtual void popUpMenu(const QPoint& globalPos);

    // --- menu actions
    void openHome();
    void toggle();
    void tossBall();
    void giveTreats();
    void playBubbles();
    void sniffAround();
    void giveWater();
    void napKitten();
    void throwYarn();
    void treatKitten();
    void waterKitten();
    void chinKitten();
    void scratchKitten();
    void feedPet();
    void chaseButterfly();
    void about();
    void quit();

    // --- the panel
    void rebuildMenu();
    void renderPet();
    void startPlay();
    void finishPlay();
    void revealPet();
    void clampToScreen();
    void saveAnchor();
    void reset();
    void tick();
    void screenChanged();
    // The screens went dark (screen saver, suspend) and came back.
    void screensWillSleep();
    void screensDidWake();

    // --- state, for the shell's windows and tests
    PetStore* store() const { return store_.get(); }
    PetView* pet() const { return pet_; }
    desktop::FloatingPanel* panel() const { return panel_; }
    PetNotice* petNotice() const { return petNotice_.get(); }
    QMenu* menu() const { return menu_; }
    HomeWindow* homeWindow() const { return homeWindow_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    bool isHidden() const { return hidden_; }
    bool isDragging() const { return dragging_; }
    bool nextFetchIsAlternate() const { return nextFetchIsAlternate_; }
    bool areScreensAsleep() const { return screensAsleep_; }
    // The panel's frame in desktop points (y up).
    QRectF panelFrame() const;
    DesktopScreens currentScreens() const;
    std::optional<QRectF> restingFrame() const { return restingFrame_; }
    std::optional<QRectF> playFrame() const { return playFrame_; }

protected:
    // Builds nothing: for test doubles.
    AppDelegate();

private:
    bool companionIs(const char* breedID) const;
    void forCompanion(void (AppDelegate::*kitten)(), void (AppDelegate::*puppy)());
    void prepareCare();
    bool kittenCanCare() const;
    void kittenAction(PetMotion motion, const std::function<void()>& credit);
    void fillMenu(QMenu* menu);
    void retitleToggle();
    void installMainMenu(QMenuBar* bar);
    // The Home window's "Pet" menu is there exactly while no tray icon is.
    void placePetMenu();
    void setPanelFrame(const QRectF& frame);
    void resizeScene(QSizeF size);
    double groundOffset() const;
    // The renderer runs only with a companion, not hidden, the panel shown
    // and the screens awake.
    void updateRenderer();
    void watchPointer(double now);
    void onReaction(PetMotion motion);
    void onNotice(const QString& text);
    void onSleepRequest(bool sleep);
    Instant now() const;

    Environment env_;
    HomeViewFactory homeViewFactory_;
    std::unique_ptr<PetStore> store_;
    HomeWindow* homeWindow_ = nullptr; // created on first use, owned
    std::optional<QUuid> renderedPetID_;
    std::optional<QRectF> restingFrame_;
    std::optional<QRectF> playFrame_;
    std::optional<QPointF> restingPetPosition_;
    std::unique_ptr<PetNotice> petNotice_;
    desktop::FloatingPanel* panel_ = nullptr;
    PetView* pet_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* petMenu_ = nullptr; // the Home window's "Pet" menu, without a tray
    QAction* toggleAction_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer timer_;
    double lastTickAt_ = -1;
    double lastHungerCheckSecond_ = -1;
    double nextPointerCheckAt_ = 0;
    bool hidden_ = false;
    bool dragging_ = false;
    bool nextFetchIsAlternate_ = false;
    bool screensAsleep_ = false;
    bool launched_ = false;
};
