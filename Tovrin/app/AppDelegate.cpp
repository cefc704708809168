/*
 * Runs the desktop pet: the constructor builds the store, notice bubble, floating panel, pet view
 * and menu, and launch() then wires callbacks, store signals, screen sleep and tray watching,
 * restores the saved panel origin and starts the tick. Store signals reach onReaction, onNotice,
 * onSleepRequest and the play handler synchronously, while each store change queues one renderPet.
 * renderPet brings the panel's size, breed, growth, toy and sleep state in line with the store.
 * startPlay widens the panel to a play frame, and finishPlay maps it back to the resting frame and
 * saves that origin. Menu and Home actions dispatch on the breed ID "golden" or "tabby".
 */
#include "app/AppDelegate.h"

#include "app/FennowPreferences.h"
#include "app/FennowUpdater.h"
#include "app/HomeWindow.h"
#include "app/PetNotice.h"
#include "app/PetView.h"
#include "model/PetStore.h"
#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/Pointer.h"
#include "platform/desktop/ScreenSleepWatcher.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/TrayHost.h"
#include "platform/stage/SceneView.h"
#include "scene/CompanionVisualSize.h"
#include "scene/FrameSources.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cmath>
#include <ctime>

// With QtWarningMsg as the default threshold, the qCInfo message below is dropped unless this
// category is enabled for info output.
Q_LOGGING_CATEGORY(lcStartup, "fennow.startup", QtWarningMsg)

