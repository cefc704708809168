/*
 * A Qt widget that shows a scene drawn on its own render thread. Setters store their value under
 * m_mutex and wake the loop. renderLoop sleeps while the view is unseen and otherwise calls
 * runFrame on a steady cadence. runFrame captures a draw list inside a scene transaction and
 * rasterizes only when a hash of what would be drawn has changed; it then queues a repaint, and
 * paintEvent scales the newest picture to the widget. Show, hide and window-state events, plus a
 * polling timer, decide whether frames run. A left-button drag orbits the point of view about
 * m_orbitTarget.
 */
#include "platform/solid/View.h"

#include "platform/solid/ContentHash.h"
#include "platform/solid/Transaction.h"

#include <QMouseEvent>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <numbers>

namespace solid {

namespace {

// Default clock passed to the delegate; its epoch is arbitrary, so only differences between
// readings mean anything.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Radians the point of view turns per point dragged.
constexpr double orbitPerPoint = 0.01;
// How close to straight above or below the orbit may tilt.
constexpr double poleMargin = 0.05;
// A scene that showed no change for this many frames is looked at only at
// the resting pace: a paused or finished clip then costs next to nothing.
constexpr int framesBeforeResting = 30;
constexpr double restingFramesPerSecond = 10;

} // namespace

// The render thread starts at once but blocks in renderLoop until updateRunning finds the view
// seen.
View::View(QWidget* parent) : QWidget(parent), m_clock(steadySeconds) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While shown, look a few times a second whether the view was scrolled
    // out of sight or its window minimised.
    m_sightTimer.setInterval(250);
    connect(&m_sightTimer, &QTimer::timeout, this, &View::updateRunning);
    m_thread = std::thread([this] { renderLoop(); });
}

// The quit flag is set under the lock before notifying, so the loop's wait predicate cannot miss
// it; join waits out any frame in progress.
View::~View() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void View::setScene(ScenePtr scene) {
    {
        std::lock_guard lock(m_mutex);
        m_scene = std::move(scene);
    }
    wakeUp();
}

ScenePtr View::scene() const {
    std::lock_guard lock(m_mutex);
    return m_scene;
}

void View::setPointOfView(NodePtr node) {
    {
        std::lock_guard lock(m_mutex);
        m_pointOfView = std::move(node);
    }
    wakeUp();
}

NodePtr View::pointOfView() const {
    std::lock_guard lock(m_mutex);
    return m_pointOfView;
}

void View::setDelegate(Delegate delegate) {
    {
        std::lock_guard lock(m_mutex);
        m_delegate = std::move(delegate);
    }
    wakeUp();
}

void View::setPreferredFramesPerSecond(int fps) {
    // For example, 120 becomes 60 and 0 becomes 1.
    m_fps = std::clamp(fps, 1, 60);
    wakeUp();
}

void View::setSamples(int samples) {
    // Only one or four samples: any count above 1 gives 4.
    m_samples = samples > 1 ? 4 : 1;
    wakeUp();
}

void View::setClock(std::function<double()> clock) {
    std::lock_guard lock(m_mutex);
    // An empty function restores the steady clock.
    m_clock = clock ? std::move(clock) : std::function<double()>(steadySeconds);
}

bool View::isRunningFrames() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

// A wake does not run a frame early: it only resets the count of still frames, and ends the
// resting pace if one was in force.
void View::wakeUp() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_all();
}

QImage View::currentFrame() const {
    std::lock_guard lock(m_mutex);
    return m_picture;
}

// Draws synchronously on the calling thread, which must be the GUI thread because updatePixelSize
// reads widget geometry; m_frameMutex keeps this from overlapping a frame on the render thread.
void View::renderFrame() {
    updatePixelSize();
    runFrame();
}

void View::renderLoop() {
    using Clock = std::chrono::steady_clock;
    // For example, 60 fps gives about 16.7 ms and the resting 10 fps gives 100 ms.
    const auto periodOf = [](double fps) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / fps));
    };
    Clock::time_point due;  // when the next frame runs
    bool scheduled = false; // whether `due` holds
    int stillFrames = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_running; });
        if (m_quit) {
            return;
        }
        // Leaving the resting pace drops the slow deadline, so the next frame is due one full-pace
        // period from now.
        if (m_woken) {
            m_woken = false;
            if (stillFrames >= framesBeforeResting) {
                scheduled = false; // back to full pace from now
            }
            stillFrames = 0;
        }
        if (!scheduled) {
            due = Clock::now() + periodOf(m_fps.load());
            scheduled = true;
        }
        // Sleep to the frame's time, unless hidden, closed or woken meanwhile.
        if (m_wake.wait_until(lock, due, [this] { return m_quit || !m_running || m_woken; })) {
            if (!m_running) {
                scheduled = false; // after a stop, start afresh
            }
            continue;
        }
        // The mutex is released while the frame runs, so setters and paintEvent never wait on
        // rasterization.
        lock.unlock();
        const bool changed = runFrame();
        lock.lock();
        // A frame that drew nothing new counts as still; the count stops at the threshold.
        stillFrames = changed ? 0 : std::min(stillFrames + 1, framesBeforeResting);
        const bool resting = stillFrames >= framesBeforeResting;
        // Keep the cadence, but never catch up on frames missed.
        due =
            std::max(due + periodOf(resting ? restingFramesPerSecond : m_fps.load()), Clock::now());
    }
}

