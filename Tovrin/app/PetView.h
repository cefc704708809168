#pragma once

#include "app/Scheduler.h"
#include "model/Breed.h"
#include "scene/LivingPetScene.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace desktop {
class FloatingPanel;
}

namespace stage {
class SceneView;
}

// The view around the companion's scene: it decides what a mouse gesture is
// and reports it through callbacks; what a gesture does is the host's
// business. On the desktop panel a click pets, a double click greets, a drag
// moves the panel, a press on the toy in play mode aims and throws it, and a
// right click opens the pet's menu. In preview mode (a portrait in the Home
// window) it may let clicks fall through to what lies behind.
//
// The scene view inside takes no mouse events, so every event reaches this
// view. Clicks are counted here against the platform's double-click interval
// and distance: a double click reports excitement once and no affection, and
// each further click of a quick series reports excitement again.
class PetView : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 4;    // points
    static constexpr double butterflySeconds = 9; // the chase's length
    static constexpr double butterflyFadeSeconds = 0.4;
    static constexpr int clipFramesPerSecond = 24;
    static constexpr int motionFramesPerSecond = 60;

    // A view of `size` points showing a new scene of the same size (the
    // portrait's default is 180 by 165). The scheduler runs the single-click
    // decision and the butterfly's return; by default the event loop's.
    explicit PetView(QSizeF size = QSizeF(180, 165), QWidget* parent = nullptr,
                     std::shared_ptr<Scheduler> scheduler = nullptr);
    ~PetView() override;

    const LivingPetScenePtr& scene() const { return scene_; }
    stage::SceneView* renderer() const { return renderer_; }

    const Breed& breed() const { return breed_; }
    void setBreed(const Breed& breed);
    double growth() const { return growth_; }
    void setGrowth(double growth);
    bool preview() const { return preview_; }
    void setPreview(bool preview);

    // Kept for hosts that hand requests over (the portrait).
    QString lastReaction;
    qint64 lastAffectionRequest = 0;
    qint64 lastGreetingRequest = 0;

    // A plain press and drag moves the view's window.
    bool allowWindowDrag = true;

    // Callbacks, replaced whole by the host.
    std::function<void()> onOpen;          // held for the host; the view never calls it
    std::function<void()> onMove;          // after the user dragged the window
    std::function<void(bool)> onDragState; // true at every press, false at every release
    std::function<void()> onAffection;     // a single click; the accessibility press
    std::function<void()> onExcitement;    // a double (or further) click

    // Whether the pet or its toy lies under this point of the screen (Qt's
    // global coordinates); also tells the scene where the cursor is. False
    // while the view is not shown.
    bool isInteractive(QPointF globalPoint);
    // The scene view presents the pet's own scene (not the butterfly).
    bool showsPetScene() const;
    // The host's pause; frames also stop by themselves while the view is not shown.
    bool isPaused() const;
    void setPaused(bool paused);

    // Frames that only change some pixels go straight into this window
    // (the pet's own transparent panel, which paints nothing beneath it).
    void presentFramesDirectlyTo(desktop::FloatingPanel* panel);

    // Swaps the pet's scene for the butterfly chase for 9 seconds; a new chase
    // restarts the countdown.
    void chaseButterfly();

    // The accessibility press: calls onAffection when set.
    void accessibilityPress();

    // Frames a second the picture needs now: the clip rigs' pictures change
    // 24 times a second, but a pet that moves across the view (a walk, ball
    // play, a drawn pet) is drawn at 60.
    int framesPerSecondNeeded() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF scenePoint(QPointF viewPoint) const;
    bool passesClicksThrough() const { return preview_ && !onAffection; }
    void countClick(const QMouseEvent& event);

    std::shared_ptr<Scheduler> scheduler_;
    LivingPetScenePtr scene_;
    stage::SceneView* renderer_ = nullptr;
    Scheduler::HandlePtr butterflyReturn_;
    Scheduler::HandlePtr pendingSingleClick_;
    Breed breed_;
    double growth_ = 1;
    bool preview_ = false;

    std::optional<QPointF> dragStart_;
    std::optional<QPoint> windowStart_;
    bool moved_ = false;
    bool aiming_ = false;
    // Whether the last press began a gesture; its moves and release belong to it.
    bool pressTaken_ = false;

    // Click counting: the last press of the series, when and where.
    int clickCount_ = 0;
    std::optional<quint64> lastPressTime_;
    QPointF lastPressPosition_;
};