namespace {

AppDelegate* sharedDelegate = nullptr;

const QString kGolden = QStringLiteral("golden");
const QString kTabby = QStringLiteral("tabby");

// Reads the POSIX monotonic clock as fractional seconds. It is unaffected by wall-clock changes,
// so it suits frame pacing and pointer throttling. The constructor installs it when the
// environment gives no clock of its own.
double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Tells the startup log when the pet's first frame reaches the screen.
class FirstPaintLog : public QObject {
public:
    using QObject::QObject;
    // Returns false so the paint still reaches the renderer. After the first paint it detaches
    // itself and schedules its own deletion, so only one line is logged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qCInfo(lcStartup, "first pet frame painted at monotonic %.3f s", monotonicSeconds());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Edit commands go to the focused widget when it has them.
void sendToFocus(const char* slot) {
    // Looks for a zero-argument method by signature, such as "copy()", on the focused widget's
    // meta-object. A widget without that method, or no focus at all, makes the command do nothing.
    if (QWidget* focus = QApplication::focusWidget()) {
        const QByteArray signature = QByteArray(slot) + "()";
        if (focus->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            QMetaObject::invokeMethod(focus, slot);
        }
    }
}

} // namespace

const QString AppDelegate::anchorXKey = QStringLiteral("anchorX");
const QString AppDelegate::anchorYKey = QStringLiteral("anchorY");
const QString AppDelegate::tooltipText = QStringLiteral(
    "Click to pet. Double-click for happy jumps. Drag to move. Right-click for care and Home.");
const QString AppDelegate::aboutMessage = QStringLiteral("Mirrowen");
const QString AppDelegate::aboutInformative = QStringLiteral(
    "Bring home a golden retriever puppy, visit the pantry, and watch your companion grow from "
    "a baby into an adult and senior. New adoptions always start at day zero. Special meals "
    "arrive once every three calendar days. Original stylized pet portraits are used "
    "throughout.");

// Leaves monotonic empty; the constructor fills it with monotonicSeconds.
AppDelegate::Environment AppDelegate::Environment::standard() {
    Environment env;
    env.store = PetStoreEnvironment::standard();
    env.screens = desktop::Screens::system();
    env.pointer = desktop::Pointer::system();
    env.scheduler = Scheduler::mainQueue();
    env.screenSleep = std::make_shared<desktop::ScreenSleepWatcher>();
    env.tray = desktop::TrayHost::system();
    env.logo = QImage(QDir(FrameSources::resourceFolder()).filePath("FennowLogo.png"));
    return env;
}

// ------------------------------------------------------------ creation

AppDelegate::AppDelegate() = default;

// The protected default constructor builds none of this, which is why so many methods below return
// early on a null store_ or pet_.
AppDelegate::AppDelegate(Environment environment, HomeViewFactory homeView)
    : env_(std::move(environment)), homeViewFactory_(std::move(homeView)) {
    // A test environment may omit the scheduler; the main queue takes its place so PetView and
    // PetNotice always receive one.
    if (!env_.scheduler) {
        env_.scheduler = Scheduler::mainQueue();
    }
    if (!env_.monotonic) {
        env_.monotonic = monotonicSeconds;
    }
    // Built from env_.store, so now() and saveAnchor later reach the clock and settings through
    // store_->environment().
    store_ = std::make_unique<PetStore>(env_.store);
    petNotice_ = std::make_unique<PetNotice>(env_.screens, env_.scheduler, env_.logo);

    // The panel starts at the size the stored pet size gives it, with the
    // pet at its resting spot, so the first render has nothing to move and a
    // saved origin reopens exactly where it was left.
    const auto metrics = CompanionVisualSize::metrics(store_->puppyScale());
    // Panel size comes from the stored puppy scale alone. renderPet later corrects it if the scale
    // has changed.
    const QSizeF size(metrics.panelWidth, metrics.panelHeight);
    panel_ = new desktop::FloatingPanel(QStringLiteral("Desktop Pet"));
    panel_->resize(size.toSize());
    pet_ = new PetView(size, panel_, env_.scheduler);
    // Because the panel and the view are both laid out at the metrics size, rig placement at
    // anchorX and groundY puts the pet at its resting spot inside the panel.
    pet_->presentFramesDirectlyTo(panel_);
    pet_->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    pet_->scene()->placeRig(metrics.anchorX, metrics.groundY);
    menu_ = new QMenu;
}

// Clears the shared pointer only when it still points here, so a delegate that was replaced does
// not null its successor. The timer stops first so no tick runs during teardown. The tray icon,
// which shows menu_ as its context menu, is deleted before menu_.
AppDelegate::~AppDelegate() {
    if (sharedDelegate == this) {
        sharedDelegate = nullptr;
    }
    timer_.stop();
    delete homeWindow_;
    delete tray_;
    delete menu_;
    delete panel_;
}

AppDelegate* AppDelegate::shared() {
    return sharedDelegate;
}

void AppDelegate::setShared(AppDelegate* delegate) {
    sharedDelegate = delegate;
}

// Uses the clock in the store's own environment, so care actions are stamped with the same time
// the store keeps.
Instant AppDelegate::now() const {
    return store_->environment().clock();
}

// ------------------------------------------------------------ launch

void AppDelegate::launch() {
    // Safe to call twice; the second call returns at once. A delegate from the protected
    // constructor has no store and never launches.
    if (!store_ || launched_) {
        return;
    }
    launched_ = true;
    if (!env_.logo.isNull()) {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(env_.logo)));
    }
    FennowPreferences& preferences = FennowPreferences::shared();
    connect(&preferences, &FennowPreferences::preferencesChanged, this,
            &AppDelegate::preferencesChanged);
    FennowUpdater::shared().start();
    preloadLaunchFrames();

    // The panel lets clicks through until the tick sees the pointer over the pet.
    panel_->setClickThrough(true);
    // The filter is parented to the renderer, so it is freed with the renderer even if no paint
    // ever arrives.
    pet_->renderer()->installEventFilter(new FirstPaintLog(pet_->renderer()));

    // These callbacks live on the view and scene, which may outlive a given call path. The
    // QPointer turns each one into a no-op once the delegate is destroyed.
    const QPointer<AppDelegate> self(this);
    pet_->onOpen = [self] {
        if (self) {
            self->openHome();
        }
    };
    pet_->onAffection = [self] {
        if (self) {
            self->petCompanion();
        }
    };
    pet_->onExcitement = [self] {
        if (self) {
            self->store_->greet();
        }
    };
    LivingPetScene& scene = *pet_->scene();
    scene.onStatus = [self](const QString& text) {
        if (self) {
            self->store_->setMotionLabel(text);
        }
    };
    scene.onCareFinished = [self] {
        if (self) {
            self->store_->finishCare();
            self->finishPlay();
        }
    };

    // The streams arrive inside the store operation that sends them.
    connect(store_.get(), &PetStore::notices, this, &AppDelegate::onNotice, Qt::DirectConnection);
    connect(store_.get(), &PetStore::reactions, this, &AppDelegate::onReaction,
            Qt::DirectConnection);
    connect(store_.get(), &PetStore::sleepRequests, this, &AppDelegate::onSleepRequest,
            Qt::DirectConnection);
    // A true request widens the panel for ball play; a false request restores the resting frame.
    connect(
        store_.get(), &PetStore::playRequests, this,
        [this](bool play) { play ? startPlay() : finishPlay(); }, Qt::DirectConnection);

    // Nothing is drawn while the screens are dark.
    if (env_.screenSleep) {
        // The current sleep state is read before subscribing, so the first renderPet already
        // pauses the renderer when launching onto dark screens.
        screensAsleep_ = env_.screenSleep->isAsleep();
        connect(env_.screenSleep.get(), &desktop::ScreenSleepWatcher::asleepChanged, this,
                [this](bool asleep) { asleep ? screensWillSleep() : screensDidWake(); });
    }

    // Every change of the store re-renders the panel once, after the
    // operation that made it has returned.
    connect(store_.get(), &PetStore::changed, this, [this] {
        QMetaObject::invokeMethod(this, &AppDelegate::renderPet, Qt::QueuedConnection);
    });

    pet_->setToolTip(tooltipText);
    pet_->setAccessibleName(QStringLiteral("Cartoon golden retriever puppy. Drag to reposition."));
    // dragging_ keeps click-through off and bypasses pointer throttling in watchPointer until the
    // primary button is seen released.
    pet_->onDragState = [self](bool on) {
        if (self) {
            self->dragging_ = on;
        }
    };
    pet_->onMove = [self] {
        if (self) {
            // Clamping before saving means the stored origin is always the on-screen one, not
            // wherever the drag left the panel.
            self->clampToScreen();
            self->saveAnchor();
        }
    };

    if (env_.tray) {
        connect(env_.tray.get(), &desktop::TrayHost::availableChanged, this,
                &AppDelegate::trayChanged);
    }
    // Called once directly so a tray that is already present gets its icon now, not only on its
    // next change.
    trayChanged();
    connect(menu_, &QMenu::aboutToShow, this, &AppDelegate::rebuildMenu);
    rebuildMenu();

    // A saved origin reopens where it was (kept on screen, not written back);
    // without one, the pet goes to the bottom right.
    const SettingsStore& settings = *store_->environment().settings;
    const std::optional<double> x = settings.number(anchorXKey);
    const std::optional<double> y = settings.number(anchorYKey);
    // Both coordinates must be present and finite. A NaN or infinite saved value falls back to
    // reset(), which places the panel at the default spot and saves that.
    if (x && y && std::isfinite(*x) && std::isfinite(*y)) {
        setPanelFrame(QRectF(QPointF(*x, *y), panelFrame().size()));
        clampToScreen();
    } else {
        reset();
    }

    // The first render hides the panel when there is no companion, and otherwise sizes and shows
    // it.
    renderPet();
    // Applies the current tray-icon preference, because the preferencesChanged signal only fires
    // on later changes.
    preferencesChanged();
    if (!preferences.startMinimized()) {
        openHome();
    }

    connect(&timer_, &QTimer::timeout, this, &AppDelegate::tick);
    // The 1 s timer keeps the hunger check running even while the pet is hidden or paused and no
    // frames arrive.
    timer_.start(restingTickIntervalMs);
    connect(pet_->renderer(), &stage::SceneView::frameAdvanced, this, [this] {
        // A little slack, so a 24-a-second picture ticks on every frame.
        if (env_.monotonic() - lastTickAt_ >= tickIntervalMs / 1000.0 - 0.004) {
            // The threshold is 0.033 − 0.004 = 0.029 s. At 24 frames a second the frames are about
            // 0.042 s apart, so each frame ticks. At 60 a second they are about 0.017 s apart, so
            // every second frame ticks. Because lastTickAt_ starts at −1, the first frame always
            // ticks.
            tick();
        }
    });
    if (env_.screens) {
        // A change of screens re-clamps the panel and saves the resulting origin.
        connect(env_.screens.get(), &desktop::Screens::changed, this, &AppDelegate::screenChanged);
    }
}