bool View::runFrame() {
    // Also guards m_renderer, m_lastSignature and m_hasPicture, which only frames touch.
    std::lock_guard frameLock(m_frameMutex);
    ScenePtr scene;
    NodePtr pointOfView;
    Delegate delegate;
    std::function<double()> clock;
    QSize pixelSize;
    qreal ratio;
    {
        // A snapshot, so setters can change these while the frame runs.
        std::lock_guard lock(m_mutex);
        scene = m_scene;
        pointOfView = m_pointOfView;
        delegate = m_delegate;
        clock = m_clock;
        pixelSize = m_pixelSize;
        ratio = m_pixelRatio;
    }
    if (!scene) {
        return false;
    }
    DrawList list;
    {
        // The lock spans the delegate's changes and the capture, so the list holds all of them and
        // no half-made change from another thread.
        Transaction transaction(*scene);
        if (delegate) {
            delegate(clock());
        }
        list = DrawList::capture(*scene, pointOfView.get());
    }
    // The delegate still ran, so the scene advances even while nothing can be drawn.
    if (pixelSize.isEmpty()) {
        return false;
    }
    const int samples = m_samples.load();
    // The draw list's signature, together with size, samples and ratio, identifies the picture; if
    // it matches the last one, rasterizing is skipped and the frame counts as still.
    ContentHash hash;
    hash.add(list.signature());
    hash.add(pixelSize.width());
    hash.add(pixelSize.height());
    hash.add(samples);
    hash.add(ratio);
    if (m_hasPicture && hash.value() == m_lastSignature) {
        return false;
    }
    QImage picture = m_renderer.rasterize(list, pixelSize, samples);
    picture.setDevicePixelRatio(ratio);
    m_lastSignature = hash.value();
    m_hasPicture = true;
    {
        std::lock_guard lock(m_mutex);
        m_picture = std::move(picture);
    }
    ++m_rasterized;
    // One repaint request in flight at a time.
    if (!m_repaintPosted.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_repaintPosted = false;
                update();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void View::updatePixelSize() {
    const qreal ratio = devicePixelRatioF();
    // For example, a 300 × 200 widget at ratio 1.5 gives 450 × 300 pixels.
    const QSize pixels(static_cast<int>(std::lround(width() * ratio)),
                       static_cast<int>(std::lround(height() * ratio)));
    {
        std::lock_guard lock(m_mutex);
        if (m_pixelSize == pixels && m_pixelRatio == ratio) {
            return;
        }
        m_pixelSize = pixels;
        m_pixelRatio = ratio;
    }
    wakeUp();
}

void View::updateRunning() {
    const QWidget* top = window();
    // Seen means visible, its window not minimised, and not wholly clipped away.
    const bool seen = isVisible() && !(top && top->isMinimized()) && !visibleRegion().isEmpty();
    // The timer runs only while visible, to catch scrolling and minimising, which reach this
    // widget as no event.
    if (isVisible()) {
        if (!m_sightTimer.isActive()) {
            m_sightTimer.start();
        }
    } else {
        m_sightTimer.stop();
    }
    updatePixelSize();
    {
        std::lock_guard lock(m_mutex);
        if (m_running == seen) {
            return;
        }
        m_running = seen;
    }
    // No m_woken here: the loop only starts or stops.
    m_wake.notify_all();
}

void View::paintEvent(QPaintEvent*) {
    const QImage picture = currentFrame();
    QPainter painter(this);
    // Before the first picture, fill with the scene's background, or the palette's window color
    // when there is no scene.
    if (picture.isNull()) {
        const ScenePtr shown = scene();
        painter.fillRect(rect(), shown ? shown->background() : palette().window().color());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture carries its device pixel ratio and is scaled to the widget's logical rect.
    painter.drawImage(rect(), picture);
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updatePixelSize();
}

void View::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateRunning();
}

void View::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateRunning();
}

void View::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        updateRunning();
    }
}

void View::mousePressEvent(QMouseEvent* event) {
    if (m_cameraControl && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void View::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        const QPoint at = event->position().toPoint();
        // Deltas are in logical points; the anchor moves each event, so motion accumulates step by
        // step.
        orbit(QPointF(at - m_dragFrom));
        m_dragFrom = at;
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void View::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void View::orbit(QPointF delta) {
    const ScenePtr shown = scene();
    const NodePtr node = pointOfView();
    if (!shown || !node) {
        return;
    }
    Transaction transaction(*shown);
    const QVector3D target = m_orbitTarget;
    // The orbit keeps the point of view's distance to the target.
    const QVector3D offset = node->worldPosition() - target;
    const double distance = offset.length();
    if (!(distance > 0)) {
        return;
    }
    // Yaw about the vertical through the target; pitch above the horizon.
    double yaw = std::atan2(offset.x(), offset.z());
    double pitch = std::asin(std::clamp(offset.y() / distance, -1.0, 1.0));
    // Dragging 10 points to the right turns the yaw by −0.1 rad.
    yaw -= delta.x() * orbitPerPoint;
    const double limit = std::numbers::pi / 2 - poleMargin;
    // The floor raises the lowest tilt to where the point of view stands on it.
    const double floorSine = (double(m_orbitFloor) - target.y()) / distance;
    const double lowest = std::clamp(std::asin(std::clamp(floorSine, -1.0, 1.0)), -limit, limit);
    pitch = std::clamp(pitch + delta.y() * orbitPerPoint, lowest, limit);
    const QVector3D world =
        target + QVector3D(static_cast<float>(distance * std::cos(pitch) * std::sin(yaw)),
                           static_cast<float>(distance * std::sin(pitch)),
                           static_cast<float>(distance * std::cos(pitch) * std::cos(yaw)));
    // The new world position is mapped into the parent's space before setPosition.
    QMatrix4x4 toParent;
    if (const Node* parent = node->parent()) {
        toParent = parent->worldTransform().inverted();
    }
    node->setPosition(toParent.map(world));
    node->lookAt(target);
    // Ends any resting pace so the turn shows promptly.
    wakeUp();
}

} // namespace solid
