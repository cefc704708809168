/*
 * Embeds a 320 × 280 puppy scene in a margin-free layout that the view fills. The view is a Qt
 * child of the widget and the scene is shared. Explicit show and hide events set and clear the
 * scene's `playing` flag, and spontaneous ones leave it alone.
 */
#include "studio/GoldenPuppyStudioPortrait.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

GoldenPuppyStudioPortrait::GoldenPuppyStudioPortrait(QWidget* parent)
    : QWidget(parent), m_scene(std::make_shared<GoldenPuppyScene>(QSizeF(320, 280))),
      m_view(new stage::SceneView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Golden retriever puppy"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPreferredFramesPerSecond(60);
    m_view->presentScene(m_scene);
    // Starting at the size hint gives a top-level portrait its 320 × 280 before any layout sizes
    // it.
    resize(sizeHint());
}

void GoldenPuppyStudioPortrait::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_scene->playing = true;
    }
}

void GoldenPuppyStudioPortrait::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        m_scene->playing = false;
    }
}
