#pragma once

#include "platform/solid/Node.h"

#include <QColor>

#include <memory>
#include <mutex>

namespace solid {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

// A 3D scene: a root node, whose own transform is the scene's space, and a
// background colour. Its lock guards every node, geometry, camera and light
// of the scene: whoever changes them while a view may be drawing the scene
// does so inside a Transaction; the view's render thread reads them inside
// one too.
class Scene {
public:
    Scene();

    const NodePtr& rootNode() const { return m_root; }

    QColor background() const { return m_background; }
    void setBackground(const QColor& color) { m_background = color; }

    // Held by Transaction; reentrant, so a transaction may open inside another.
    std::recursive_mutex& lock() const { return m_lock; }

private:
    NodePtr m_root;
    QColor m_background{Qt::white};
    mutable std::recursive_mutex m_lock;
};

} // namespace solid