void AppDelegate::reopen() {
    openHome();
}

void AppDelegate::preferencesChanged() {
    if (tray_) {
        // Does nothing until a tray icon exists; trayChanged calls this right after creating one
        // so the new icon picks up the preference.
        tray_->setVisible(FennowPreferences::shared().menuBar());
    }
}

void AppDelegate::trayChanged() {
    const bool available = env_.tray && env_.tray->isAvailable();
    // Creates the icon at most once while a tray is available and deletes it when the tray goes,
    // so tray_ being non-null means a tray is present.
    if (available && !tray_) {
        // Made only once a tray is there: Qt settles how to reach the tray
        // when the icon is made.
        tray_ = new QSystemTrayIcon;
        tray_->setIcon(QIcon(QPixmap::fromImage(env_.logo)));
        tray_->setToolTip(QStringLiteral("Fennow"));
        // The tray's context menu is the same menu_ the right click pops up, so both always show
        // the same entries.
        tray_->setContextMenu(menu_);
        connect(tray_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // A plain left click (Trigger) also opens the menu at the cursor, after
                    // rebuilding it so its entries match the current breed and hidden state.
                    if (reason == QSystemTrayIcon::Trigger) {
                        rebuildMenu();
                        menu_->popup(QCursor::pos());
                    }
                });
        preferencesChanged();
    } else if (!available && tray_) {
        delete tray_;
        tray_ = nullptr;
    }
    // Runs after tray_ is settled, so the Home window's "Pet" menu appears or disappears to match.
    placePetMenu();
}

// ------------------------------------------------------------ geometry

DesktopScreens AppDelegate::currentScreens() const {
    // Without a screens source, an empty DesktopScreens is used for every conversion below.
    return env_.screens ? DesktopScreens::of(*env_.screens) : DesktopScreens{};
}

QRectF AppDelegate::panelFrame() const {
    // Converts the panel's Qt geometry, with y down, into desktop points through the current
    // screens.
    return currentScreens().toDesktop(QRectF(panel_->geometry()));
}

void AppDelegate::setPanelFrame(const QRectF& frame) {
    const QRectF qt = currentScreens().fromDesktop(frame);
    // Widget geometry is integral, so each converted component is rounded to nearest; for example,
    // x 10.5 becomes 11 and width 199.4 becomes 199. renderPet's 0.5 tolerance absorbs this
    // rounding.
    panel_->setGeometry(QRect(QPoint(int(std::lround(qt.x())), int(std::lround(qt.y()))),
                              QSize(int(std::lround(qt.width())), int(std::lround(qt.height())))));
}

void AppDelegate::resizeScene(QSizeF size) {
    // The view widget and the scene are resized together so the scene's coordinates match the
    // widget that shows them.
    pet_->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    pet_->scene()->setSize(size);
}

double AppDelegate::groundOffset() const {
    const auto& companion = store_->companion();
    // Without a companion the offset is 0, so clamping treats the panel's bottom as the ground.
    return companion ? CompanionVisualSize::groundOffset(companion->breedID, store_->puppyScale())
                     : 0;
}

void AppDelegate::clampToScreen() {
    if (!panel_) {
        return;
    }
    const QRectF frame = panelFrame();
    // The panel moves only when clampedPanelFrameOrigin yields an origin; otherwise the frame is
    // left as it is.
    if (const auto origin = clampedPanelFrameOrigin(frame, currentScreens(), groundOffset())) {
        setPanelFrame(QRectF(*origin, frame.size()));
    }
}

