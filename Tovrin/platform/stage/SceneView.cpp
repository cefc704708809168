#include "platform/stage/SceneView.h"

#include "platform/stage/AdditiveLayer.h"
#include "platform/stage/Renderer.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace stage {

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SceneView::SceneView(QWidget* parent) : QWidget(parent), m_clock(steadySeconds) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SceneView::timerFrame);
    restartTimer();
}

SceneView::~SceneView() {
    if (m_scene && m_scene->view() == this) {
        m_scene->setView(nullptr);
    }
    if (m_outgoing && m_outgoing->view() == this) {
        m_outgoing->setView(nullptr);
    }
}

void SceneView::presentScene(ScenePtr scene, double fadeDuration) {
    if (scene == m_scene) {
        return;
    }
    if (m_outgoing) {
        // A fade still running is cut short: its old scene leaves now.
        if (m_outgoing != scene) {
            m_outgoing->setView(nullptr);
        }
        m_outgoing.reset();
    }
    ScenePtr old = std::move(m_scene);
    m_scene = std::move(scene);
    if (old) {
        if (fadeDuration > 0 && m_scene) {
            m_outgoing = std::move(old);
            m_fadeStart = now();
            m_fadeDuration = fadeDuration;
        } else {
            old->setView(nullptr);
        }
    }
    if (m_scene) {
        if (SceneView* other = m_scene->view(); other && other != this) {
            other->presentScene(nullptr);
        }
        m_scene->setView(this);
        syncSceneSize(*m_scene);
    }
    m_stopped = true;
    m_dirty = true;
    restartTimer();
    QWidget::update();
}

void SceneView::setPaused(bool paused) {
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    restartTimer();
}

void SceneView::setPreferredFramesPerSecond(int fps) {
    m_fps = std::clamp(fps, 1, 60);
    restartTimer();
}

void SceneView::setDirectPresenter(DirectPresenter presenter) {
    m_presenter = std::move(presenter);
}

void SceneView::setClock(std::function<double()> clock) {
    m_clock = clock ? std::move(clock) : std::function<double()>(steadySeconds);
}

double SceneView::now() const {
    return m_clock();
}

QPointF SceneView::convertPointToScene(QPointF viewPoint) const {
    return QPointF(viewPoint.x(), height() - viewPoint.y());
}

QPointF SceneView::convertPointFromScene(QPointF scenePoint) const {
    return QPointF(scenePoint.x(), height() - scenePoint.y());
}

bool SceneView::canBeSeen() const {
    const QWidget* top = window();
    return isVisible() && !(top && top->isMinimized());
}

void SceneView::noteStopped() {
    m_stopped = true;
}

void SceneView::restartTimer() {
    if (m_paused || !m_scene || !canBeSeen()) {
        if (m_timer.isActive()) {
            m_timer.stop();
        }
        noteStopped();
        return;
    }
    // Out of sight, look a few times a second whether the view came back.
    const int interval =
        m_outOfSight ? 250 : std::max(1, static_cast<int>(std::ceil(1000.0 / m_fps)));
    if (!m_timer.isActive() || m_timer.interval() != interval) {
        m_timer.start(interval);
    }
}

void SceneView::timerFrame() {
    if (!canBeSeen()) {
        restartTimer();
        return;
    }
    // The visible region costs more than the rest of a still frame, so in
    // sight it is looked at a few times a second, not at every frame.
    if (m_outOfSight || --m_framesToSightCheck <= 0) {
        m_framesToSightCheck = framesBetweenSightChecks;
        const bool outOfSight = visibleRegion().isEmpty();
        if (outOfSight != m_outOfSight) {
            m_outOfSight = outOfSight;
            restartTimer();
        }
    }
    if (m_outOfSight) {
        noteStopped();
        return;
    }
    frame();
}

double SceneView::fadeProgress() const {
    if (!m_outgoing || m_fadeDuration <= 0) {
        return 1;
    }
    return std::clamp((m_lastTime - m_fadeStart) / m_fadeDuration, 0.0, 1.0);
}

void SceneView::frame() {
    if (m_paused || !m_scene) {
        return;
    }
    if (m_stopped) {
        m_stopped = false;
        m_scene->framesWillResume();
        if (m_outgoing) {
            m_outgoing->framesWillResume();
        }
    }
    const double t = now();
    m_lastTime = t;
    if (m_outgoing && fadeProgress() >= 1) {
        m_outgoing->setView(nullptr);
        m_outgoing.reset();
        m_dirty = true;
    }
    // Keep our own reference: update() may present another scene.
    ScenePtr scene = m_scene;
    syncSceneSize(*scene);
    scene->update(t);
    // Read once a frame: asking the widget walks to its screen each time.
    const qreal dpr = devicePixelRatioF();
    const uint64_t signature = currentSignature(dpr);
    if (m_dirty || signature != m_lastSignature) {
        m_lastSignature = signature;
        const bool full = m_dirty;
        m_dirty = false;
        ++m_repaintRequests;
        requestRepaint(full, dpr);
    }
    emit frameAdvanced(t);
}

