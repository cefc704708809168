/*
 * Wraps a SceneView in a transparent widget. Every setter stores all three values and calls
 * apply(), which compares the moment and replay counter with the coordinator's record to decide
 * whether a new StudioAnimationScene must be presented, then passes `playing` into the current
 * scene and pauses the view when not playing.
 */
#include "home/StudioAnimationPreview.h"

#include "platform/stage/SceneView.h"

#include <QVBoxLayout>

StudioAnimationPreview::StudioAnimationPreview(StudioAnimation animation, int replay, bool playing,
                                               QWidget* parent)
    : QWidget(parent), m_animation(animation), m_replay(replay), m_playing(playing),
      m_view(new stage::SceneView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_view->setPreferredFramesPerSecond(60);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    apply();
}

StudioAnimationPreview::~StudioAnimationPreview() = default;

StudioAnimationScenePtr StudioAnimationPreview::scene() const {
    return std::dynamic_pointer_cast<StudioAnimationScene>(m_view->scene());
}

void StudioAnimationPreview::setAnimation(StudioAnimation animation) {
    setValues(animation, m_replay, m_playing);
}

void StudioAnimationPreview::setReplay(int replay) {
    setValues(m_animation, replay, m_playing);
}

void StudioAnimationPreview::setPlaying(bool playing) {
    setValues(m_animation, m_replay, playing);
}

void StudioAnimationPreview::setValues(StudioAnimation animation, int replay, bool playing) {
    m_animation = animation;
    m_replay = replay;
    m_playing = playing;
    apply();
}

void StudioAnimationPreview::apply() {
    // A new scene is due when nothing is recorded yet, the moment differs, or the replay counter
    // changed; raising replay with the same moment therefore restarts it from a fresh scene.
    if (m_replay != m_coordinator.replay || !m_coordinator.value ||
        *m_coordinator.value != m_animation) {
        m_view->presentScene(std::make_shared<StudioAnimationScene>(m_animation));
        // The record is updated only with a new scene, so later calls with the same values keep
        // the running scene.
        m_coordinator.replay = m_replay;
        m_coordinator.value = m_animation;
    }
    // scene() gives null when the presented scene is not a StudioAnimationScene, and then
    // `playing` is not passed on.
    if (StudioAnimationScenePtr current = scene()) {
        current->playing = m_playing;
    }
    // A preview that does not play shows its picture and runs no frames;
    // playing again resumes them, and the scene takes that first frame as a
    // fresh start.
    m_view->setPaused(!m_playing);
}
