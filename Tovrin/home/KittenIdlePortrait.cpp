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
    m_view->presentScene(m_scene);
}

KittenIdlePortrait::~KittenIdlePortrait() = default;
