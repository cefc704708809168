/*
 * Drives a shown PetView with hand-made mouse events carrying explicit timestamps and a
 * ManualScheduler, counting the callbacks the view reports. Because wait() moves the event clock
 * and the scheduler together, whether a click belongs to a series and when scheduled work runs
 * depend only on the times the test gives. The tests cover clicks against drags, click series,
 * aiming the toy, previews letting clicks through, when frames run, the butterfly chase, frame
 * rates, dropping pending work, hit testing, the context menu and accessibility.
 */
#include "app/PetView.h"
#include "app/AppDelegate.h"
#include "platform/stage/SceneView.h"
#include "scene/ButterflyScene.h"

#include "../scene/ClipFixtures.h"
#include "../scene/SceneTestSupport.h"
#include "ManualScheduler.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace {

// The platform's double-click interval in seconds; waits are scaled by it so the tests hold under
// any system setting.
double doubleClickSeconds() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
}

// A shown pet view with a scheduler the test moves, counting what it reports.
// Mouse events carry explicit timestamps, so click series are decided by
// the times the test gives, not by how fast it runs.
class PetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        clipfixtures::useClipFixtures();
        scheduler = std::make_shared<ManualScheduler>();
        // No parent makes the view a top-level window, so pos() is the window's position on
        // screen.
        view = std::make_unique<PetView>(QSizeF(410, 282), nullptr, scheduler);
        view->move(300, 200);
        view->show();
        view->onAffection = [this] { ++affection; };
        view->onExcitement = [this] { ++excitement; };
        view->onMove = [this] { ++moves; };
        view->onDragState = [this](bool on) { dragStates.push_back(on); };
    }

    // The centre of the pet, in the view's coordinates.
    QPointF petPoint() const {
        // The scene measures y upward while the view measures it downward, so y is flipped by the
        // view's height; a frame centre at (205, 100) in the 282-high view gives (205, 182).
        const QRectF frame = view->scene()->rig->calculateAccumulatedFrame();
        return QPointF(frame.center().x(), view->height() - frame.center().y());
    }

    void send(QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons buttons,
              QWidget* target = nullptr) {
        target = target ? target : view.get();
        // The global position is computed from the local one at send time, before any window move
        // the event causes.
        QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    }
    // The global point is taken before the window moves, like the pointer's.
    void press(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, p, button, button);
    }
    void dragTo(QPointF globalPoint) {
        // Takes a global point and maps it back, because during a drag the window moves under the
        // pointer and the same local point would mean a different spot on screen.
        QMouseEvent event(QEvent::MouseMove, view->mapFromGlobal(globalPoint), globalPoint,
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(view.get(), &event);
    }
    void release(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
    }
    void click(QPointF p) {
        press(p);
        release(p);
    }
    // Moves both the event clock and the scheduler by `seconds`.
    void wait(double seconds) {
        // Truncates to whole milliseconds: 0.01 s adds 10 ms.
        time += static_cast<quint64>(seconds * 1000);
        scheduler->advance(seconds);
    }

    std::shared_ptr<ManualScheduler> scheduler;
    std::unique_ptr<PetView> view;
    quint64 time = 100000;
    int affection = 0;
    int excitement = 0;
    int moves = 0;
    std::vector<bool> dragStates;
};

