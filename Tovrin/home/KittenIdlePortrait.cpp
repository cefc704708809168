#include "home/KittenIdlePortrait.h"

#include "home/KittenIdleScene.h"

#include "platform/stage/SceneView.h"

#include <QVBoxLayout>

KittenIdlePortrait::KittenIdlePortrait(QWidget* parent)
    : QWidget(parent), m_view(new stage::SceneView(this)),
      m_scene(std::make_shared<KittenIdleScene>(QSizeF(sceneWidth, sceneHeight))) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The loop shows a new picture 23.8 times a second: frames at 24 a second
    // show every one of them, without the wake-ups that would find none new.
    m_view->setPreferredFramesPerSecond(24);
    m_view->presentScene(m_scene);
}

KittenIdlePortrait::~KittenIdlePortrait() = default;
