#include "studio/GoldenFullBodyView.h"

#include "platform/solid/Transaction.h"

#include <QVBoxLayout>

#include <algorithm>

GoldenFullBodyView::GoldenFullBodyView(QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<GoldenFullBody>()),
      m_renderer(new solid::View(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_renderer);
    m_renderer->setScene(m_model->scene);
    m_renderer->setPointOfView(m_model->camera);
    m_renderer->setSamples(4);
    m_renderer->setPreferredFramesPerSecond(60);
    m_renderer->setAllowsCameraControl(true);
    m_renderer->setOrbitTarget(GoldenFullBody::lookAtPoint());
    // Dragging the view up stops with the camera level with the puppy's middle.
    // Any lower, the camera looks up across the floor, and the floor between it
    // and the puppy covers the legs (from under the floor, the whole puppy).
    m_renderer->setOrbitFloor(GoldenFullBody::lookAtPoint().y());
    m_renderer->setDelegate([this](double now) { advance(now); });
}

GoldenFullBodyView::~GoldenFullBodyView() {
    // The render thread calls back into this view: stop it first.
    delete m_renderer;
}

std::optional<double> GoldenFullBodyView::started() const {
    solid::Transaction transaction(*m_model->scene);
    return m_started;
}

double GoldenFullBodyView::elapsed() const {
    solid::Transaction transaction(*m_model->scene);
    return m_elapsed;
}

bool GoldenFullBodyView::playing() const {
    solid::Transaction transaction(*m_model->scene);
    return m_playing;
}

void GoldenFullBodyView::setPlaying(bool playing) {
    {
        solid::Transaction transaction(*m_model->scene);
        m_playing = playing;
    }
    m_renderer->wakeUp();
}

void GoldenFullBodyView::replay() {
    {
        solid::Transaction transaction(*m_model->scene);
        m_elapsed = 0;
        m_started.reset();
        m_playing = true;
    }
    m_renderer->wakeUp();
}

void GoldenFullBodyView::setCameraAngle(const QString& name) {
    {
        solid::Transaction transaction(*m_model->scene);
        m_model->setCameraAngle(name);
    }
    m_renderer->wakeUp();
}

void GoldenFullBodyView::advance(double now) {
    solid::Transaction transaction(*m_model->scene);
    if (!m_started) {
        // The movement continues from where the clock stands.
        m_started = now - m_elapsed;
    } else if (m_playing) {
        m_elapsed = std::min(now - *m_started, m_model->length);
    }
    if (!m_playing) {
        // While paused the start follows the clock, so playing again goes on
        // from the frozen time.
        m_started = now - m_elapsed;
    }
    m_model->pose(m_elapsed);
}
