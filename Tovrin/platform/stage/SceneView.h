#pragma once

#include "platform/stage/Scene.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace stage {

// A widget that shows a scene on a transparent background. A precise timer
// (up to preferredFramesPerSecond) runs frames: each frame calls the scene's
// update with the clock's timestamp (seconds, monotonic), then repaints only
// if the draw list's signature changed since the last painted frame, so a
// still scene costs no drawing. The picture is kept between frames: on a
// clear background a new frame clears and redraws only the pixels the last
// and the new picture cover, and only those reach the screen. Pausing stops
// the frames (no update, no repaint) until resumed.
//
// Frames run only while they can be seen: the timer stops while the view is
// paused, hidden (its window closed, hidden or minimised) or without a scene,
// and while the view is scrolled or clipped entirely out of sight it only
// looks a few times a second whether it is back. A scene hears of every
// such resumption (Scene::framesWillResume) before its next update, so it
// can take its next timestamp as a fresh start instead of a jump.
//
// presentScene with a fade duration cross-fades: the old scene fades out
// while the new one fades in, added together, so the picture never goes
// through black or transparent. During the fade the old scene is frozen and
// the new one is updated.
//
// The view does not handle mouse events itself: they go to its parent, which
// converts positions with convertPointToScene.
//
// A window that can take pixels straight from the kept picture (see
// setDirectPresenter) gets each such frame's changed pixels without Qt's
// paint and backing store: a frame that only shows the next picture then
// costs the drawing and one transfer to the display.
class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    void presentScene(ScenePtr scene, double fadeDuration = 0);
    const ScenePtr& scene() const { return m_scene; }
    bool isTransitioning() const { return static_cast<bool>(m_outgoing); }

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

    int preferredFramesPerSecond() const { return m_fps; }
    void setPreferredFramesPerSecond(int fps);

    // Seconds from a monotonic clock; replaceable (tests drive frames with a
    // fake clock and frame()).
    void setClock(std::function<double()> clock);
    double now() const;

    // A point of this widget (y down, points) in the scene's coordinates.
    QPointF convertPointToScene(QPointF viewPoint) const;
    QPointF convertPointFromScene(QPointF scenePoint) const;

    // Runs one frame now (what the timer does): update, then a repaint if
    // the picture changed. Does nothing while paused or without a scene.
    // Unlike the timer it does not look at visibility, so tests can drive an
    // unshown view.
    void frame();

    // Whether the timer is running frames now: a scene, not paused, shown.
    bool isRunningFrames() const { return m_timer.isActive() && !m_outOfSight; }

    // Takes a frame's changed pixels to the screen in place of a repaint:
    // given the kept picture (device pixels) and the changed rectangle in it,
    // returns whether it showed them. When it returns false, or for frames
    // that are not a clear background's changed pixels (the first, a
    // resize, a cross-fade between scenes), the view repaints as usual. The
    // presenter must show the picture as it is, over nothing: only for a
    // view in a transparent window that paints nothing beneath it.
    using DirectPresenter = std::function<bool(const QImage& picture, const QRect& changed)>;
    void setDirectPresenter(DirectPresenter presenter);

    // The picture of the last paint, and counters for tests.
    QImage renderCurrentFrame() const;
    int paintCount() const { return m_paintCount; }
    int repaintRequests() const { return m_repaintRequests; }
    int directFrames() const { return m_directFrames; }

signals:
    // After each frame's update (painted or not).
    void frameAdvanced(double time);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncSceneSize(Scene& scene);
    QSize pixelSize(qreal dpr) const;
    // Draws the scene into the kept picture; `clear`: only that part needs
    // clearing first (else all of it).
    void renderBuffer(std::optional<QRect> clear, qreal dpr);
    void requestRepaint(bool full, qreal dpr);
    uint64_t currentSignature(qreal dpr) const;
    double fadeProgress() const;
    void restartTimer();
    void timerFrame();
    bool canBeSeen() const;
    void noteStopped();

    ScenePtr m_scene;
    ScenePtr m_outgoing;
    double m_fadeStart = 0;
    double m_fadeDuration = 0;
    double m_lastTime = 0;
    bool m_paused = false;
    int m_fps = 60;
    QTimer m_timer;
    std::function<double()> m_clock;
    uint64_t m_lastSignature = 0;
    bool m_dirty = true;
    int m_paintCount = 0;
    int m_repaintRequests = 0;
    int m_directFrames = 0;
    DirectPresenter m_presenter;
    // True after frames stopped for any reason, until the scene was told.
    bool m_stopped = true;
    bool m_outOfSight = false;
    static constexpr int framesBetweenSightChecks = 6;
    int m_framesToSightCheck = 0;
    // The last picture drawn, kept between frames, and the pixels it covers.
    QImage m_frameBuffer;
    QRect m_bufferTouched;
    bool m_bufferValid = false;
};

} // namespace stage