void AppDelegate::saveAnchor() {
    if (!panel_) {
        return;
    }
    // During play the resting panel's origin is saved: where it returns to.
    QPointF origin = panelFrame().topLeft();
    // While a play frame exists, the current play-panel origin is mapped back to where the resting
    // panel will land, so a quit during play saves the resting spot.
    if (restingFrame_ && playFrame_) {
        origin = restingOriginAfterPlay(*restingFrame_, *playFrame_, origin);
    }
    SettingsStore& settings = *store_->environment().settings;
    settings.setNumber(anchorXKey, origin.x());
    settings.setNumber(anchorYKey, origin.y());
    // sync() flushes both numbers together, so a crash right after a move keeps the new anchor.
    settings.sync();
}

void AppDelegate::reset() {
    if (!panel_) {
        return;
    }
    const auto& companion = store_->companion();
    const double offset = CompanionVisualSize::groundOffset(
        companion ? companion->breedID : QString(), store_->puppyScale());
    const QRectF frame = panelFrame();
    // When defaultPanelOrigin gives no origin, reset leaves the panel and the saved anchor
    // untouched.
    const auto origin = defaultPanelOrigin(frame.size(), currentScreens(), offset);
    if (!origin) {
        return;
    }
    setPanelFrame(QRectF(*origin, frame.size()));
    // The default spot is clamped and then saved, so a later launch reopens there through the
    // saved-origin path.
    clampToScreen();
    saveAnchor();
}

void AppDelegate::screenChanged() {
    clampToScreen();
    saveAnchor();
}

// ------------------------------------------------------------ tick

void AppDelegate::tick() {
    if (!store_) {
        return;
    }
    // Recorded for the frameAdvanced throttle in launch, which measures the gap since the last
    // tick of either source.
    lastTickAt_ = env_.monotonic();
    LivingPetScene& scene = *pet_->scene();
    // Hunger moments last a whole minute: one look each second of the wall
    // clock finds them, and spares reading the system's zone at every frame.
    const double second = std::floor(env_.store.clock().unixSeconds());
    if (second != lastHungerCheckSecond_) {
        lastHungerCheckSecond_ = second;
        // The store is told to notify only when the pet is visible, idle and showing its scene.
        // The check itself runs even while the pet is hidden or there is no companion.
        const bool notify = !hidden_ && scene.motion == PetMotion::idle && pet_->showsPetScene();
        if (store_->checkHungerSlot(notify)) {
            scene.react(PetMotion::hungry);
        }
    }
    // Pointer handling needs a visible companion, so hidden or empty households stop here after
    // the hunger check.
    if (hidden_ || !store_->companion()) {
        return;
    }
    watchPointer(lastTickAt_);
}

void AppDelegate::watchPointer(double now) {
    // A pointer far away cannot be over the pet yet: the last decision stands.
    if (!dragging_ && now < nextPointerCheckAt_) {
        return;
    }
    const desktop::Pointer::State pointer =
        env_.pointer ? env_.pointer->state() : desktop::Pointer::State{};
    // A released primary button ends the drag even if the view never reported it.
    if (!pointer.primaryDown) {
        dragging_ = false;
    }
    const bool overPet = pet_->isInteractive(QPointF(pointer.position));
    // Clicks pass through the panel unless the pointer is over an interactive part of the pet or a
    // drag is in progress.
    panel_->setClickThrough(!(overPet || dragging_));

    const QRect panel = panel_->geometry();
    const QPoint p = pointer.position;
    // dx and dy are how far the pointer lies outside the panel on each axis, and 0 when it is
    // within that axis's span.
    const double dx = std::max({panel.left() - p.x(), 0, p.x() - panel.right()});
    const double dy = std::max({panel.top() - p.y(), 0, p.y() - panel.bottom()});
    // The wait is the time a 4000-points-per-second pointer needs to reach the panel, capped at
    // 0.25 s. A pointer 400 points away waits 0.1 s, one 2000 away waits 0.25 s rather than 0.5 s,
    // and one inside the panel is checked on every tick.
    nextPointerCheckAt_ = now + std::min(std::hypot(dx, dy) / pointerSpeed, longestPointerPause);
}

// ------------------------------------------------------------ visibility

void AppDelegate::updateRenderer() {
    const bool runs = store_->companion() && !hidden_ && panel_->isVisible() && !screensAsleep_;
    pet_->setPaused(!runs);
}

void AppDelegate::revealPet() {
    // Without a companion hidden_ is left as it is, so the pet stays hidden.
    if (!store_ || !store_->companion()) {
        return;
    }
    hidden_ = false;
    panel_->orderFront();
    updateRenderer();
}

void AppDelegate::screensWillSleep() {
    screensAsleep_ = true;
    // pet_ is null in a delegate built by the protected constructor.
    if (pet_) {
        updateRenderer();
    }
}

void AppDelegate::screensDidWake() {
    screensAsleep_ = false;
    if (pet_) {
        updateRenderer();
    }
}

// ------------------------------------------------------------ rendering

