/*
 * Hosts the full-body view and forwards the page's state to it.
 */
#include "studio/GoldenFullBodyPreview.h"

#include <QVBoxLayout>

GoldenFullBodyPreview::GoldenFullBodyPreview(QWidget* parent)
    : QWidget(parent), m_view(new GoldenFullBodyView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->resize(700, 460);
}

void GoldenFullBodyPreview::apply(bool playing, const QString& angle, int replay) {
    // Playing is set on every call; the camera moves and the movement restarts only when their
    // values differ from the ones last applied.
    m_view->setPlaying(playing);
    if (angle != coordinator.value) {
        m_view->setCameraAngle(angle);
        coordinator.value = angle;
    }
    if (replay != coordinator.replay) {
        m_view->replay();
        coordinator.replay = replay;
    }
}
