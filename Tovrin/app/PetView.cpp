/*
 * Wraps the companion's scene in a stage::SceneView child and turns raw mouse events into
 * gestures: a right-click menu through AppDelegate, a drag that moves the window, aiming and
 * throwing the ball, and clicks counted into a single click (affection, after a delay) or a quick
 * series (excitement). Press, move and release share the pressTaken_, aiming_, dragStart_ and
 * moved_ state, so a gesture's move and release handling depends on its press. The scheduler
 * delays the single-click decision and returns from the butterfly scene. After every frame the
 * view picks the frame rate the scene needs. An accessibility factory, installed once, presents
 * the view as a button.
 */
#include "app/PetView.h"

#include "app/AppDelegate.h"
#include "platform/desktop/FloatingPanel.h"
#include "platform/stage/SceneView.h"
#include "scene/ButterflyScene.h"
#include "scene/PetRig.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>

namespace {

// The view as an accessible button whose press pets the companion; in
// preview mode a plain picture.
class AccessiblePetView : public QAccessibleWidget {
public:
    explicit AccessiblePetView(PetView* view) : QAccessibleWidget(view, QAccessible::Button) {}

    // The role is read on every query, so turning preview on or off changes it without
    // reinstalling anything.
    QAccessible::Role role() const override {
        return petView()->preview() ? QAccessible::Graphic : QAccessible::Button;
    }
    QStringList actionNames() const override {
        return petView()->preview() ? QStringList() : QStringList{pressAction()};
    }
    // A press in preview mode is ignored here, matching the empty action list actionNames returns
    // then.
    void doAction(const QString& name) override {
        if (name == pressAction() && !petView()->preview()) {
            petView()->accessibilityPress();
        }
    }

private:
    // The factory builds this interface only for PetView objects, so widget() is always a PetView.
    PetView* petView() const { return static_cast<PetView*>(widget()); }
};

// Qt asks the factory for each object that needs an accessible interface. Returning null for any
// other class leaves those objects to Qt's default interfaces.
QAccessibleInterface* accessiblePetViewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("PetView") && object && object->isWidgetType()) {
        return new AccessiblePetView(static_cast<PetView*>(object));
    }
    return nullptr;
}

} // namespace

// A null scheduler falls back to the main queue. The scene is created at the view's size, and the
// breed starts as the first entry of Breed::all().
PetView::PetView(QSizeF size, QWidget* parent, std::shared_ptr<Scheduler> scheduler)
    : QWidget(parent), scheduler_(scheduler ? std::move(scheduler) : Scheduler::mainQueue()),
      scene_(LivingPetScene::create(size)), breed_(Breed::all().first()) {
    // A function-local static runs its initialiser once per process, so creating many views still
    // installs the factory only once.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessiblePetViewFactory);
        return true;
    }();
    (void)factoryInstalled;

    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(size.toSize());

    renderer_ = new stage::SceneView(this);
    renderer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    renderer_->setGeometry(rect());
    // The view starts at the motion rate. The frameAdvanced connection below then lowers or raises
    // the rate as the scene changes.
    renderer_->setPreferredFramesPerSecond(motionFramesPerSecond);
    renderer_->presentScene(scene_);
    // The rate is checked again after each frame, so a clip rig that stops walking drops from 60
    // to 24 frames a second on its next frame.
    connect(renderer_, &stage::SceneView::frameAdvanced, this,
            [this] { renderer_->setPreferredFramesPerSecond(framesPerSecondNeeded()); });

    setAccessibleName(QStringLiteral("Pet your companion"));
}

PetView::~PetView() = default;

void PetView::setBreed(const Breed& breed) {
    breed_ = breed;
    scene_->setBreed(breed);
}

void PetView::setGrowth(double growth) {
    growth_ = growth;
    scene_->setGrowth(growth);
}

void PetView::setPreview(bool preview) {
    preview_ = preview;
    scene_->setPreview(preview);
}

QPointF PetView::scenePoint(QPointF viewPoint) const {
    // Subtracting the renderer's position turns a view point into a renderer point before the
    // scene converts it.
    return renderer_->convertPointToScene(viewPoint - QPointF(renderer_->pos()));
}

