#pragma once

#include "platform/solid/Node.h"
#include "platform/solid/Renderer.h"
#include "platform/solid/Scene.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QVector3D>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace solid {

// A widget that shows a scene live from a point of view, at up to 60 frames
// per second, with 4 samples per pixel at the widget's pixel ratio.
//
// A render thread runs the frames. Each frame it takes the scene's lock
// (see Transaction), calls the delegate with the time of a monotonic clock
// in seconds, copies what to draw and lets the lock go; then, outside the
// lock, it draws the picture only if what it would draw (transforms,
// geometry by content, materials, lights, camera, size) changed since the
// last one, and hands it to the widget. A still scene therefore costs one
// delegate call and one copy a frame, and no drawing; once it has stayed
// still for half a second the frames slow to a resting pace of ten a
// second, and return to full pace as soon as a frame shows a change or
// wakeUp() is called.
//
// Frames run only while the view can be seen: not while it is hidden, its
// window minimised, or it is scrolled or clipped entirely out of sight.
//
// With camera control allowed, dragging orbits the point of view about the
// orbit target: sideways turns it about the vertical axis, up and down tilts
// it, stopping short of the poles and, with an orbit floor set, before the
// point of view sinks below that height. The point of view is moved inside
// the scene's lock.
class View : public QWidget {
    Q_OBJECT
public:
    using Delegate = std::function<void(double time)>;

    explicit View(QWidget* parent = nullptr);
    ~View() override;

    void setScene(ScenePtr scene);
    ScenePtr scene() const;
    // A node of the scene with a camera.
    void setPointOfView(NodePtr node);
    NodePtr pointOfView() const;
    // Called on the render thread, inside the scene's lock, once a frame.
    void setDelegate(Delegate delegate);

    void setPreferredFramesPerSecond(int fps);
    int preferredFramesPerSecond() const { return m_fps.load(); }
    void setSamples(int samples);
    int samples() const { return m_samples.load(); }

    void setAllowsCameraControl(bool allows) { m_cameraControl = allows; }
    bool allowsCameraControl() const { return m_cameraControl; }
    void setOrbitTarget(const QVector3D& target) { m_orbitTarget = target; }
    QVector3D orbitTarget() const { return m_orbitTarget; }
    // The lowest world height dragging may take the point of view to, so that
    // a scene standing on a floor is not looked at from under it.
    void setOrbitFloor(float height) { m_orbitFloor = height; }
    float orbitFloor() const { return m_orbitFloor; }

    // Seconds of a monotonic clock, replaceable for tests; set it before
    // the view is shown.
    void setClock(std::function<double()> clock);

    // Runs one frame now on the calling thread, as the render thread does,
    // and waits for its picture. For tests and for a view that is not shown;
    // it must not run while the render thread does.
    void renderFrame();
    // Whether the render thread is running frames now.
    bool isRunningFrames() const;
    // Brings the frames back to full pace at once. Whoever changes the scene
    // outside the delegate calls it after the change, so that the change
    // shows within a frame even when the scene was resting; the view's own
    // setters and dragging do.
    void wakeUp();

    // The last picture drawn (null before the first).
    QImage currentFrame() const;
    // Frames that drew a picture since the view was made.
    int rasterizedFrameCount() const { return m_rasterized.load(); }

    // Turns the point of view about the orbit target as a drag by this many
    // points would (sideways, down).
    void orbit(QPointF delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void renderLoop();
    // Whether the frame showed a change (a new picture, or a new size).
    bool runFrame();
    void updateRunning();
    void updatePixelSize();

    // Guards what the main thread hands the render thread.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    ScenePtr m_scene;
    NodePtr m_pointOfView;
    Delegate m_delegate;
    std::function<double()> m_clock;
    QSize m_pixelSize;
    qreal m_pixelRatio = 1;
    bool m_running = false;
    bool m_quit = false;
    bool m_woken = false;
    QImage m_picture;

    std::atomic<int> m_fps{60};
    std::atomic<int> m_samples{4};
    std::atomic<int> m_rasterized{0};
    std::atomic<bool> m_repaintPosted{false};

    // Used only by whoever runs frames (the render thread, or renderFrame).
    std::mutex m_frameMutex;
    Renderer m_renderer;
    uint64_t m_lastSignature = 0;
    bool m_hasPicture = false;

    bool m_cameraControl = false;
    QVector3D m_orbitTarget;
    float m_orbitFloor = -std::numeric_limits<float>::infinity();
    QPoint m_dragFrom;
    bool m_dragging = false;
    QTimer m_sightTimer;

    std::thread m_thread;
};

} // namespace solid