void AppDelegate::renderPet() {
    if (!store_) {
        return;
    }
    // Skipped while the menu is open; the menu is rebuilt again when it next opens.
    rebuildMenu();
    const std::optional<Companion>& companion = store_->companion();
    if (!companion) {
        // With no companion the panel hides and the renderer pauses.
        panel_->orderOut();
        updateRenderer();
        return;
    }
    LivingPetScene& scene = *pet_->scene();
    // A different companion, or the very first render with a companion (renderedPetID_ still
    // empty), ends any play in progress before the new pet is drawn.
    if (companion->id != renderedPetID_) {
        finishPlay();
        renderedPetID_ = companion->id;
    }

    const double scale = store_->puppyScale();
    // During play the panel has the play frame's size, so resizing to the resting metrics waits
    // until play ends.
    if (!scene.playMode) {
        const auto m = CompanionVisualSize::metrics(scale);
        const QRectF f = panelFrame();
        // The half-point tolerance ignores differences that come only from setPanelFrame rounding
        // to integers.
        if (std::abs(f.width() - m.panelWidth) > 0.5 ||
            std::abs(f.height() - m.panelHeight) > 0.5) {
            // The pet keeps its place on screen while the panel grows around it.
            const QPointF r = scene.rig->position();
            // Keeps the rig's desktop position fixed. For example, with f.x 100, rig x 60 and a
            // new anchorX 80, the origin x is 100 + 60 − 80 = 80, and the rig lands at 80 + 80 =
            // 160 = 100 + 60.
            const QPointF origin(f.x() + r.x() - m.anchorX, f.y() + r.y() - m.groundY);
            setPanelFrame(QRectF(origin, QSizeF(m.panelWidth, m.panelHeight)));
            resizeScene(QSizeF(m.panelWidth, m.panelHeight));
            scene.placeRig(m.anchorX, m.groundY);
            clampToScreen();
            saveAnchor();
        }
    }

    const Breed& breed = companion->breed();
    pet_->setBreed(breed);
    // The drawn size combines the breed, the companion's growth at the store's current time, and
    // the stored puppy scale.
    pet_->setGrowth(
        CompanionVisualSize::scale(breed.id, companion->growthScale(store_->now()), scale));
    pet_->update();
    clampToScreen();
    pet_->setAccessibleName(companion->name + QStringLiteral(", ") + breed.name +
                            QStringLiteral(". Click to pet your companion."));
    scene.toyID = store_->selectedToy();

    if (store_->isSleeping()) {
        const QString bed = store_->selectedBed().value_or(QStringLiteral("nest"));
        // scene.sleep is called only when the scene is not already asleep on that bed. Repeated
        // renders then leave a running sleep alone, while a bed change restarts it.
        if (!(scene.isSleeping && scene.bedStyle == bed)) {
            scene.sleep(bed);
        }
    } else if (scene.isSleeping) {
        scene.wakeUp();
    }

    if (!hidden_) {
        panel_->orderFront();
    }
    updateRenderer();
}

void AppDelegate::startPlay() {
    // Play needs a companion and a store that allows interaction; otherwise nothing changes.
    if (!store_ || !store_->companion() || store_->isInteractionBlocked()) {
        return;
    }
    store_->wake();
    // Restores any earlier play frame first, so restingFrame_ below records the true resting frame
    // and not a play frame.
    finishPlay();
    LivingPetScene& scene = *pet_->scene();
    scene.toyID = store_->selectedToy();
    hidden_ = false;
    retitleToggle();

    const QRectF f = panelFrame();
    const QPointF r = scene.rig->position();
    // The rig's position in desktop points, used to choose the screen to play on.
    const QPointF p = f.topLeft() + r;
    const DesktopScreens screens = currentScreens();
    const DesktopScreen* screen = screens.containingOrMain(p);
    // With no screen at all the pet stays in its resting frame and no play starts.
    if (!screen) {
        updateRenderer();
        return;
    }
    const QRectF play = desktopPlayFrame(f, screen->visibleFrame);
    restingFrame_ = f;
    playFrame_ = play;
    restingPetPosition_ = r;
    setPanelFrame(play);
    resizeScene(play.size());
    // The rig's x is shifted into the play frame's coordinates so the pet keeps its desktop x. For
    // example, p.x 500 and play.x 0 give rig x 500. Its y is kept.
    scene.placeRig(p.x() - play.x(), r.y());
    panel_->orderFront();
    updateRenderer();
    scene.beginBallPlay();
    store_->setPlaying(true);
    // The Home window is hidden so it does not cover the play area.
    if (homeWindow_) {
        homeWindow_->hide();
    }
}

void AppDelegate::finishPlay() {
    if (!store_) {
        return;
    }
    LivingPetScene& scene = *pet_->scene();
    // Runs even when no play frame exists, so sniff walks and other scene activities also stop
    // here.
    scene.stopActivities();
    store_->setPlaying(false);
    if (restingFrame_ && playFrame_ && restingPetPosition_) {
        const QRectF resting = *restingFrame_;
        // Maps the play panel's current origin back to a resting origin, so a drag during play
        // carries over to the resting spot.
        const QPointF origin = restingOriginAfterPlay(resting, *playFrame_, panelFrame().topLeft());
        const QPointF petPosition = *restingPetPosition_;
        // Cleared before moving and saving, so the saveAnchor below stores the panel's resting
        // origin directly instead of mapping it through the play frames a second time.
        restingFrame_.reset();
        playFrame_.reset();
        restingPetPosition_.reset();
        setPanelFrame(QRectF(origin, resting.size()));
        resizeScene(resting.size());
        scene.placeRig(petPosition.x(), petPosition.y());
        clampToScreen();
        // The anchor is written only when play or clamping left the resting panel somewhere other
        // than where it was before play.
        if (panelFrame().topLeft() != resting.topLeft()) {
            saveAnchor();
        }
    }
    // Also clears a partly recorded state in which only some of the three optionals were set.
    restingFrame_.reset();
    playFrame_.reset();
    restingPetPosition_.reset();
    if (!hidden_ && store_->companion()) {
        panel_->orderFront();
    }
    updateRenderer();
}

