/*
 * Wraps a given or new scene view edge to edge without margins and asks it for 60 frames per
 * second; the layout makes the view this widget's child.
 */
#include "studio/StudioPreview.h"

#include <QVBoxLayout>

StudioPreview::StudioPreview(QWidget* parent, stage::SceneView* view)
    : QWidget(parent), m_view(view ? view : new stage::SceneView()) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    m_view->setPreferredFramesPerSecond(60);
}

StudioPreview::~StudioPreview() = default;