bool PetView::isInteractive(QPointF globalPoint) {
    if (!isVisible()) {
        return false;
    }
    // The cursor is updated even when nothing is hit, so every hit test also tells the scene where
    // the pointer is.
    const QPointF q = scenePoint(mapFromGlobal(globalPoint));
    scene_->cursor = q;
    return scene_->petHit(q) || scene_->ballHit(q);
}

bool PetView::showsPetScene() const {
    // This compares pointers, so it is false while the butterfly scene, or any other scene, is
    // presented.
    return renderer_->scene() == scene_;
}

bool PetView::isPaused() const {
    return renderer_->isPaused();
}

void PetView::setPaused(bool paused) {
    renderer_->setPaused(paused);
}

void PetView::presentFramesDirectlyTo(desktop::FloatingPanel* panel) {
    // A null panel removes the direct presenter, so frames go back to the renderer's usual path.
    if (!panel) {
        renderer_->setDirectPresenter(nullptr);
        return;
    }
    renderer_->setDirectPresenter([this, panel](const QImage& picture, const QRect& changed) {
        const qreal dpr = renderer_->devicePixelRatioF();
        // The renderer's offset inside the panel is scaled to device pixels and rounded. For
        // example, an offset of (10, 5) at ratio 2 becomes (20, 10).
        const QPointF at = QPointF(renderer_->mapTo(panel, QPoint(0, 0))) * dpr;
        return panel->presentPixels(picture, changed,
                                    QPoint(int(std::lround(at.x())), int(std::lround(at.y()))));
    });
}

void PetView::chaseButterfly() {
    // Dropping the old handle cancels a pending return, so an earlier chase cannot swap the pet
    // back before the new 9 seconds end.
    butterflyReturn_.reset();
    scene_->stopActivities();
    renderer_->presentScene(std::make_shared<ButterflyScene>(QSizeF(size())));
    butterflyReturn_ = scheduler_->schedule(butterflySeconds, [this] {
        // The handle dies with the view, so this never runs after it.
        renderer_->presentScene(scene_, butterflyFadeSeconds);
        // With the main-queue scheduler, the work is moved out of its shared record before it
        // runs, so dropping the handle here does not cut it short. It also leaves no stale handle
        // behind.
        butterflyReturn_.reset();
    });
}

// Examples: an idle golden or kitten rig returns 24; the same rig in play mode or walking returns
// 60; a scene without a rig, or with any other rig, returns 60.
int PetView::framesPerSecondNeeded() const {
    if (!showsPetScene()) {
        return clipFramesPerSecond; // the butterfly is a movie too
    }
    const LivingPetScene& scene = *scene_;
    const bool clipRig = scene.rig && (scene.rig->golden || scene.rig->kitten);
    const PetMotion m = scene.motion;
    const bool moving = scene.playMode || scene.care || m == PetMotion::walk ||
                        m == PetMotion::chase || m == PetMotion::fetch || m == PetMotion::bat;
    return clipRig && !moving ? clipFramesPerSecond : motionFramesPerSecond;
}

void PetView::accessibilityPress() {
    if (onAffection) {
        onAffection();
    }
}

void PetView::countClick(const QMouseEvent& event) {
    // Timestamps are in milliseconds. The check time >= last keeps the unsigned subtraction from
    // wrapping. With a 400 ms interval, presses at 1000 and 1300 ms that are 3 px apart give a
    // count of 2; a third press at 1900 ms is 600 ms later, so the count restarts at 1.
    const quint64 time = event.timestamp();
    const auto* hints = QGuiApplication::styleHints();
    const QPointF d = event.globalPosition() - lastPressPosition_;
    const bool inSeries =
        clickCount_ > 0 && lastPressTime_ && time >= *lastPressTime_ &&
        time - *lastPressTime_ <= static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        std::hypot(d.x(), d.y()) <= hints->mouseDoubleClickDistance();
    clickCount_ = inSeries ? clickCount_ + 1 : 1;
    lastPressTime_ = time;
    lastPressPosition_ = event.globalPosition();
}