// Moves of 0 and 3 pixels stay clicks and pet once, while 5 pixels becomes a drag that reports one
// move. The window follows the pointer in every case. Each press reports drag state on and each
// release reports off, giving three on/off pairs.
TEST_F(PetViewTest, SmallMovesAreClicksAndLargerOnesDrags) {
    struct Case {
        double distance;
        int affection;
        int moves;
    } cases[] = {{0, 1, 0}, {3, 1, 0}, {5, 0, 1}};
    for (const Case& c : cases) {
        affection = moves = 0;
        const QPoint windowBefore = view->pos();
        const QPointF p = petPoint();
        const QPointF global = view->mapToGlobal(p);
        press(p);
        dragTo(global + QPointF(c.distance, 0));
        release(p);
        // The window follows the mouse even within the click threshold.
        EXPECT_EQ(view->pos(), windowBefore + QPoint(int(c.distance), 0)) << c.distance;
        EXPECT_EQ(affection, 0) << "a click is decided only after the double-click interval";
        wait(doubleClickSeconds() + 0.01);
        EXPECT_EQ(affection, c.affection) << c.distance;
        EXPECT_EQ(moves, c.moves) << c.distance;
        // Puts time between cases, so the next press does not join this case's click series.
        wait(1);
    }
    EXPECT_EQ(dragStates, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(PetViewTest, ClickSeriesReportExcitementNotAffection) {
    struct Case {
        int clicks;
        // A gap of 0.5 gives two clicks inside one interval; a gap of 1.5 leaves them apart.
        double gap; // seconds between clicks, in double-click intervals
        int affection;
        int excitement;
    } cases[] = {
        {1, 0, 1, 0},
        {2, 0.5, 0, 1},
        {3, 0.5, 0, 2}, // each further click of a quick series: excitement again
        {2, 1.5, 2, 0}, // too far apart: two single clicks
    };
    for (const Case& c : cases) {
        affection = excitement = 0;
        for (int i = 0; i < c.clicks; ++i) {
            if (i > 0) {
                wait(c.gap * doubleClickSeconds());
            }
            click(petPoint());
        }
        wait(2 * doubleClickSeconds());
        EXPECT_EQ(affection, c.affection) << c.clicks << " clicks, gap " << c.gap;
        EXPECT_EQ(excitement, c.excitement) << c.clicks << " clicks, gap " << c.gap;
        wait(5);
    }
}

// Sends the second press of a pair as a double-click event; it is expected to count as a press,
// making the pair excitement and not affection.
TEST_F(PetViewTest, ADoubleClickEventCountsAsTheSecondPress) {
    // Widgets may get the second press of a pair as a double-click event only.
    click(petPoint());
    wait(0.1);
    send(QEvent::MouseButtonDblClick, petPoint(), Qt::LeftButton, Qt::LeftButton);
    release(petPoint());
    wait(2 * doubleClickSeconds());
    EXPECT_EQ(excitement, 1);
    EXPECT_EQ(affection, 0);
}

// With window drags off, a press, a move of (40, 30) and a release leave the window in place,
// report no move and count as a single click.
TEST_F(PetViewTest, WithoutWindowDragEveryReleaseIsAClick) {
    view->allowWindowDrag = false;
    const QPoint before = view->pos();
    press(petPoint());
    dragTo(view->mapToGlobal(petPoint()) + QPointF(40, 30));
    release(petPoint());
    wait(2 * doubleClickSeconds());
    EXPECT_EQ(view->pos(), before);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(affection, 1);
}

// A press on the ball, with y flipped into view coordinates, starts aiming, and dragging draws the
// aim. The release throws, so the pet chases; the window stays put, no petting or move is
// reported, and only one drag on/off pair is seen.
TEST_F(PetViewTest, APressOnTheToyAimsAndThrows) {
    LivingPetScene& scene = *view->scene();
    scene.beginBallPlay();
    ASSERT_TRUE(scene.ballNode);
    const QPointF ball = scene.ballNode->position();
    const QPointF onBall(ball.x(), view->height() - ball.y());
    const QPoint before = view->pos();
    press(onBall);
    EXPECT_TRUE(scene.aimingStart);
    dragTo(view->mapToGlobal(onBall) + QPointF(-60, 40));
    EXPECT_TRUE(scene.aimNode) << "dragging draws the aim";
    release(onBall + QPointF(-60, 40));
    wait(2 * doubleClickSeconds());
    EXPECT_EQ(view->pos(), before);
    EXPECT_EQ(scene.motion, PetMotion::chase);
    EXPECT_EQ(affection + excitement + moves, 0);
    EXPECT_EQ(dragStates, (std::vector<bool>{true, false}));
}

// The portrait sits inside a card that counts the presses reaching it. In preview with no
// affection callback, the press passes through to the card. Once onAffection is set, the press
// stays with the portrait and the click pets.
TEST_F(PetViewTest, PreviewWithoutPettingLetsClicksThrough) {
    // A portrait inside a card: a press the view ignores reaches the card.
    struct Card : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } card;
    PetView portrait(QSizeF(180, 165), &card, scheduler);
    card.resize(300, 300);
    card.show();
    portrait.setPreview(true);
    send(QEvent::MouseButtonPress, QPointF(90, 80), Qt::LeftButton, Qt::LeftButton, &portrait);
    EXPECT_EQ(card.presses, 1);

    int petted = 0;
    portrait.onAffection = [&] { ++petted; };
    send(QEvent::MouseButtonPress, QPointF(90, 80), Qt::LeftButton, Qt::LeftButton, &portrait);
    send(QEvent::MouseButtonRelease, QPointF(90, 80), Qt::LeftButton, Qt::NoButton, &portrait);
    wait(2 * doubleClickSeconds());
    EXPECT_EQ(card.presses, 1);
    EXPECT_EQ(petted, 1);
}

TEST_F(PetViewTest, FramesRunOnlyWhileShownAndNotPaused) {
    stage::SceneView& renderer = *view->renderer();
    EXPECT_TRUE(renderer.isRunningFrames());
    view->hide();
    EXPECT_FALSE(renderer.isRunningFrames());
    view->show();
    EXPECT_TRUE(renderer.isRunningFrames());
    view->setPaused(true);
    EXPECT_TRUE(view->isPaused());
    EXPECT_FALSE(renderer.isRunningFrames());
    view->setPaused(false);
    EXPECT_TRUE(renderer.isRunningFrames());

    // Taken out of its window and put back.
    QWidget host;
    // Reparenting into a shown host keeps frames running; setParent(nullptr) hides a widget in Qt,
    // which stops them.
    view->setParent(&host);
    host.show();
    view->show();
    EXPECT_TRUE(renderer.isRunningFrames());
    view->setParent(nullptr);
    EXPECT_FALSE(renderer.isRunningFrames());
}

// A chase hides the pet scene and resets the pet to idle. Restarting it at 5 s moves the end: the
// scene is still hidden at 13.9 s and back by 14.1 s, nine seconds after the second start,
// returning with a fade.
TEST_F(PetViewTest, ASecondButterflyChaseRestartsTheNineSeconds) {
    view->scene()->react(PetMotion::bubbles);
    view->chaseButterfly();
    EXPECT_FALSE(view->showsPetScene());
    EXPECT_EQ(view->scene()->motion, PetMotion::idle) << "the chase stops what the pet did";
    wait(5);
    view->chaseButterfly();
    wait(8.9);
    EXPECT_FALSE(view->showsPetScene()) << "13.9 s after the first start, 8.9 after the second";
    wait(0.2);
    EXPECT_TRUE(view->showsPetScene());
    EXPECT_TRUE(view->renderer()->isTransitioning()) << "the pet fades back in";
}

// Each stage is applied to the same view in turn, then one frame is drawn before the needed rate
// is read, so the renderer's preferred rate must match the view's answer.
TEST_F(PetViewTest, FramesFollowWhatThePictureNeeds) {
    LivingPetScene& scene = *view->scene();
    struct Case {
        const char* name;
        std::function<void()> stage;
        int fps;
    } cases[] = {
        {"the puppy's idle clip", [] {}, PetView::clipFramesPerSecond},
        {"a puppy clip", [&] { scene.react(PetMotion::bubbles); }, PetView::clipFramesPerSecond},
        {"ball play", [&] { scene.beginBallPlay(); }, PetView::motionFramesPerSecond},
        {"the butterfly", [&] { view->chaseButterfly(); }, PetView::clipFramesPerSecond},
        {"a drawn pet", [&] { view->setBreed(breedNamed("beagle")); },
         PetView::motionFramesPerSecond},
        {"the kitten", [&] { view->setBreed(breedNamed("tabby")); }, PetView::clipFramesPerSecond},
    };
    for (const Case& c : cases) {
        c.stage();
        view->renderer()->frame();
        EXPECT_EQ(view->framesPerSecondNeeded(), c.fps) << c.name;
        EXPECT_EQ(view->renderer()->preferredFramesPerSecond(), c.fps) << c.name;
        wait(10); // the butterfly returns
    }
}

TEST_F(PetViewTest, WorkPendingWhenTheViewGoesIsDropped) {
    click(petPoint());
    view->chaseButterfly();
    // The pending click decision and the chase's end are the two entries.
    EXPECT_EQ(scheduler->pending(), 2);
    // Destroying the view must cancel both, as ManualScheduler handles do when destroyed, so
    // neither runs later.
    view.reset();
    EXPECT_EQ(scheduler->pending(), 0);
    wait(10);
    EXPECT_EQ(affection, 0);
}

// isInteractive takes a global point: it is true over the pet and over the ball, false at the
// corner and false while hidden. Asking it also sets the scene's cursor to that point in scene
// coordinates.
TEST_F(PetViewTest, InteractiveOnlyOverThePetOrTheToy) {
    EXPECT_TRUE(view->isInteractive(view->mapToGlobal(petPoint())));
    EXPECT_EQ(view->scene()->cursor, QPointF(petPoint().x(), view->height() - petPoint().y()));
    EXPECT_FALSE(view->isInteractive(view->mapToGlobal(QPointF(2, 2))));

    view->scene()->beginBallPlay();
    const QPointF ball = view->scene()->ballNode->position();
    EXPECT_TRUE(
        view->isInteractive(view->mapToGlobal(QPointF(ball.x(), view->height() - ball.y()))));

    view->hide();
    EXPECT_FALSE(view->isInteractive(view->mapToGlobal(petPoint())));
}

// A delegate that records the pet's right clicks.
class RecordingDelegate : public AppDelegate {
public:
    // Each entry is the global point where a menu was asked for.
    std::vector<QPoint> menus;
    void popUpMenu(const QPoint& at) override { menus.push_back(at); }
};

TEST_F(PetViewTest, ARightClickOpensTheDelegatesMenuAtThePointer) {
    // With no shared delegate set, this press must record nothing.
    press(petPoint(), Qt::RightButton); // no delegate: nothing happens
    RecordingDelegate delegate;
    AppDelegate::setShared(&delegate);
    press(petPoint(), Qt::RightButton);
    AppDelegate::setShared(nullptr);
    ASSERT_EQ(delegate.menus.size(), 1u);
    // The menu opens at the pointer's global position, rounded to whole pixels.
    EXPECT_EQ(delegate.menus[0], view->mapToGlobal(petPoint()).toPoint());
    EXPECT_TRUE(dragStates.empty()) << "a right click is no gesture";
}

// A press that reaches the desktop panel beside the pet (the pointer moved
// on before the panel let clicks through again) is no gesture: no petting,
// no drag, no menu.
TEST_F(PetViewTest, PressesBesideThePetAreNoGestures) {
    RecordingDelegate delegate;
    AppDelegate::setShared(&delegate);
    const QPoint windowBefore = view->pos();
    // A point at the view's corner, checked first to be outside the pet.
    const QPointF beside(2, 2);
    ASSERT_FALSE(view->isInteractive(view->mapToGlobal(beside)));
    press(beside);
    dragTo(view->mapToGlobal(beside) + QPointF(40, 30));
    release(beside);
    click(beside);
    press(beside, Qt::RightButton);
    wait(2 * doubleClickSeconds());
    AppDelegate::setShared(nullptr);
    EXPECT_EQ(affection, 0);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(view->pos(), windowBefore);
    EXPECT_TRUE(dragStates.empty());
    EXPECT_TRUE(delegate.menus.empty());

    // After all the ignored presses, a click on the pet still pets once.
    click(petPoint());
    wait(2 * doubleClickSeconds());
    EXPECT_EQ(affection, 1) << "the pet still takes its clicks";
}

// The view is exposed as a button named for petting, and its press action pets at once, with no
// double-click wait. In preview it becomes a graphic with no actions.
TEST_F(PetViewTest, AccessibleAsAButtonThatPets) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Pet your companion"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(affection, 1) << "the press pets at once";

    view->setPreview(true);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_TRUE(actions->actionNames().isEmpty());
}

} // namespace