uint64_t SceneView::currentSignature(qreal dpr) const {
    uint64_t s = m_scene ? Renderer::signature(*m_scene) : 0;
    // The widget's pixel grid: a move to a screen of another pixel ratio repaints.
    s = s * 31 + static_cast<uint64_t>(std::llround(dpr * 1000));
    s = s * 31 + static_cast<uint64_t>(width()) * 65536 + static_cast<uint64_t>(height());
    if (m_outgoing) {
        s = s * 31 + Renderer::signature(*m_outgoing);
        const double p = fadeProgress();
        uint64_t bits = 0;
        static_assert(sizeof(bits) == sizeof(p));
        std::memcpy(&bits, &p, sizeof(p));
        s = s * 31 + bits;
    }
    return s;
}

QImage SceneView::renderCurrentFrame() const {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::lround(width() * dpr)),
                       static_cast<int>(std::lround(height() * dpr)));
    Renderer renderer;
    renderer.setDevicePixelRatio(dpr);
    const QRectF area(0, 0, width(), height());
    if (!m_scene || pixels.isEmpty()) {
        QImage empty(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        empty.fill(0);
        return empty;
    }
    QImage incoming = renderer.renderScene(*m_scene, area);
    if (!m_outgoing) {
        return incoming;
    }
    // A cross-fade: both pictures weighted and added, never through black.
    const double p = fadeProgress();
    const QImage outgoing = renderer.renderScene(*m_outgoing, area);
    AdditiveLayer mixed(incoming.size());
    mixed.add(outgoing, QPoint(0, 0), static_cast<float>(1 - p));
    mixed.add(incoming, QPoint(0, 0), static_cast<float>(p));
    QImage picture = mixed.toImage();
    picture.setDevicePixelRatio(dpr);
    return picture;
}

QSize SceneView::pixelSize(qreal dpr) const {
    return QSize(static_cast<int>(std::lround(width() * dpr)),
                 static_cast<int>(std::lround(height() * dpr)));
}

void SceneView::renderBuffer(std::optional<QRect> clear, qreal dpr) {
    const QSize pixels = pixelSize(dpr);
    if (m_frameBuffer.size() != pixels) {
        m_frameBuffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        clear.reset();
    }
    m_frameBuffer.setDevicePixelRatio(1); // drawn in device pixels ...
    if (clear) {
        // Only what the last picture drew needs clearing: the rest is clear already.
        const QRect area = clear->intersected(m_frameBuffer.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            std::memset(m_frameBuffer.scanLine(y) + area.left() * 4, 0,
                        static_cast<size_t>(area.width()) * 4);
        }
    } else {
        m_frameBuffer.fill(m_scene->backgroundColor());
    }
    Renderer renderer;
    renderer.setDevicePixelRatio(dpr);
    m_bufferTouched = renderer.draw(
        m_frameBuffer, *m_scene, Renderer::deviceTransform(QRectF(0, 0, width(), height()), dpr));
    m_frameBuffer.setDevicePixelRatio(dpr); // ... and shown in points
    m_bufferValid = true;
}

void SceneView::requestRepaint(bool full, qreal dpr) {
    // A clear background with a picture from the last frame: only the pixels
    // the last and the new picture cover change, so only they are cleared,
    // drawn, copied and sent to the screen.
    const bool partial = !full && !m_outgoing && m_scene && m_bufferValid &&
                         m_frameBuffer.size() == pixelSize(dpr) &&
                         m_scene->backgroundColor().alpha() == 0;
    if (!partial) {
        m_bufferValid = false;
        QWidget::update();
        return;
    }
    const QRect before = m_bufferTouched;
    renderBuffer(before, dpr);
    const QRect changed = before | m_bufferTouched;
    if (changed.isEmpty()) {
        return;
    }
    if (m_presenter && m_presenter(m_frameBuffer, changed)) {
        ++m_directFrames;
        return;
    }
    QWidget::update(
        QRectF(changed.x() / dpr, changed.y() / dpr, changed.width() / dpr, changed.height() / dpr)
            .toAlignedRect());
}

void SceneView::paintEvent(QPaintEvent* event) {
    ++m_paintCount;
    QPainter painter(this);
    // A window of its own starts from a cleared, transparent picture and may
    // take the frame as it is; a view inside another widget is drawn over
    // what its parent painted, which shows through its transparent pixels.
    painter.setCompositionMode(isWindow() ? QPainter::CompositionMode_Source
                                          : QPainter::CompositionMode_SourceOver);
    if (m_outgoing || !m_scene) {
        m_bufferValid = false;
        painter.drawImage(QPointF(0, 0), renderCurrentFrame());
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (pixelSize(dpr).isEmpty()) {
        return;
    }
    if (!m_bufferValid || m_frameBuffer.size() != pixelSize(dpr)) {
        renderBuffer(std::nullopt, dpr);
    }
    // The picture is ready: the exposed part is copied from it.
    const QRect area = event->rect();
    painter.drawImage(
        QRectF(area), m_frameBuffer,
        QRectF(area.x() * dpr, area.y() * dpr, area.width() * dpr, area.height() * dpr));
}

void SceneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_scene) {
        syncSceneSize(*m_scene);
    }
    if (m_outgoing) {
        syncSceneSize(*m_outgoing);
    }
    m_dirty = true;
}

void SceneView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_outOfSight = false;
    m_framesToSightCheck = 0;
    m_dirty = true;
    restartTimer();
}

void SceneView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    restartTimer();
}

void SceneView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        restartTimer();
    }
}

void SceneView::syncSceneSize(Scene& scene) {
    if (scene.scaleMode() == Scene::ScaleMode::ResizeFill && !size().isEmpty()) {
        scene.setSize(QSizeF(size()));
    }
}

} // namespace stage