void PetView::mousePressEvent(QMouseEvent* event) {
    // On the desktop only the pet and its toy take clicks, by the same test
    // that lets clicks through the panel: a press that lands beside the pet
    // before the panel lets clicks through again is not a gesture.
    const bool taken =
        !passesClicksThrough() && (preview_ || isInteractive(event->globalPosition()));
    // Only a left press records whether it was taken, so a right press cannot change how the moves
    // and release of a left gesture are handled.
    if (event->button() == Qt::LeftButton) {
        pressTaken_ = taken;
    }
    if (!taken) {
        // Ignoring the event lets it propagate on to the parent widget.
        event->ignore();
        return;
    }
    // The menu press returns before countClick, so it neither starts nor ends a click series.
    if (event->button() == Qt::RightButton) {
        if (AppDelegate* delegate = AppDelegate::shared()) {
            delegate->popUpMenu(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    countClick(*event);
    const QPointF p = scenePoint(event->position());
    // The scene decides whether this press begins aiming. If it does, the press is not treated as
    // a drag, and the release throws the ball.
    aiming_ = scene_->beginAim(p);
    moved_ = false;
    // The host hears true at every taken left press, including plain clicks that never move.
    if (onDragState) {
        onDragState(true);
    }
    if (aiming_) {
        scene_->updateAim(p);
        return;
    }
    if (!allowWindowDrag) {
        return;
    }
    dragStart_ = event->globalPosition();
    // The move handler needs both positions, so a view that is not visible never moves its window.
    windowStart_.reset();
    if (isVisible()) {
        windowStart_ = window()->pos();
    }
}

void PetView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressTaken_) {
        event->ignore();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    if (aiming_) {
        scene_->updateAim(scenePoint(event->position()));
        return;
    }
    if (!dragStart_ || !windowStart_) {
        return;
    }
    const QPointF m = event->globalPosition();
    const QPointF d = m - *dragStart_;
    // Once the pointer goes more than 4 points from the press, moved_ stays true until the next
    // press.
    if (std::hypot(d.x(), d.y()) > dragThreshold) {
        moved_ = true;
    }
    // The window follows from the first move; the threshold only decides
    // whether the release still counts as a click.
    window()->move(*windowStart_ + d.toPoint());
}

void PetView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressTaken_) {
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (onDragState) {
        onDragState(false);
    }
    // The ball is thrown from the release point, and the function returns so the throw is never
    // also counted as a click.
    if (aiming_) {
        scene_->throwBall(scenePoint(event->position()));
        aiming_ = false;
        return;
    }
    dragStart_.reset();
    windowStart_.reset();
    if (moved_) {
        // A drag ends any click series.
        clickCount_ = 0;
        // onMove runs only after a drag, never after a click.
        if (onMove) {
            onMove();
        }
        return;
    }
    // Cancelling here means the second release of a double click removes the affection the first
    // release scheduled. The third release of a quick series reaches the excitement branch again.
    pendingSingleClick_.reset();
    if (clickCount_ < 2) {
        // The platform interval is in milliseconds and the scheduler takes seconds: an interval of
        // 500 ms becomes 0.5 s. If no further click arrives by then, affection is reported.
        pendingSingleClick_ = scheduler_->schedule(
            QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0, [this] {
                if (onAffection) {
                    onAffection();
                }
            });
    } else if (onExcitement) {
        onExcitement();
    }
}

void PetView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Widgets get the second press of a quick pair as a double-click event in
    // place of the press; it is a press like any other here, since clicks are
    // counted by this view. Should the press have arrived too, it counted already.
    if (event->button() == Qt::LeftButton && lastPressTime_ &&
        *lastPressTime_ == event->timestamp() && lastPressPosition_ == event->globalPosition()) {
        // A press with this timestamp and position was already counted, so handling it again would
        // count one click twice.
        return;
    }
    mousePressEvent(event);
}

void PetView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The renderer is resized with the view so it keeps filling it.
    renderer_->setGeometry(rect());
}
