/*
 * Gives each new scene its own fresh root node, named "root".
 */
#include "platform/solid/Scene.h"

namespace solid {

Scene::Scene() : m_root(Node::create(QStringLiteral("root"))) {}

} // namespace solid