// ------------------------------------------------------------ menus

void AppDelegate::popUpMenu(const QPoint& globalPos) {
    if (!menu_) {
        return;
    }
    rebuildMenu();
    menu_->popup(globalPos);
}

void AppDelegate::rebuildMenu() {
    if (!menu_ || !store_) {
        return;
    }
    // An open menu is left as it is; it is rebuilt each time it opens.
    if (menu_->isVisible()) {
        return;
    }
    // clear() deletes the old actions, so the pointer is dropped before the menu is refilled.
    toggleAction_ = nullptr;
    fillMenu(menu_);
}

void AppDelegate::fillMenu(QMenu* menu) {
    menu->clear();
    // Every entry is a menu-owned action connected to a member of this delegate; clear() removes
    // both the actions and their connections.
    const auto add = [this, menu](const QString& title, void (AppDelegate::*action)()) {
        QAction* item = menu->addAction(title);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    add(QStringLiteral("Open Fennow"), &AppDelegate::openHome);
    menu->addSeparator();
    QAction* toggleItem = add(hidden_ ? QStringLiteral("Show Pet") : QStringLiteral("Hide Pet"),
                              &AppDelegate::toggle);
    // Only the main menu's toggle is tracked for retitling; the Home window's "Pet" menu is
    // refilled each time it opens.
    if (menu == menu_) {
        toggleAction_ = toggleItem;
    }
    // Care entries depend on the breed. Without a companion, or with any other breed, the menu
    // holds only Open, the toggle, About and Quit.
    if (companionIs("golden")) {
        add(QStringLiteral("Throw Ball"), &AppDelegate::tossBall);
        add(QStringLiteral("Treats"), &AppDelegate::giveTreats);
        add(QStringLiteral("Bubbles"), &AppDelegate::playBubbles);
        add(QStringLiteral("Sniff around"), &AppDelegate::sniffAround);
        add(QStringLiteral("Pet Your Companion"), &AppDelegate::petCompanion);
        add(QStringLiteral("Give Water"), &AppDelegate::giveWater);
    } else if (companionIs("tabby")) {
        add(store_->isSleeping() ? QStringLiteral("Wake up") : QStringLiteral("Nap"),
            &AppDelegate::napKitten);
        add(QStringLiteral("Throw yarn"), &AppDelegate::throwYarn);
        add(QStringLiteral("Treat"), &AppDelegate::treatKitten);
        add(QStringLiteral("Water"), &AppDelegate::waterKitten);
    }
    menu->addSeparator();
    add(QStringLiteral("About Fennow"), &AppDelegate::about);
    menu->addSeparator();
    QAction* quitItem = add(QStringLiteral("Quit Tovrin"), &AppDelegate::quit);
    if (menu == menu_) {
        // Only while this menu has the keyboard. The copy in the Home window's
        // "Pet" menu carries no key: there "Quit Fennow" owns Ctrl+Q, and two
        // actions on one key in a window make Qt run neither.
        quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        quitItem->setShortcutContext(Qt::WidgetShortcut);
    }
}

void AppDelegate::retitleToggle() {
    if (toggleAction_) {
        toggleAction_->setText(hidden_ ? QStringLiteral("Show Pet") : QStringLiteral("Hide Pet"));
    }
}

void AppDelegate::installMainMenu(QMenuBar* bar) {
    // The titles carry Alt-key mnemonics (Alt+F, Alt+E, Alt+P).
    QMenu* app = bar->addMenu(QStringLiteral("&Fennow"));
    // Offered while the updater can check (not at all without a feed).
    FennowUpdater& updater = FennowUpdater::shared();
    QAction* checkItem = app->addAction(QStringLiteral("Check for Updates…"));
    // Also kept up to date through the updater's changed signal below; checkItem is the context
    // object, so that connection ends when the action is destroyed.
    checkItem->setEnabled(updater.canCheck());
    connect(checkItem, &QAction::triggered, &updater, &FennowUpdater::checkForUpdates);
    connect(&updater, &FennowUpdater::changed, checkItem,
            [checkItem, &updater] { checkItem->setEnabled(updater.canCheck()); });
    app->addSeparator();
    QAction* quitItem = app->addAction(QStringLiteral("Quit Fennow"));
    quitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quitItem, &QAction::triggered, qApp, &QCoreApplication::quit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    struct EditItem {
        const char* title;
        const char* slot;
        QKeySequence key;
    };
    // An entry with null title marks a separator.
    const EditItem items[] = {
        {"Undo", "undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Redo", "redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {nullptr, nullptr, {}},
        {"Cut", "cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"Copy", "copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"Paste", "paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Select All", "selectAll", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const EditItem& item : items) {
        if (!item.title) {
            edit->addSeparator();
            continue;
        }
        QAction* action = edit->addAction(QString::fromLatin1(item.title));
        action->setShortcut(item.key);
        // slot points at a string literal, which lives for the whole program, so the lambda may
        // hold the bare pointer.
        const char* slot = item.slot;
        connect(action, &QAction::triggered, this, [slot] { sendToFocus(slot); });
    }

    // Runs after the Fennow and Edit menus exist, so a new "Pet" menu is added after them.
    placePetMenu();
}

void AppDelegate::placePetMenu() {
    // Before the Home window exists there is no bar to use; openHome reaches this again through
    // installMainMenu.
    if (!homeWindow_) {
        return;
    }
    if (!tray_ && !petMenu_) {
        // Without a tray the pet's menu lives here, so a hidden pet can come back.
        petMenu_ = homeWindow_->menuBar()->addMenu(QStringLiteral("&Pet"));
        // Refilled on every open, so its toggle title and breed entries are always current.
        connect(petMenu_, &QMenu::aboutToShow, this, [this] { fillMenu(petMenu_); });
        fillMenu(petMenu_);
    } else if (tray_ && petMenu_) {
        homeWindow_->menuBar()->removeAction(petMenu_->menuAction());
        // deleteLater rather than delete, because this can run while the menu's own signals are on
        // the stack.
        petMenu_->deleteLater();
        petMenu_ = nullptr;
    }
}

bool AppDelegate::companionIs(const char* breedID) const {
    const auto& companion = store_->companion();
    // A missing companion counts as no match, so every breed-gated action does nothing without
    // one.
    return companion && companion->breedID == QLatin1String(breedID);
}

void AppDelegate::forCompanion(void (AppDelegate::*kitten)(), void (AppDelegate::*puppy)()) {
    // Any breed other than "tabby" or "golden" does nothing.
    if (companionIs("tabby")) {
        (this->*kitten)();
    } else if (companionIs("golden")) {
        (this->*puppy)();
    }
}

// ------------------------------------------------------------ actions

void AppDelegate::prepareCare() {
    // The pet is woken, any play is restored to the resting frame, and the pet is brought back
    // before the scene is given the new motion.
    store_->wake();
    finishPlay();
    revealPet();
}

void AppDelegate::toggle() {
    if (!store_) {
        return;
    }
    hidden_ = !hidden_;
    // Showing goes through renderPet, which orders the panel front. Hiding ends play first, so the
    // panel leaves the screen in its resting frame.
    if (!hidden_) {
        renderPet();
    } else {
        finishPlay();
        panel_->orderOut();
        updateRenderer();
    }
    retitleToggle();
}

void AppDelegate::tossBall() {
    if (!store_ || !companionIs("golden")) {
        return;
    }
    prepareCare();
    const PetMotion m =
        nextFetchIsAlternate_ ? PetMotion::ballVideoAlternate : PetMotion::ballVideo;
    LivingPetScene& scene = *pet_->scene();
    scene.react(m);
    // The scene may refuse the motion. Only an accepted fetch flips the alternation and records
    // care, so a refused throw retries the same video next time.
    if (scene.motion == m) {
        nextFetchIsAlternate_ = !nextFetchIsAlternate_;
        store_->recordCare(false, true, now());
    }
}

void AppDelegate::giveTreats() {
    if (!store_ || !companionIs("golden")) {
        return;
    }
    prepareCare();
    // Unlike ball play, the treat is credited before the scene reacts, whether or not the reaction
    // shows.
    store_->giveTreat(now());
    pet_->scene()->react(PetMotion::treats);
}

void AppDelegate::playBubbles() {
    if (!store_ || !companionIs("golden")) {
        return;
    }
    prepareCare();
    pet_->scene()->react(PetMotion::bubbles);
}

void AppDelegate::sniffAround() {
    if (!store_ || !companionIs("golden")) {
        return;
    }
    prepareCare();
    pet_->scene()->startSniffWalk();
}

void AppDelegate::petCompanion() {
    if (!store_) {
        return;
    }
    if (companionIs("tabby")) {
        chinKitten();
        return;
    }
    if (!companionIs("golden")) {
        return;
    }
    const PetMotion motion = pet_->scene()->motion;
    // A golden companion accepts petting only while idle, hungry or asleep; in any other motion
    // the click is ignored.
    if (motion == PetMotion::idle || motion == PetMotion::hungry || motion == PetMotion::sleep) {
        revealPet();
        store_->pet(now());
    }
}

void AppDelegate::giveWater() {
    if (store_) {
        store_->giveWater(now());
    }
}

bool AppDelegate::kittenCanCare() const {
    const PetMotion motion = pet_->scene()->motion;
    // A kitten accepts care only while idle or asleep.
    return companionIs("tabby") && (motion == PetMotion::idle || motion == PetMotion::sleep);
}

void AppDelegate::kittenAction(PetMotion motion, const std::function<void()>& credit) {
    if (!store_ || !kittenCanCare()) {
        return;
    }
    prepareCare();
    LivingPetScene& scene = *pet_->scene();
    scene.react(motion);
    // A null credit, as in scratchKitten, plays the motion without recording anything.
    if (scene.motion == motion && credit) {
        credit();
    }
}

void AppDelegate::treatKitten() {
    kittenAction(PetMotion::kittenTreat, [this] { store_->giveTreat(now()); });
}

void AppDelegate::waterKitten() {
    kittenAction(PetMotion::kittenWater, [this] { store_->recordCare(true, false, now()); });
}

void AppDelegate::throwYarn() {
    kittenAction(PetMotion::kittenYarn, [this] { store_->recordCare(false, true, now()); });
}

void AppDelegate::chinKitten() {
    kittenAction(PetMotion::kittenChin, [this] { store_->recordCare(false, false, now()); });
}

void AppDelegate::scratchKitten() {
    kittenAction(PetMotion::kittenScratch, nullptr);
}

void AppDelegate::napKitten() {
    if (!store_ || !companionIs("tabby")) {
        return;
    }
    // A toggle: a sleeping kitten wakes, an idle one naps, and one busy with anything else is left
    // as it is.
    if (store_->isSleeping()) {
        store_->wake();
    } else if (pet_->scene()->motion == PetMotion::idle) {
        store_->startNap();
    }
}

void AppDelegate::feedPet() {
    if (store_) {
        store_->serveMeal(false, now());
    }
}

void AppDelegate::chaseButterfly() {
    if (!store_) {
        return;
    }
    store_->wake();
    finishPlay();
    revealPet();
    pet_->chaseButterfly();
}

void AppDelegate::homeTreats() {
    if (store_) {
        forCompanion(&AppDelegate::treatKitten, &AppDelegate::giveTreats);
    }
}

void AppDelegate::homeWater() {
    if (!store_) {
        return;
    }
    // The golden path credits water straight to the store, without waking, ending play or
    // revealing the pet as the kitten path does.
    if (companionIs("tabby")) {
        waterKitten();
    } else if (companionIs("golden")) {
        store_->giveWater(now());
    }
}

void AppDelegate::homePlay() {
    if (store_) {
        forCompanion(&AppDelegate::throwYarn, &AppDelegate::tossBall);
    }
}

void AppDelegate::openHome() {
    if (!store_) {
        return;
    }
    // The store is refreshed to now before the window opens, so its pages show current values.
    store_->refresh(now());
    if (!homeWindow_) {
        QWidget* content = homeViewFactory_ ? homeViewFactory_(*store_) : new QWidget;
        std::function<QRect()> workArea;
        if (env_.screens) {
            // The screens pointer is captured by value so the work area can be asked for later. It
            // is the primary screen's available rect, or an empty rect when the primary index is
            // out of range.
            workArea = [screens = env_.screens]() -> QRect {
                const QList<desktop::ScreenGeometry> list = screens->screens();
                const int primary = screens->primaryIndex();
                return primary >= 0 && primary < list.size() ? list[primary].available : QRect();
            };
        }
        homeWindow_ = new HomeWindow(content, std::move(workArea));
        // Runs only when the window is created, so the menu bar is filled once.
        installMainMenu(homeWindow_->menuBar());
    }
    homeWindow_->present();
}

void AppDelegate::about() {
    QMessageBox alert;
    alert.setWindowTitle(QStringLiteral("Fennow"));
    alert.setText(aboutMessage);
    alert.setInformativeText(aboutInformative);
    if (!env_.logo.isNull()) {
        // The logo is fitted into 64 × 64 with its aspect ratio kept.
        alert.setIconPixmap(QPixmap::fromImage(
            env_.logo.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    alert.setStandardButtons(QMessageBox::Ok);
    alert.exec();
}

void AppDelegate::quit() {
    if (store_) {
        // The panel origin is saved before leaving, mapped to the resting spot if play is in
        // progress.
        saveAnchor();
    }
    QCoreApplication::quit();
}

// ------------------------------------------------------------ streams

void AppDelegate::onReaction(PetMotion m) {
    LivingPetScene& scene = *pet_->scene();
    const bool greeting = m == PetMotion::love || m == PetMotion::excited;
    // Every reaction ends play and scene activities except a love or excited greeting outside play
    // mode; a greeting during play still ends it.
    if (!(greeting && !scene.playMode)) {
        finishPlay();
    }
    // Eating and drinking bring the pet back even when it was hidden and retitle the toggle to
    // match; the Home window hides so the pet is seen.
    if (m == PetMotion::eat || m == PetMotion::drink) {
        revealPet();
        retitleToggle();
        if (homeWindow_) {
            homeWindow_->hide();
        }
    }
    scene.react(m);
}

void AppDelegate::onNotice(const QString& text) {
    const QRectF f = panelFrame();
    const LivingPetScene& scene = *pet_->scene();
    const QRectF rig = scene.rig->calculateAccumulatedFrame();
    // The bubble sits at the rig's x on the desktop, 8 points beyond the rig's frame edge. For
    // example, f.y 100, rig.y 20 and height 60 give 188.
    petNotice_->show(text, f.x() + scene.rig->position().x(), f.y() + rig.y() + rig.height() + 8);
}

void AppDelegate::onSleepRequest(bool sleep) {
    LivingPetScene& scene = *pet_->scene();
    // Waking touches only the scene; the panel, play and visibility stay as they are.
    if (!sleep) {
        scene.wakeUp();
        return;
    }
    // The bed is read before finishPlay and revealPet run, and defaults to "nest" when none is
    // selected.
    const QString bed = store_->selectedBed().value_or(QStringLiteral("nest"));
    finishPlay();
    revealPet();
    scene.sleep(bed);
    if (homeWindow_) {
        homeWindow_->hide();
    }
}
